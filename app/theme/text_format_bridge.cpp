/*
 * Turns one TextStyle into the font, character format and block format Qt's text engine uses, and
 * can stamp them onto a whole document.
 */
#include "app/theme/text_format_bridge.h"

#include <QTextCursor>
#include <QTextDocument>

namespace ostrel {

QTextCharFormat textCharFormat(const TextStyle &style, double scale)
{
    QTextCharFormat format;
    // Only what the font sets: spacing stays unset unless the style has its own.
    format.setFont(style.font(scale), QTextCharFormat::FontPropertiesSpecifiedOnly);
    format.setForeground(style.qcolor());
    return format;
}

QTextBlockFormat textBlockFormat(const TextStyle &style, double scale)
{
    QTextBlockFormat format;
    if (style.height)
        format.setLineHeight(style.lineHeight(scale), QTextBlockFormat::FixedHeight);
    return format;
}

TextFormats textFormats(const TextStyle &style, double scale)
{
    return {style.font(scale), textCharFormat(style, scale), textBlockFormat(style, scale)};
}

void applyTextStyle(QTextDocument *document, const TextStyle &style, double scale)
{
    if (!document)
        return;
    const TextFormats formats = textFormats(style, scale);
    document->setDefaultFont(formats.font);
    QTextCursor cursor(document);
    // With the whole document selected the merges reach every block: mergeBlockCharFormat sets the
    // format that empty blocks and new text take, mergeCharFormat the text already there.
    cursor.select(QTextCursor::Document);
    cursor.mergeBlockFormat(formats.block);
    cursor.mergeBlockCharFormat(formats.character);
    cursor.mergeCharFormat(formats.character);
}

} // namespace ostrel
