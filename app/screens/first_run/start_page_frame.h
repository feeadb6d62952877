#pragma once

// The frame the first-run pages share: a column between two equal flexible spaces, 24 from
// every edge, its children as wide as the column (at most kMaxWidth, centred on wide
// windows), scrolling as a whole when the window is lower than it needs.

#include <QWidget>

class QVBoxLayout;

namespace ostrel {

class StartPageFrame {
public:
    static constexpr int kMargin = 24;
    static constexpr int kMaxWidth = 480;

    // Lays out `page` as the frame and gives the column to fill.
    static QVBoxLayout *install(QWidget *page);
};

} // namespace ostrel
