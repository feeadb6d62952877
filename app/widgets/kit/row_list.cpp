/*
 * Places a RowList's rows by hand in a RowsHost inside the scroll area, each at its size-hint
 * height and the full width, and fixes the host's height to their total so the scroll range
 * follows. Only the current row takes Tab focus and is the list's focus proxy, which makes the
 * list a single Tab stop. An event filter on every row handles the navigation keys, moves the
 * current index on focus-in and records whether the focus ring should show. Scroll offsets set
 * before the list is shown stay pending and are applied again on show and resize. Rows go in
 * through addRow, and finishRows must follow to show them and pick the current row.
 */
#include "app/widgets/kit/row_list.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>
#include <functional>

namespace ostrel {

namespace {

// The rows' holder: lays them out again when it is resized or a row's size hint changes (a
// font change).
class RowsHost : public QWidget {
public:
    explicit RowsHost(std::function<void()> layOut) : m_layOut(std::move(layOut)) {}

protected:
    bool event(QEvent *event) override
    {
        // The base class handles the event first, so on a resize the host already has its new
        // width when the rows are laid out.
        const bool handled = QWidget::event(event);
        if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)
            m_layOut();
        return handled;
    }

private:
    std::function<void()> m_layOut;
};

bool plainKey(const QKeyEvent *event)
{
    // The keypad modifier is ignored, so keypad arrows and Enter count as plain keys.
    return (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Dynamic property on a row, true while its focus came from the keyboard; rowShowsFocus reads it.
constexpr char kFocusVisible[] = "ostrelFocusVisible";

} // namespace

bool rowShowsFocus(const QWidget *row)
{
    return row->hasFocus() && row->property(kFocusVisible).toBool();
}

RowList::RowList(const QString &key, QWidget *parent) : QScrollArea(parent)
{
    setObjectName(key);
    setFrameShape(QFrame::NoFrame);
    // The list itself takes no focus: the focus reaches the current row through the focus proxy.
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content = new RowsHost([this] { layOutRows(); });
    m_content->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setWidget(m_content);
}

void RowList::setPadding(int top, int bottom)
{
    m_top = top;
    m_bottom = bottom;
    layOutRows();
}

void RowList::addRow(QAbstractButton *row)
{
    row->setParent(m_content);
    // A new row is out of the Tab order until setCurrentIndex makes it the list's stop.
    row->setFocusPolicy(Qt::NoFocus);
    row->installEventFilter(this);
    m_rows.append(row);
}

void RowList::finishRows()
{
    for (QAbstractButton *row : std::as_const(m_rows))
        row->show();
    layOutRows();
    // Keeps the previous index within the new rows: an index of 7 with 5 rows becomes 4. With no
    // rows it is 0, and setCurrentIndex then sets no proxy.
    m_current = std::clamp(m_current, 0, std::max(0, rowCount() - 1));
    setCurrentIndex(m_current);
}

void RowList::clearRows()
{
    // The proxy is dropped before the rows go, so the list never hands the focus to a row that is
    // being deleted.
    setFocusProxy(nullptr);
    for (QAbstractButton *row : std::as_const(m_rows)) {
        row->hide();
        row->setObjectName(QString()); // its key belongs to the row that replaces it
        row->deleteLater();            // its own press may be what called here
    }
    m_rows.clear();
    m_current = 0;
    layOutRows();
}

void RowList::setCurrentIndex(int index)
{
    // Out-of-range indexes leave the current row as it is.
    if (index < 0 || index >= rowCount())
        return;
    // Only a previous current row leaves the Tab order; choosing the same index again keeps its
    // policy.
    if (QAbstractButton *old = currentRow(); old && index != m_current)
        old->setFocusPolicy(Qt::NoFocus);
    m_current = index;
    QAbstractButton *row = currentRow();
    row->setFocusPolicy(Qt::TabFocus);
    setFocusProxy(row);
}

int RowList::scrollOffset() const
{
    // Until a pending offset has been applied for good, it is what gets reported, so reading back
    // before the list shows returns the value that was set.
    return m_pendingOffset >= 0 ? m_pendingOffset : verticalScrollBar()->value();
}

void RowList::setScrollOffset(int offset)
{
    // Negative offsets become 0, so -1 keeps meaning that nothing is pending.
    m_pendingOffset = std::max(0, offset);
    applyPendingOffset();
}

void RowList::applyPendingOffset()
{
    if (m_pendingOffset < 0)
        return;
    verticalScrollBar()->setValue(m_pendingOffset);
    // Only a shown list has its final range: until then the offset is kept to apply again.
    if (isVisible())
        m_pendingOffset = -1;
}

void RowList::layOutRows()
{
    // Rows stack from the top padding: with a top of 8, rows of 48 and 56 sit at y = 8 and y = 56,
    // and a bottom of 16 makes the host 128 tall.
    const int width = m_content->width();
    int y = m_top;
    for (QAbstractButton *row : std::as_const(m_rows)) {
        const int height = row->sizeHint().height();
        row->setGeometry(0, y, width, height);
        y += height;
    }
    y += m_bottom;
    // The host's height is set only when it differs, so an unchanged list leaves the host alone.
    if (m_content->minimumHeight() != y || m_content->maximumHeight() != y)
        m_content->setFixedHeight(y);
}

bool RowList::eventFilter(QObject *watched, QEvent *event)
{
    auto *row = qobject_cast<QAbstractButton *>(watched);
    // Only rows of this list are handled; every other watched object goes to the base filter.
    if (row && row->parent() == m_content) {
        if (event->type() == QEvent::KeyPress && rowKey(row, static_cast<QKeyEvent *>(event)))
            return true;
        if (event->type() == QEvent::FocusIn) {
            // A focused row stays in view and is where the focus comes back to.
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            // The ring shows for focus moved by this list's own keys or by Tab, Backtab or a
            // shortcut; a click or another reason shows none.
            row->setProperty(kFocusVisible, m_keyFocus || reason == Qt::TabFocusReason ||
                                                reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason);
            // The focused row becomes current, so the focus comes back to it when the list is
            // entered again.
            setCurrentIndex(static_cast<int>(m_rows.indexOf(row)));
            ensureWidgetVisible(row, 0, 0);
        } else if (event->type() == QEvent::FocusOut) {
            row->setProperty(kFocusVisible, false);
        }
    }
    return QScrollArea::eventFilter(watched, event);
}

bool RowList::rowKey(QAbstractButton *row, QKeyEvent *event)
{
    // Keys with modifiers pass on to the row and the page.
    if (!plainKey(event))
        return false;
    const int index = static_cast<int>(m_rows.indexOf(row));
    // A page is the number of rows that fit in the viewport, less one, and at least 1: a 480-pixel
    // viewport with 48-pixel rows steps 9.
    const int page = std::max(1, viewport()->height() / std::max(1, row->height()) - 1);
    int next = index;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        row->click();
        return true;
    case Qt::Key_Up:
        next = index - 1;
        break;
    case Qt::Key_Down:
        next = index + 1;
        break;
    case Qt::Key_PageUp:
        next = index - page;
        break;
    case Qt::Key_PageDown:
        next = index + page;
        break;
    case Qt::Key_Home:
        next = 0;
        break;
    case Qt::Key_End:
        next = rowCount() - 1;
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        // A button would move the focus along the Tab chain; here the page decides.
        {
            // The copy goes to the list, whose keyPressEvent ignores sideways keys, so they are
            // left to the widgets around it rather than moving along the Tab chain.
            QKeyEvent sideways(event->type(), event->key(), event->modifiers(), event->text());
            QCoreApplication::sendEvent(this, &sideways);
        }
        return true;
    default:
        return false;
    }
    // Jumps stop at the ends: Page Up by 9 from row 2 lands on row 0.
    next = std::clamp(next, 0, rowCount() - 1);
    setCurrentIndex(next);
    focusRow(currentRow());
    return true;
}

void RowList::focusByKey()
{
    focusRow(currentRow());
}

void RowList::focusRow(QAbstractButton *row)
{
    if (!row)
        return;
    // The flag is set only around setFocus, so the FocusIn handler marks the ring visible.
    m_keyFocus = true;
    row->setFocus(Qt::OtherFocusReason);
    m_keyFocus = false;
    // Already focused (a click kept it elsewhere, then a key came): show the ring now.
    row->setProperty(kFocusVisible, true);
    row->update();
}

void RowList::keyPressEvent(QKeyEvent *event)
{
    // Sideways keys are the page's: this list never scrolls sideways.
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
        // Ignoring the key leaves it to the parent widgets.
        event->ignore();
        return;
    }
    QScrollArea::keyPressEvent(event);
}

void RowList::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    // A resize can change the scroll range, so a pending offset is tried again.
    applyPendingOffset();
}

void RowList::showEvent(QShowEvent *event)
{
    QScrollArea::showEvent(event);
    applyPendingOffset();
}

} // namespace ostrel
