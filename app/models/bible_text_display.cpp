/*
 * Turns stored Bible text into the form that is shown. No-break marks become spaces, and book
 * titles also lose their guillemets. Each function takes its text by value and changes that copy.
 */
#include "app/models/bible_text_display.h"

namespace ostrel {

QString usfmDisplayText(QString text)
{
    text.replace(QLatin1Char('~'), QLatin1Char(' '));
    return text;
}

std::optional<QString> optionalDisplay(std::optional<QString> text)
{
    if (!text)
        return std::nullopt;
    return usfmDisplayText(std::move(*text));
}

QString displayBookTitle(QString text)
{
    text = usfmDisplayText(std::move(text));
    text.remove(QChar(0x00AB));
    text.remove(QChar(0x00BB));
    return text;
}

} // namespace ostrel
