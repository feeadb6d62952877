#include "app/widgets/passage/book_list.h"

#include "app/theme/theme_applier.h"
#include "app/widgets/scroll_into_view.h"

#include <QPainter>
#include <QPainterPath>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

namespace ostrel {

namespace {
constexpr int kRowMinHeight = 36;
constexpr int kInset = 8;       // between the list's edge and a row's shape
constexpr int kTextPadding = 12; // between a row's shape and its text
} // namespace

BookRow::BookRow(const BookMeta &book, QWidget *parent) : QAbstractButton(parent), m_book(book)
{
    setObjectName(QStringLiteral("panel-book-") + book.id);
    setText(book.shortName);
    setFocusPolicy(Qt::TabFocus);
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
    return QSize(200, std::max(kRowMinHeight, fontMetrics().height() + 14));
}

void BookRow::paintEvent(QPaintEvent *)
{
    const ColorSchemeData &c = themeOf(this).colors;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF shape = QRectF(rect()).adjusted(kInset, 1, -kInset, -1);
    QPainterPath path;
    path.addRoundedRect(shape, 8, 8);
    if (m_reading)
        painter.fillPath(path, argbColor(c.primary));
    if (isDown() || underMouse() || hasFocus()) {
        QColor overlay = argbColor(m_reading ? c.onPrimary : c.onSurface);
        overlay.setAlphaF(isDown() ? 0.12 : 0.08);
        painter.fillPath(path, overlay);
    }
    QFont font = this->font();
    font.setWeight(m_reading ? QFont::Bold : QFont::Normal);
    painter.setFont(font);
    painter.setPen(argbColor(m_reading ? c.onPrimary : c.onSurface));
    const QRect area = shape.toRect().adjusted(kTextPadding, 0, -kTextPadding, 0);
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(font).elidedText(text(), Qt::ElideRight, area.width()));
}

BookList::BookList(std::function<void(const BookMeta &)> onChosen, QWidget *parent)
    : QScrollArea(parent), m_onChosen(std::move(onChosen))
{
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
    qDeleteAll(m_byId);
    m_byId.clear();
    for (const BookMeta &book : books) {
        auto *row = new BookRow(book, m_content);
        connect(row, &QAbstractButton::clicked, this, [this, row] {
            if (m_onChosen)
                m_onChosen(row->book());
        });
        m_rows->insertWidget(m_rows->count() - 1, row);
        m_byId.insert(book.id, row);
    }
    setReading(m_reading);
}

void BookList::showOnly(const QList<BookMeta> &books)
{
    QSet<QString> shown;
    for (const BookMeta &book : books)
        shown.insert(book.id);
    for (BookRow *row : std::as_const(m_byId))
        row->setVisible(shown.contains(row->book().id));
}

void BookList::setReading(const QString &bookId)
{
    m_reading = bookId;
    for (BookRow *row : std::as_const(m_byId))
        row->setReading(row->book().id == bookId);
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
    m_content->layout()->activate();
    scrollIntoView(reading, reading->rect(), alignment);
}

} // namespace ostrel
