/*
 * Fills a scroll area with one ChapterCell per chapter, from 1 to the book's chapter count, on a
 * content widget that lays them out with chapterGridGeometry at each resize and fixes its own
 * height to fit. The grid's m_cells list is shared with that widget by pointer, and a cell's index
 * in it is always its chapter minus one, which cell(), the tab stop and the key handling rely on.
 * Keyboard reach is a single tab stop by index, moved in two dimensions with the column count from
 * the same geometry.
 */
#include "app/widgets/passage/chapter_grid.h"

#include "app/l10n/app_copy_scope.h"
#include "app/theme/focus_ring.h"
#include "app/theme/theme_applier.h"
#include "app/widget_tree/arrow_keys.h"
#include "app/widgets/passage/passage_accessible.h"
#include "app/widgets/passage/passage_rules.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace ostrel {

namespace {

// Places the cells across the width it is given and takes the height they need.
class GridContent : public QWidget {
public:
    GridContent(const QList<ChapterCell *> *cells, QWidget *parent) : QWidget(parent), m_cells(cells)
    {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        const int pad = ChapterGrid::kPadding;
        // Cells are laid out in the width inside the padding and shifted by it, so the padding
        // frames the grid on all sides.
        const ChapterGridGeometry grid = chapterGridGeometry(width() - 2 * pad);
        for (int i = 0; i < m_cells->size(); ++i)
            m_cells->at(i)->setGeometry(grid.cell(i).translated(pad, pad).toRect());
        // The grid's height is rounded up and padded. Fixing it lets the scroll area scroll
        // vertically while the width follows the viewport.
        setFixedHeight(int(std::ceil(grid.height(int(m_cells->size())))) + 2 * pad);
    }

private:
    const QList<ChapterCell *> *m_cells;
};

} // namespace

ChapterCell::ChapterCell(int chapter, QWidget *parent) : KitButton(parent), m_chapter(chapter)
{
    installPassageAccessibility();
    setObjectName(QStringLiteral("panel-chapter-") + QString::number(chapter));
    setText(QString::number(chapter));
    // The grid gives one cell at a time the Tab stop; a click leaves the reader's keys where
    // they are.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

void ChapterCell::setCurrent(bool current)
{
    if (current == m_current)
        return;
    m_current = current;
    update();
}

void ChapterCell::paintEvent(QPaintEvent *)
{
    const ColorSchemeData &c = themeOf(this).colors;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, 8, 8);
    QColor fill = argbColor(m_current ? c.primary : c.surfaceContainerHighest);
    const QColor ink = argbColor(m_current ? c.onPrimary : c.onSurface);
    painter.fillPath(shape, fill);
    if (!m_current) {
        // The cells share the card's colour; a hairline shows each one's edge.
        painter.setPen(QPen(argbColor(c.outline), 1));
        painter.drawPath(shape);
    }
    if (isDown() || underMouse()) {
        QColor overlay = ink;
        overlay.setAlphaF(isDown() ? 0.12 : 0.08);
        painter.fillPath(shape, overlay);
    }
    if (hasFocus()) {
        const ThemeData &theme = themeOf(this);
        drawFocusRing(&painter, box, 8, m_current ? focusRingOnPrimary(theme) : focusRingColor(theme));
    }
    QFont font = this->font();
    font.setWeight(m_current ? QFont::Bold : QFont::Medium);
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(rect(), Qt::AlignCenter, text());
}

ChapterGrid::ChapterGrid(const BookMeta &book, std::optional<int> current, std::function<void(int)> onChosen,
                         QWidget *parent)
    : QScrollArea(parent), m_bookId(book.id)
{
    setObjectName(QStringLiteral("panel-chapter-grid-") + book.id);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);

    setUsesArrowKeys(this);
    auto *content = new GridContent(&m_cells, this);
    for (int chapter = 1; chapter <= book.chapterCount; ++chapter) {
        auto *cell = new ChapterCell(chapter, content);
        // Each connection copies the callback and its own chapter, so a click reports the chapter
        // without going through the grid.
        connect(cell, &QAbstractButton::clicked, this, [onChosen, chapter] {
            if (onChosen)
                onChosen(chapter);
        });
        cell->installEventFilter(this);
        m_cells.append(cell);
    }
    setWidget(content);
    content->setAutoFillBackground(false); // the card shows through
    // setCurrent runs after every cell exists, so it can pick the tab stop among them.
    setCurrent(current);
    relabel();
    AppCopyScope::depend(this, [this](const AppCopy &) { relabel(); });
}

ChapterCell *ChapterGrid::cell(int chapter) const
{
    // Chapters outside 1 to the cell count, including 0 and negatives, give nullptr.
    if (chapter < 1 || chapter > m_cells.size())
        return nullptr;
    return m_cells[chapter - 1];
}

void ChapterGrid::setCurrent(std::optional<int> current)
{
    m_current = current;
    for (ChapterCell *cell : std::as_const(m_cells))
        cell->setCurrent(current && cell->chapter() == *current);
    // Tab comes to the current chapter, unless the keyboard is in the grid already.
    const bool keyboardHere = std::any_of(m_cells.cbegin(), m_cells.cend(), [](const ChapterCell *c) { return c->hasFocus(); });
    // When no cell has focus, the tab stop goes to the current chapter's cell, or to the first
    // cell when there is no current chapter or it is out of range. Chapter 5 gives index 4.
    if (!keyboardHere)
        setTabStop(current && *current >= 1 && *current <= m_cells.size() ? *current - 1 : 0, false);
}

ChapterCell *ChapterGrid::tabStop() const
{
    // value() gives nullptr for an index outside the list, as with a book that has no chapters.
    return m_cells.value(m_tabStop, nullptr);
}

void ChapterGrid::focusTabStop()
{
    setTabStop(m_tabStop, true);
}

void ChapterGrid::setTabStop(int index, bool focus)
{
    if (m_cells.isEmpty())
        return;
    // Clamping makes Left on the first cell and Right on the last stay put: with 10 cells, Right
    // from index 9 asks for 10 and gets 9.
    index = std::clamp(index, 0, int(m_cells.size()) - 1);
    if (ChapterCell *old = tabStop(); old && index != m_tabStop)
        old->setFocusPolicy(Qt::NoFocus);
    m_tabStop = index;
    ChapterCell *cell = m_cells[index];
    cell->setFocusPolicy(Qt::TabFocus);
    if (focus) {
        cell->setFocus(Qt::TabFocusReason);
        ensureWidgetVisible(cell, 0, ChapterGrid::kPadding);
    }
}

int ChapterGrid::columnCount() const
{
    const QWidget *content = widget();
    // At least one column, so Up and Down always step by a whole row.
    return std::max(1, chapterGridGeometry(content->width() - 2 * kPadding).columns);
}

bool ChapterGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QScrollArea::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    auto *cell = qobject_cast<ChapterCell *>(watched);
    // Any modifier other than the keypad one lets the key through to the base handling.
    if (!cell || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return QScrollArea::eventFilter(watched, event);
    const int at = cell->chapter() - 1;
    const int last = int(m_cells.size()) - 1;
    switch (key->key()) {
    case Qt::Key_Left:
        setTabStop(at - 1, true);
        return true;
    case Qt::Key_Right:
        setTabStop(at + 1, true);
        return true;
    case Qt::Key_Up:
        // A step that would leave the grid keeps the focus where it is. With 4 columns, Up from
        // chapter 3 (index 2) stays, and with 10 cells Down from index 6 stays, since 10 is past
        // 9.
        setTabStop(at - columnCount() >= 0 ? at - columnCount() : at, true);
        return true;
    case Qt::Key_Down:
        setTabStop(at + columnCount() <= last ? at + columnCount() : at, true);
        return true;
    case Qt::Key_Home:
        setTabStop(0, true);
        return true;
    case Qt::Key_End:
        setTabStop(last, true);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        cell->click();
        return true;
    default:
        return QScrollArea::eventFilter(watched, event);
    }
}

void ChapterGrid::relabel()
{
    const AppCopy copy = AppCopyScope::of(this);
    for (ChapterCell *cell : std::as_const(m_cells))
        cell->setAccessibleName(copy.chapterItem(cell->chapter()));
}

} // namespace ostrel
