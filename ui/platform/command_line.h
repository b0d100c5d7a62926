// What the command line asks for: `pellix [FILE]` opens a design at start; --help and --version
// print and end; anything else prints the usage line to standard error and ends with status 2.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace pellix {

struct CommandLine {
    enum class Action { Run, Help, Version, Usage };
    Action action = Action::Run;
    std::optional<QString> file; // with Run: the design to open at start
};

// Reads the arguments after the program's name.
[[nodiscard]] CommandLine parseCommandLine(const QStringList& arguments);

// The arguments after the program's name, as the system gave them: a file name that is not UTF-8
// is held as fileNameFromSystem holds it, so that it opens.
[[nodiscard]] QStringList argumentsOf(int argc, const char* const* argv);

// Exit statuses: the usage line's is 2.
inline constexpr int UsageStatus = 2;

[[nodiscard]] QString usageLine();
[[nodiscard]] QString helpText();
[[nodiscard]] QString versionText();

} // namespace pellix
