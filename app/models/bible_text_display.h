#pragma once

// Display forms of stored Bible text.

#include <QString>

#include <optional>

namespace ostrel {

// Every "~" (the USFM no-break mark) becomes one space.
QString usfmDisplayText(QString text);
// None stays none; otherwise usfmDisplayText.
std::optional<QString> optionalDisplay(std::optional<QString> text);
// usfmDisplayText, then every « and » removed.
QString displayBookTitle(QString text);

} // namespace ostrel
