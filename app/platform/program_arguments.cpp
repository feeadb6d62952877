#include "app/platform/program_arguments.h"

#include <QStringDecoder>

namespace ostrel {

QString argumentFromUtf8(const char *argument)
{
    if (!argument)
        return {};
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(QByteArrayView(argument));
    if (decoder.hasError())
        return {};
    if (text.size() > kLongestArgument) {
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

} // namespace ostrel
