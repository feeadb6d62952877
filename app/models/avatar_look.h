#pragma once

// How a profile's avatar looks, apart from drawing it: its colour and its letter. The avatar
// widget draws them; profile selection starts a new profile with the default colour.

#include <QColor>
#include <QString>

#include <optional>

namespace ostrel {

inline const QString kDefaultAvatarColor = QStringLiteral("#4CAF50");

// The colour an avatar colour text shows: "#RRGGBB" read as an opaque colour; any other text,
// or none, shows #4CAF50.
QColor avatarDisplayColor(const std::optional<QString> &colorText);
// The first character of the name as typed (untrimmed), upper-cased; "?" for an empty name.
// A character outside the basic plane counts as one.
QString avatarInitial(const QString &name);

} // namespace ostrel
