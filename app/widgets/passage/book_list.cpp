/*
 * Builds one BookRow per book, kept both in order and by id, and filters the shown set by hiding
 * rows rather than rebuilding them. Keyboard reach uses a single tab stop: setTabStop gives one
 * row Qt::TabFocus and takes it from the previous one. An event filter on every row moves that
 * stop with the arrow, page, Home and End keys, or hands typed text and Up-from-the-top to
 * onLeave. setReading marks the book being read and, while the keyboard is elsewhere, moves the
 * tab stop to it.
 */
#include "app/widgets/passage/book_list.h"

#include "app/theme/focus_ring.h"
#include "app/theme/theme_applier.h"
#include "app/widget_tree/arrow_keys.h"
#include "app/widget_tree/retire.h"
#include "app/widgets/scroll_into_view.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace ostrel {

namespace {
constexpr int kRowMinHeight = 36;
constexpr int kInset = 8;       // between the list's edge and a row's shape
constexpr int kTextPadding = 12; // between a row's shape and its text
} // namespace

BookRow::BookRow(const BookMeta &book, QWidget *parent) : KitButton(parent), m_book(book)
{
    setObjectName(QStringLiteral("panel-book-") + book.id);
    setText(book.shortName);
    setFocusPolicy(Qt::NoFocus); // the list gives one row at a time the Tab stop
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void BookRow::setReading(bool reading)
{
    if (reading == m_reading)
        return;
    m_reading = reading;
    update();
}

QSize BookRow::sizeHint() const
{
    // The height is at least 36 pixels, otherwise the font height plus 14: a 20 pixel font gives
    // 36, a 25 pixel font gives 39.
    return QSize(200, std::max(kRowMinHeight, fontMetrics().height() + 14));
}

void BookRow::paintEvent(QPaintEvent *)
{
    const ColorSchemeData &c = themeOf(this).colors;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The rounded shape stays 8 pixels in from each side and 1 pixel from the top and bottom, so
    // neighbouring rows' shapes do not touch.
    const QRectF shape = QRectF(rect()).adjusted(kInset, 1, -kInset, -1);
    QPainterPath path;
    path.addRoundedRect(shape, 8, 8);
    if (m_reading)
        painter.fillPath(path, argbColor(c.primary));
    if (isDown() || underMouse()) {
        // The overlay takes the ink colour of the row's own state, at 8 per cent on hover and 12
        // per cent when pressed.
        QColor overlay = argbColor(m_reading ? c.onPrimary : c.onSurface);
        overlay.setAlphaF(isDown() ? 0.12 : 0.08);
        painter.fillPath(path, overlay);
    }
    if (hasFocus()) {
        const ThemeData &theme = themeOf(this);
        drawFocusRing(&painter, shape, 8, m_reading ? focusRingOnPrimary(theme) : focusRingColor(theme));
    }
    QFont font = this->font();
    font.setWeight(m_reading ? QFont::Bold : QFont::Normal);
    painter.setFont(font);
    painter.setPen(argbColor(m_reading ? c.onPrimary : c.onSurface));
    const QRect area = shape.toRect().adjusted(kTextPadding, 0, -kTextPadding, 0);
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(font).elidedText(text(), Qt::ElideRight, area.width()));
}

BookList::BookList(std::function<void(const BookMeta &)> onChosen, OnLeave onLeave, QWidget *parent)
    : QScrollArea(parent), m_onChosen(std::move(onChosen)), m_onLeave(std::move(onLeave))
{
    setUsesArrowKeys(this);
    setObjectName(QStringLiteral("panel-book-list"));
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    m_content = new QWidget;
    m_rows = new QVBoxLayout(m_content);
    m_rows->setContentsMargins(0, 0, 0, 8);
    m_rows->setSpacing(0);
    m_rows->addStretch(1);
    setWidget(m_content);
    m_content->setAutoFillBackground(false); // the panel shows through
}

void BookList::setBooks(const QList<BookMeta> &books)
{
    // Later: the index may change while a row handles its click.
    for (BookRow *row : std::as_const(m_ordered))
        retireWidget(row);
    m_byId.clear();
    m_ordered.clear();
    // The old tab stop was one of the retired rows, so it is dropped before any new row exists.
    m_tabStop = nullptr;
    for (const BookMeta &book : books) {
        auto *row = new BookRow(book, m_content);
        // The lambda reads the book from the row at click time and does nothing when there is no
        // callback.
        connect(row, &QAbstractButton::clicked, this, [this, row] {
            if (m_onChosen)
                m_onChosen(row->book());
        });
        row->installEventFilter(this);
        // Inserting before the last layout item keeps the stretch at the end, so the rows pack at
        // the top.
        m_rows->insertWidget(m_rows->count() - 1, row);
        m_byId.insert(book.id, row);
        m_ordered.append(row);
    }
    // Reapplies the remembered reading book to the new rows, which also picks their tab stop.
    setReading(m_reading);
}

void BookList::showOnly(const QList<BookMeta> &books)
{
    QSet<QString> shown;
    for (const BookMeta &book : books)
        shown.insert(book.id);
    for (BookRow *row : std::as_const(m_byId))
        row->setVisible(shown.contains(row->book().id));
    // A hidden tab stop would leave no row reachable by Tab, so the stop moves to the first shown
    // row, or to none when nothing shows.
    if (!m_tabStop || m_tabStop->isHidden())
        tabStopToFirstShown();
}

QList<BookRow *> BookList::shownRows() const
{
    QList<BookRow *> out;
    for (BookRow *row : m_ordered) {
        if (!row->isHidden())
            out.append(row);
    }
    return out;
}

void BookList::tabStopToFirstShown()
{
    const QList<BookRow *> shown = shownRows();
    setTabStop(shown.isEmpty() ? nullptr : shown.first(), false);
}

void BookList::focusTabStop()
{
    if (!m_tabStop || m_tabStop->isHidden())
        tabStopToFirstShown();
    setTabStop(m_tabStop, true);
}

void BookList::setTabStop(BookRow *row, bool focus)
{
    if (m_tabStop && m_tabStop != row)
        m_tabStop->setFocusPolicy(Qt::NoFocus);
    m_tabStop = row;
    if (!row)
        return;
    row->setFocusPolicy(Qt::TabFocus);
    if (focus) {
        row->setFocus(Qt::TabFocusReason);
        ensureWidgetVisible(row, 0, 8);
    }
}

bool BookList::eventFilter(QObject *watched, QEvent *event)
{
    auto *row = qobject_cast<BookRow *>(watched);
    if (!row || event->type() != QEvent::KeyPress)
        return QScrollArea::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    // The keypad modifier is masked off so that keypad arrows and Enter act like the main keys.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    const QList<BookRow *> shown = shownRows();
    const int at = int(shown.indexOf(row));
    // A row missing from the shown list gets no navigation; its key goes on to the typing check.
    if (modifiers == Qt::NoModifier && at >= 0) {
        // This is the number of rows in the visible height, less one, and never below one: a 360
        // pixel viewport with 36 pixel rows gives 9.
        const int page = std::max(1, viewport()->height() / std::max(1, row->height()) - 1);
        const int last = int(shown.size()) - 1;
        std::optional<int> to;
        switch (key->key()) {
        case Qt::Key_Up:
            if (at == 0) {
                if (m_onLeave)
                    m_onLeave(QString());
                return true;
            }
            to = at - 1;
            break;
        case Qt::Key_Down:
            // Down at the last row, and the page keys at either end, clamp so the focus stays
            // among the shown rows.
            to = std::min(at + 1, last);
            break;
        case Qt::Key_PageUp:
            to = std::max(0, at - page);
            break;
        case Qt::Key_PageDown:
            to = std::min(last, at + page);
            break;
        case Qt::Key_Home:
            to = 0;
            break;
        case Qt::Key_End:
            to = last;
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            row->click();
            return true;
        default:
            break;
        }
        if (to) {
            setTabStop(shown[*to], true);
            return true;
        }
    }
    // Typing searches.
    const QString text = key->text();
    // Only a printable, non-space character with no modifier or with Shift leaves the list,
    // carrying the typed text, and only when onLeave is set.
    if ((modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier) && !text.isEmpty() && text.at(0).isPrint() &&
        !text.at(0).isSpace() && m_onLeave) {
        m_onLeave(text);
        return true;
    }
    return QScrollArea::eventFilter(watched, event);
}

void BookList::setReading(const QString &bookId)
{
    m_reading = bookId;
    for (BookRow *row : std::as_const(m_byId))
        row->setReading(row->book().id == bookId);
    // Tab comes to the book being read, unless the keyboard is in the list already.
    BookRow *reading = row(bookId);
    // Focus on the tab stop means the user is moving through the list, so the stop is not pulled
    // away.
    const bool keyboardHere = m_tabStop && m_tabStop->hasFocus();
    // When the reading book is absent or hidden and no stop is set yet, the first shown row
    // becomes the stop instead.
    if (!keyboardHere && reading && !reading->isHidden())
        setTabStop(reading, false);
    else if (!m_tabStop)
        tabStopToFirstShown();
}

BookRow *BookList::row(const QString &bookId) const
{
    return m_byId.value(bookId, nullptr);
}

void BookList::revealReading(double alignment)
{
    BookRow *reading = row(m_reading);
    if (!reading || reading->isHidden() || !isVisible())
        return;
    // Activating the layout first gives the row its current geometry, which the scroll position
    // depends on.
    m_content->layout()->activate();
    scrollIntoView(reading, reading->rect(), alignment);
}

} // namespace ostrel
