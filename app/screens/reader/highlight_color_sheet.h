#pragma once

// The body of the sheet that colours the selected verses ("verse-color-sheet"): the title,
// the five colours as circles ("verse-color-" + name) and "Remove color"
// ("verse-color-clear"). A circle closes the sheet with its colour, "Remove color" with none;
// closing it any other way gives no answer.

#include "app/models/highlight_color.h"

#include <QWidget>

#include <optional>

namespace ostrel {

// What the sheet was closed with: a colour, or none to remove the colour.
struct HighlightChoice {
    std::optional<HighlightColor> color;
};

class HighlightColorSheet : public QWidget {
    Q_OBJECT
public:
    explicit HighlightColorSheet(QWidget *parent = nullptr);
};

} // namespace ostrel
