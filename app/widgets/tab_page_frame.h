#pragma once

// The frame of a tab's first page: a column with the page's app bar, whose leading control is
// the app's menu button (shown only where the home screen asks for it); the page puts its body
// below.
//
//   const TabPageFrame frame = makeTabPageFrame(this);
//   frame.column->addWidget(new ContentWidth(body), 1);

class QVBoxLayout;
class QWidget;

namespace ostrel {

class PageAppBar;

struct TabPageFrame {
    QVBoxLayout *column = nullptr;
    PageAppBar *bar = nullptr;
};

TabPageFrame makeTabPageFrame(QWidget *page);

} // namespace ostrel
