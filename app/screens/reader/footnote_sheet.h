#pragma once

// The body of the sheet that shows a tapped footnote ("footnote-sheet"): the title "Footnote"
// with a close button ("footnote-sheet-close"), then the footnote's text ("footnote-text"),
// italic.

#include "app/models/bible_chapter.h"

#include <QWidget>

namespace ostrel {

class FootnoteSheet : public QWidget {
    Q_OBJECT
public:
    explicit FootnoteSheet(const Footnote &footnote, QWidget *parent = nullptr);
};

} // namespace ostrel
