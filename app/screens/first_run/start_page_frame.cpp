/*
 * Builds the layout shared by the first-run pages as a chain of page, scroll area, inner widget
 * with a margined row, width-capped holder, and returned column. Because the scroll area resizes
 * its widget, the content follows the viewport's width, and only vertical scrolling remains.
 */
#include "app/screens/first_run/start_page_frame.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace ostrel {

QVBoxLayout *StartPageFrame::install(QWidget *page)
{
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(page);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->viewport()->setAutoFillBackground(false);
    outer->addWidget(scroll);

    auto *inner = new QWidget;
    inner->setAutoFillBackground(false);
    auto *row = new QHBoxLayout(inner);
    row->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    // The zero-factor stretches on both sides take the width that the capped holder (factor 1)
    // cannot use, so the holder is centred once the window is wider than kMaxWidth plus the
    // margins.
    row->addStretch(0);
    auto *columnHolder = new QWidget(inner);
    columnHolder->setMaximumWidth(kMaxWidth);
    row->addWidget(columnHolder, 1);
    row->addStretch(0);
    scroll->setWidget(inner);

    auto *column = new QVBoxLayout(columnHolder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

} // namespace ostrel
