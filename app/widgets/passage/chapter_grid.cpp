#include "app/widgets/passage/chapter_grid.h"

#include "app/l10n/app_copy_scope.h"
#include "app/theme/theme_applier.h"
#include "app/widgets/passage/passage_accessible.h"
#include "app/widgets/passage/passage_rules.h"

#include <QPainter>
#include <QPainterPath>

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
        const ChapterGridGeometry grid = chapterGridGeometry(width() - 2 * pad);
        for (int i = 0; i < m_cells->size(); ++i)
            m_cells->at(i)->setGeometry(grid.cell(i).translated(pad, pad).toRect());
        setFixedHeight(int(std::ceil(grid.height(int(m_cells->size())))) + 2 * pad);
    }

private:
    const QList<ChapterCell *> *m_cells;
};

} // namespace

ChapterCell::ChapterCell(int chapter, QWidget *parent) : QAbstractButton(parent), m_chapter(chapter)
{
    installPassageAccessibility();
    setObjectName(QStringLiteral("panel-chapter-") + QString::number(chapter));
    setText(QString::number(chapter));
    // Keyboard users reach it with Tab; a click leaves the reader's keys where they are.
    setFocusPolicy(Qt::TabFocus);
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
    if (isDown() || underMouse() || hasFocus()) {
        QColor overlay = ink;
        overlay.setAlphaF(isDown() ? 0.12 : 0.08);
        painter.fillPath(shape, overlay);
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

    auto *content = new GridContent(&m_cells, this);
    for (int chapter = 1; chapter <= book.chapterCount; ++chapter) {
        auto *cell = new ChapterCell(chapter, content);
        connect(cell, &QAbstractButton::clicked, this, [onChosen, chapter] {
            if (onChosen)
                onChosen(chapter);
        });
        m_cells.append(cell);
    }
    setWidget(content);
    content->setAutoFillBackground(false); // the card shows through
    setCurrent(current);
    relabel();
    AppCopyScope::depend(this, [this](const AppCopy &) { relabel(); });
}

ChapterCell *ChapterGrid::cell(int chapter) const
{
    if (chapter < 1 || chapter > m_cells.size())
        return nullptr;
    return m_cells[chapter - 1];
}

void ChapterGrid::setCurrent(std::optional<int> current)
{
    m_current = current;
    for (ChapterCell *cell : std::as_const(m_cells))
        cell->setCurrent(current && cell->chapter() == *current);
}

void ChapterGrid::relabel()
{
    const AppCopy copy = AppCopyScope::of(this);
    for (ChapterCell *cell : std::as_const(m_cells))
        cell->setAccessibleName(copy.chapterItem(cell->chapter()));
}

} // namespace ostrel
