/*
 * Turns a stored avatar colour text and a profile name into what an avatar shows: an opaque colour
 * and a one-character initial.
 */
#include "app/models/avatar_look.h"

#include <QRegularExpression>

namespace ostrel {

QColor avatarDisplayColor(const std::optional<QString> &colorText)
{
    static const QRegularExpression kHexColor(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    // Any text that is missing, or is not # followed by exactly six hex digits, falls back to
    // kDefaultAvatarColor.
    const QString text = colorText && kHexColor.match(*colorText).hasMatch() ? *colorText : kDefaultAvatarColor;
    // The six digits after # are read as hex and given full alpha, so "#1A2B3C" becomes
    // 0xFF1A2B3C.
    return QColor::fromRgb(0xFF000000u | text.mid(1).toUInt(nullptr, 16));
}

QString avatarInitial(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("?");
    // A leading surrogate pair is kept whole so that a character outside the Basic Multilingual
    // Plane is not cut in half.
    const int length = name.front().isHighSurrogate() && name.size() > 1 ? 2 : 1;
    return name.left(length).toUpper();
}

} // namespace ostrel
