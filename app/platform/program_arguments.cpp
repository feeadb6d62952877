/*
 * Turns the C command line into checked text for the app and a filtered argv for the toolkit.
 * argumentFromUtf8 decodes one argument, and programArguments applies it to every argument after
 * the program path. toolkitArguments keeps the program path plus the arguments its predicate
 * accepts, ending with a null pointer.
 */
#include "app/platform/program_arguments.h"

#include <QStringDecoder>

namespace ostrel {

QString argumentFromUtf8(const char *argument)
{
    if (!argument)
        return {};
    // Stateless, so each argument is decoded on its own; invalid bytes set hasError, and the whole
    // argument becomes empty text.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(QByteArrayView(argument));
    if (decoder.hasError())
        return {};
    if (text.size() > kLongestArgument) {
        // If the unit at index 32766 opens a surrogate pair, cutting at 32767 would leave half a
        // character, so the argument is dropped instead.
        if (text.at(kLongestArgument - 1).isHighSurrogate())
            return {};
        text.truncate(kLongestArgument);
    }
    return text;
}

QStringList programArguments(int argc, const char *const *argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(argumentFromUtf8(argv[i]));
    return arguments;
}

bool asksForHelp(const QStringList &arguments)
{
    return arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h")) ||
           arguments.contains(QStringLiteral("-?"));
}

QString programHelp()
{
    return QStringLiteral("Usage: ostrel [options]\n"
                          "Ostrel, a Bible reader.\n"
                          "\n"
                          "Options:\n"
                          "  -h, --help                   Show this help and end.\n"
                          "  --version                    Print the version and end.\n"
                          "  --quit-after-first-chapter   Quit once the first chapter is drawn and print how long\n"
                          "                               that took.\n"
                          "  --notification-payload=...   Open the verse of a daily-verse reminder (given by\n"
                          "                               ostrel-reminders).\n"
                          "\n"
                          "Other arguments, Qt's own options among them, are ignored.\n");
}

std::vector<char *> toolkitArguments(int argc, char **argv, const std::function<bool(const QString &)> &isOwn)
{
    std::vector<char *> kept;
    for (int i = 0; i < argc; ++i) {
        // isOwn sees each argument decoded as programArguments decodes it; argv[0] is kept
        // regardless.
        if (i == 0 || isOwn(argumentFromUtf8(argv[i])))
            kept.push_back(argv[i]);
    }
    kept.push_back(nullptr); // argv[argc] is a null pointer, as main's is
    return kept;
}

} // namespace ostrel
