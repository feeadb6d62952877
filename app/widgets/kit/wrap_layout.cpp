/*
 * Places the layout's items left to right in rows, starting a new row when the next item would
 * pass the right edge. setGeometry and heightForWidth both go through arrange, which either moves
 * the items or only measures, so the height given for a width matches the placement later applied.
 * The layout owns its items and deletes them when it is destroyed.
 */
#include "app/widgets/kit/wrap_layout.h"

#include <QWidget>

#include <algorithm>

namespace ostrel {

WrapLayout::WrapLayout(int horizontalSpacing, int verticalSpacing, QWidget *parent)
    : QLayout(parent), m_horizontalSpacing(horizontalSpacing), m_verticalSpacing(verticalSpacing)
{
}

WrapLayout::~WrapLayout()
{
    // takeAt gives nullptr once the list is empty, which ends the loop; each item taken is deleted
    // here.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void WrapLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

int WrapLayout::count() const
{
    return int(m_items.size());
}

QLayoutItem *WrapLayout::itemAt(int index) const
{
    return m_items.value(index);
}

QLayoutItem *WrapLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int WrapLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

QSize WrapLayout::sizeHint() const
{
    // One row: as wide as everything side by side.
    int width = 0;
    int height = 0;
    for (const QLayoutItem *item : m_items) {
        const QSize hint = item->sizeHint();
        // Spacing goes only between items: hints 40 and 30 with spacing 10 give 40, then 40 + 10 +
        // 30 = 80.
        width += hint.width() + (width > 0 ? m_horizontalSpacing : 0);
        height = std::max(height, hint.height());
    }
    const QMargins m = contentsMargins();
    return QSize(width + m.left() + m.right(), height + m.top() + m.bottom());
}

QSize WrapLayout::minimumSize() const
{
    QSize size;
    for (const QLayoutItem *item : m_items)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void WrapLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int WrapLayout::arrange(const QRect &rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    int x = area.x();
    int y = area.y();
    int rowHeight = 0;
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        // Wraps only when the row already holds an item, so an item wider than the area gets a row
        // of its own. area.right() + 1 is the area's end: with x 0 and width 100, an item of 40 at
        // x 70 reaches 110 and wraps.
        if (x > area.x() && x + hint.width() > area.right() + 1) {
            x = area.x();
            y += rowHeight + m_verticalSpacing;
            rowHeight = 0;
        }
        if (apply)
            item->setGeometry(QRect(QPoint(x, y), hint));
        x += hint.width() + m_horizontalSpacing;
        rowHeight = std::max(rowHeight, hint.height());
    }
    const QMargins m = contentsMargins();
    // y + rowHeight is the bottom of the last row; subtracting rect.y() makes it a height, with
    // the top margin already in it. With no visible items this is just the top and bottom margins.
    return y + rowHeight - rect.y() + m.bottom();
}

} // namespace ostrel
