#pragma once

// One chapter of the book sheet's grid: a rounded square with the chapter's number, filled with
// the theme's primary colour and a small check when the chapter is read. It is a checkable
// button whose checked state is the read mark, but pressing it never toggles the mark: a tap
// (click, Return, Enter, Space) says tapped(); a long press (a press held for the platform's
// hold interval), a right click, the menu key or Insert say longPressed(). Insert is the plain
// key for it, as file lists mark their items with it.

#include "app/widgets/kit/kit_button.h"

#include <QFont>

class QTimer;

namespace ostrel {

class ChartChapterCell : public KitButton {
    Q_OBJECT
public:
    static constexpr int kMaxSize = 64;
    static constexpr int kRadius = 10;

    ChartChapterCell(int chapter, QWidget *parent = nullptr);

    int chapter() const { return m_chapter; }
    void setRead(bool read);
    bool isRead() const { return isChecked(); }

    QSize sizeHint() const override;

signals:
    void tapped();
    void longPressed();

protected:
    void nextCheckState() override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    const QFont &numberFont() const;

    int m_chapter;
    QFont m_checkFont;
    QTimer *m_hold = nullptr;
    bool m_held = false;
    mutable QFont m_numberFont;
    mutable int m_fontWidth = -1;
    mutable double m_fontScale = 0;
};

} // namespace ostrel
