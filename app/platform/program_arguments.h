#pragma once

// The program's own command line, as the app reads it: the arguments after the program path,
// each decoded from UTF-8. An argument that is not valid UTF-8 becomes the empty text, and one
// longer than a command line can be is cut to that length (an empty text if the cut would split
// a character), so what the app sees is always well formed.

#include <QStringList>

#include <functional>
#include <vector>

namespace ostrel {

inline constexpr qsizetype kLongestArgument = 32767; // UTF-16 units

QString argumentFromUtf8(const char *argument);
QStringList programArguments(int argc, const char *const *argv);

// The command line the toolkit is given: the program path and the app's own arguments (those
// `isOwn` accepts), in order. The toolkit then acts on none of its options ("-platform",
// "-reverse", ...), while QCoreApplication::arguments() still holds what the app reads.
// Whether the arguments ask for the program's help ("--help", "-h" or "-?").
bool asksForHelp(const QStringList &arguments);
// What "ostrel --help" prints: the arguments the program reads, one a line.
QString programHelp();

std::vector<char *> toolkitArguments(int argc, char **argv, const std::function<bool(const QString &)> &isOwn);

} // namespace ostrel
