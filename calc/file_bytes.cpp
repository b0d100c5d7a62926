/*
 * Reads a file's bytes, but only after std::filesystem::status shows that the path names a regular
 * file, so the open never reaches a FIFO or a device. Missing paths, folders and other kinds get
 * the fixed reasons from the header. System errors become a Failure carrying the system's message.
 * The read goes in 64 KiB chunks until end of file or until `most` bytes.
 */
#include "calc/file_bytes.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>

namespace crossover {
namespace {

// How much is read at a time.
constexpr std::size_t ChunkBytes = 64 * 1024;

// Lowercases only the first character so the message can follow other words, e.g. "Permission
// denied" becomes "permission denied"; an empty message stays empty.
Failure systemFailure(const std::error_code& error) {
    std::string reason = error.message();
    if (!reason.empty()) {
        reason.front() =
            static_cast<char>(std::tolower(static_cast<unsigned char>(reason.front())));
    }
    return Failure{std::move(reason)};
}

// The deleter for the unique_ptr below, so the file is closed on every return path, including the
// failures inside the read loop.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

Result<std::string> readFileBytes(const std::filesystem::path& path, std::uintmax_t most) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    // Checked before `error` so that a missing path gets the program's own reason rather than the
    // system's message.
    if (status.type() == std::filesystem::file_type::not_found) {
        return Failure{std::string(NoSuchFileReason)};
    }
    if (error) {
        return systemFailure(error);
    }
    if (status.type() == std::filesystem::file_type::directory) {
        return Failure{std::string(FolderReason)};
    }
    if (status.type() != std::filesystem::file_type::regular) {
        return Failure{std::string(NotRegularReason)};
    }
    // Cleared so that the errno read after a failed fopen is the one fopen set.
    errno = 0;
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        return systemFailure(std::error_code(errno, std::generic_category()));
    }
    std::string bytes;
    // The size is only a hint. The error overload of file_size returns uintmax_t(-1) on failure,
    // so the reservation then falls back to `most`.
    bytes.reserve(
        static_cast<std::size_t>(std::min(std::filesystem::file_size(path, error), most)));
    // Read to the end, even when the file has grown since its size was taken, up to `most`.
    std::array<char, ChunkBytes> chunk{};
    while (bytes.size() < most) {
        // Never asks for more than the budget left. For example, with most = 100000 the first read
        // asks 65536 and the second 34464, and then the loop ends; with most = 0 nothing is read
        // and an empty string is returned.
        const auto wanted =
            static_cast<std::size_t>(std::min<std::uintmax_t>(chunk.size(), most - bytes.size()));
        errno = 0;
        const std::size_t got = std::fread(chunk.data(), 1, wanted, file.get());
        bytes.append(chunk.data(), got);
        // A short read means end of file or an error. ferror tells them apart, and at end of file
        // the bytes read so far are the result.
        if (got < wanted) {
            if (std::ferror(file.get()) != 0) {
                return systemFailure(std::error_code(errno, std::generic_category()));
            }
            break;
        }
    }
    return bytes;
}

} // namespace crossover
