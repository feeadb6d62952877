#pragma once

// Keeps page content at most 840 wide: on a wider page the content sits in a box of that
// width ("content-width"), centred and as tall as the page; on a narrower one the box fills
// the page, so the content is shown unchanged.

#include <QWidget>

namespace ostrel {

class ContentWidth : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 840;

    // Takes the child into its box.
    explicit ContentWidth(QWidget *child, QWidget *parent = nullptr);

    QWidget *child() const { return m_child; }
    QWidget *box() const { return m_box; }

private:
    QWidget *m_box;
    QWidget *m_child;
};

} // namespace ostrel
