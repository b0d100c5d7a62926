// Reading a file the program opens (a design, a driver's response) as bytes: only a regular file
// is opened, so that a FIFO or a device, whose reading could wait for ever, is refused at once.
#pragma once

#include "calc/result.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace crossover {

// Why each kind of path that is not a regular file is refused.
inline constexpr std::string_view NoSuchFileReason = "there is no such file";
inline constexpr std::string_view FolderReason = "it is a folder";
inline constexpr std::string_view NotRegularReason = "it is not a regular file";

// The first `most` bytes of the regular file at path, or why not: one of the reasons above, or the
// system's words lowercase-first ("too many levels of symbolic links", "permission denied").
[[nodiscard]] Result<std::string> readFileBytes(const std::filesystem::path& path,
                                                std::uintmax_t most);

} // namespace crossover
