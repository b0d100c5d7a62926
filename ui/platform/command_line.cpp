/*
 * Reads the arguments after the program name in a single pass. Options are recognized only until
 * "--"; --help or --version returns at once, and an unknown option or a second file gives Usage.
 * What remains is the one file to open. argumentsOf converts each system argument so that
 * non-UTF-8 names survive.
 */
#include "ui/platform/command_line.h"

#include "pellix/version.h"
#include "ui/platform/file_names.h"

namespace pellix {

CommandLine parseCommandLine(const QStringList& arguments) {
    CommandLine command;
    // After "--", arguments starting with '-' are taken as file names.
    bool options = true; // until "--"
    for (const QString& argument : arguments) {
        if (options && argument == QStringLiteral("--")) {
            options = false;
        } else if (options && (argument == QStringLiteral("--help") || argument == u"-h")) {
            return {CommandLine::Action::Help, std::nullopt};
        } else if (options && argument == QStringLiteral("--version")) {
            return {CommandLine::Action::Version, std::nullopt};
        } else if ((options && argument.startsWith(QLatin1Char('-')) && argument.size() > 1) ||
                   command.file) {
            return {CommandLine::Action::Usage, std::nullopt};
        } else {
            command.file = argument;
        }
    }
    return command;
}

QStringList argumentsOf(int argc, const char* const* argv) {
    QStringList arguments;
    // Starts at 1 to skip the program's own name.
    for (int i = 1; i < argc; ++i) {
        arguments << fileNameFromSystem(argv[i]);
    }
    return arguments;
}

QString usageLine() {
    return QStringLiteral("Usage: pellix [--help] [--version] [FILE.pellix]\n");
}

QString helpText() {
    return usageLine() +
           QStringLiteral("Calculates the active filter of a three-way Linkwitz-Riley crossover.\n"
                          "\n"
                          "  FILE.pellix  open this design at start\n"
                          "  --help       print this help and exit\n"
                          "  --version    print the version and exit\n");
}

QString versionText() {
    return QStringLiteral("pellix %1\n").arg(QLatin1StringView(version::Text));
}

} // namespace pellix
