#include "app/widgets/chapter_text/verse_column.h"

#include "app/widgets/chapter_text/chapter_region.h"
#include "app/widgets/chapter_text/chapter_text_accessible.h"
#include "app/theme/focus_ring.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <limits>

namespace ostrel {

VerseColumn::VerseColumn(VerseTap onVerseTap, FootnoteTap onFootnoteTap, QWidget *parent)
    : QWidget(parent), m_onVerseTap(std::move(onVerseTap)), m_onFootnoteTap(std::move(onFootnoteTap))
{
    installChapterTextAccessibility();
    // Taps and selections never move the keyboard focus away from the reader.
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(0);

    // Ctrl+C reaches the column without the focus. Only a column holding a selection enables
    // it, and a new selection clears the others in the window, so the shortcut is never
    // ambiguous; a focused text field takes Ctrl+C for itself first.
    m_copyAction = new QAction(this);
    m_copyAction->setShortcut(QKeySequence::Copy);
    m_copyAction->setShortcutContext(Qt::WindowShortcut);
    m_copyAction->setEnabled(false);
    connect(m_copyAction, &QAction::triggered, this, &VerseColumn::copy);
    addAction(m_copyAction);

    m_slices = new QTimer(this);
    m_slices->setSingleShot(true);
    connect(m_slices, &QTimer::timeout, this, &VerseColumn::layOutSlice);
}

VerseColumn::~VerseColumn() = default;

void VerseColumn::setBlocks(std::vector<std::unique_ptr<ChapterBlock>> blocks, bool numberKeys)
{
    const bool first = m_blocks.empty() && m_handles.isEmpty();
    m_blocks = std::move(blocks);
    m_backgrounds.resize(m_blocks.size());
    m_tops.assign(m_blocks.size(), 0);
    m_laid.assign(m_blocks.size(), 0);
    m_pending = int(m_blocks.size());
    if (first) {
        m_numberKeys = numberKeys;
        makeHandles(numberKeys);
    }
    m_dirty = true;
    layOut();
}

void VerseColumn::replaceBlock(int index, std::unique_ptr<ChapterBlock> block)
{
    if (index < 0 || index >= blockCount())
        return;
    // The mark that came or went moves the text under a selection through the row.
    if (selectionIn(index))
        clearSelection();
    const std::unique_ptr<ChapterBlock> old = std::exchange(m_blocks[index], std::move(block));
    if (m_dirty || m_laidOutWidth <= 0) {
        m_dirty = true;
        layOut();
        return;
    }
    // Only this block changes: it alone is laid out (or estimated while its turn has not
    // come), the ones below move.
    if (m_laid[index]) {
        m_laid[index] = 0;
        ++m_pending;
        layOutBlock(index);
    } else {
        m_blocks[index]->estimate(m_laidOutWidth, m_cellWidth, *old, 0, 0);
    }
    settle(index);
    update(QRect(0, int(m_tops[index]), width(), height()));
}

void VerseColumn::restyleBlocks(std::vector<std::unique_ptr<ChapterBlock>> blocks)
{
    if (blocks.size() != m_blocks.size() || m_dirty || m_laidOutWidth <= 0 || width() != m_laidOutWidth) {
        setBlocks(std::move(blocks), m_numberKeys);
        return;
    }
    if (!m_slices->isActive() || m_hold.block < 0)
        m_hold = anchorNow();
    // The room a wrapped line leaves, on average over the chapter, in line heights.
    double loss = 0;
    int wrapped = 0;
    for (const auto &b : m_blocks) {
        loss += b->wrapLossSum();
        wrapped += b->wrappedLines();
    }
    const double wrapLoss = wrapped > 0 ? loss / wrapped : 0;
    // What the guess misses at the size before, on average, it likely misses at the new one.
    double missed = 0;
    int measured = 0;
    for (size_t i = 0; i < m_blocks.size(); ++i) {
        const std::optional<double> bias = m_laid[i] ? m_blocks[i]->lineBias(wrapLoss) : std::nullopt;
        if (bias) {
            missed += *bias;
            ++measured;
        }
    }
    const double bias = measured > 0 ? missed / measured : 0;
    double widest = 0;
    for (const auto &b : blocks) {
        if (b->isVerse())
            widest = std::max(widest, b->numberAdvance());
    }
    m_cellWidth = std::max(ChapterBlock::kCellWidth, std::ceil(widest));
    for (size_t i = 0; i < blocks.size(); ++i)
        blocks[i]->estimate(m_laidOutWidth, m_cellWidth, *m_blocks[i], wrapLoss, bias);
    // The texts stay the same, so a selection keeps its places.
    m_blocks = std::move(blocks);
    m_laid.assign(m_blocks.size(), 0);
    m_pending = int(m_blocks.size());
    // The block under the reading line first, so that its share maps onto its real height.
    if (m_hold.block >= 0)
        layOutBlock(m_hold.block);
    settle(0);
    layOutVisible();
    // The slices start once this frame is painted (see paintEvent), or a little later when
    // the column is not painted.
    if (m_pending > 0)
        m_slices->start(kSlicesUnpaintedMs);
    update();
    emit laidOut();
}

bool VerseColumn::layOutBlock(int index)
{
    if (index < 0 || index >= blockCount() || m_laid[index] || m_dirty || m_laidOutWidth <= 0)
        return false;
    const double before = m_blocks[index]->height();
    m_blocks[index]->layOut(m_laidOutWidth, m_cellWidth);
    m_laid[index] = 1;
    --m_pending;
    return m_blocks[index]->height() != before;
}

void VerseColumn::ensureBlock(int index)
{
    if (index < 0 || index >= blockCount() || m_laid.empty() || m_laid[index] || m_laidOutWidth <= 0)
        return;
    if (layOutBlock(index))
        settle(index);
    update(QRectF(0, m_tops[index], width(), m_blocks[index]->height()).toAlignedRect());
}

QAbstractScrollArea *VerseColumn::scrollArea() const
{
    if (m_area && m_area->viewport()->isAncestorOf(this))
        return m_area;
    for (QWidget *ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        auto *area = qobject_cast<QAbstractScrollArea *>(ancestor);
        if (area && area->viewport()->isAncestorOf(this)) {
            auto *self = const_cast<VerseColumn *>(this);
            self->m_area = area;
            // A scroll by the user gives up the held line, and brings blocks into view that
            // may still wait for their slice.
            connect(area->verticalScrollBar(), &QScrollBar::valueChanged, self, [self] {
                if (self->m_scrolling || self->m_pending == 0)
                    return;
                self->m_hold = {};
                self->layOutVisible();
            });
            return area;
        }
    }
    return nullptr;
}

VerseColumn::Anchor VerseColumn::anchorNow() const
{
    QAbstractScrollArea *area = scrollArea();
    if (!area || m_blocks.empty() || !isVisible())
        return {};
    QWidget *viewport = area->viewport();
    const int lineAt = int(std::lround(kReadingLine * viewport->height()));
    const double line = mapFrom(viewport, QPoint(0, lineAt)).y();
    // Above the column's top (its start shows) or below its end nothing is read in it.
    if (line < 0 || line >= m_height)
        return {};
    const int index = blockAt(line);
    const double height = m_blocks[index]->height();
    return {index, height > 0 ? (line - m_tops[index]) / height : 0, double(lineAt)};
}

void VerseColumn::holdAnchor()
{
    QAbstractScrollArea *area = scrollArea();
    if (!m_keepsPlace || !area || m_hold.block < 0 || m_hold.block >= blockCount())
        return;
    // The scroll range follows the column's new height first. The layouts may give the column
    // another width on the way, which lays every block out again and lets the line go.
    // A range that shrinks on the way moves the bar: that is no scroll of the user's.
    m_scrolling = true;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    m_scrolling = false;
    if (m_hold.block < 0 || m_hold.block >= blockCount() || area != scrollArea())
        return;
    QWidget *viewport = area->viewport();
    const double point = m_tops[m_hold.block] + m_hold.share * m_blocks[m_hold.block]->height();
    const double at = mapTo(viewport, QPoint(0, 0)).y() + point;
    const int shift = int(std::lround(at - m_hold.at));
    if (shift == 0)
        return;
    QScrollBar *bar = area->verticalScrollBar();
    m_scrolling = true;
    bar->setValue(bar->value() + shift);
    m_scrolling = false;
}

void VerseColumn::settle(int from)
{
    from = std::clamp(std::min(from, m_unsettled), 0, blockCount());
    m_unsettled = std::numeric_limits<int>::max();
    restack(from);
    holdAnchor();
}

void VerseColumn::layOutVisible()
{
    QAbstractScrollArea *area = scrollArea();
    if (m_pending == 0 || m_laidOutWidth <= 0)
        return;
    QRect view = visibleRegion().boundingRect();
    if (area) {
        QWidget *viewport = area->viewport();
        view = QRect(mapFrom(viewport, QPoint(0, 0)), viewport->size());
    }
    if (view.isEmpty())
        return;
    // Without a held line (the user scrolled), what shows from the first block starting in
    // view stays where it is while a block cut by the view's top edge is laid out.
    const bool held = m_hold.block >= 0;
    if (!held) {
        int below = std::max(0, blockAt(view.top()));
        if (m_tops[below] < view.top() && below + 1 < blockCount())
            ++below;
        if (area && m_tops[below] >= view.top() && m_tops[below] <= view.bottom())
            m_hold = {below, 0, m_tops[below] - view.top()};
    }
    // Blocks that come out taller or shorter move the others: go again until the view holds.
    for (int round = 0; round < 4; ++round) {
        int first = -1;
        const int top = std::max(0, blockAt(view.top()));
        for (int i = top; i < blockCount() && m_tops[i] <= view.bottom(); ++i) {
            if (layOutBlock(i) && first < 0)
                first = i;
        }
        if (first < 0)
            break;
        settle(first);
        if (area)
            view = QRect(mapFrom(area->viewport(), QPoint(0, 0)), area->viewport()->size());
    }
    if (!held)
        m_hold = {};
    update();
}

void VerseColumn::layOutSlice()
{
    // A few milliseconds at a time keep the UI thread free for input and frames.
    constexpr qint64 kSliceNs = 3'000'000;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < blockCount() && timer.nsecsElapsed() < kSliceNs; ++i) {
        if (layOutBlock(i))
            m_unsettled = std::min(m_unsettled, i);
    }
    if (m_pending > 0) {
        // The blocks keep their places until the last slice: what shows moves once, if at all.
        m_slices->start(0);
        return;
    }
    if (m_unsettled < blockCount()) {
        const int first = m_unsettled;
        settle(first);
        // What shows was laid out with the frame: a held column shows the same after its
        // scroll; another shows what moved up or down from the first block that changed.
        if (!(m_keepsPlace && m_hold.block >= 0))
            update(QRectF(0, m_tops[first], width(), m_height - m_tops[first]).toAlignedRect());
    }
    m_hold = {};
}

void VerseColumn::restack(int from)
{
    double y = from > 0 ? m_tops[from - 1] + m_blocks[from - 1]->height() : 0;
    for (size_t i = from; i < m_blocks.size(); ++i) {
        m_tops[i] = y;
        y += m_blocks[i]->height();
    }
    m_height = y;
    setFixedHeight(int(std::ceil(m_height)));
}

std::optional<QColor> VerseColumn::background(int index) const
{
    if (index < 0 || index >= int(m_backgrounds.size()))
        return std::nullopt;
    return m_backgrounds[index];
}

void VerseColumn::setBackground(int index, std::optional<QColor> background)
{
    if (index < 0 || index >= blockCount() || m_backgrounds[index] == background)
        return;
    m_backgrounds[index] = std::move(background);
    update(QRectF(0, m_tops[index], width(), m_blocks[index]->height()).toAlignedRect());
}

void VerseColumn::setColors(const BlockColors &colors)
{
    m_colors = colors;
    update();
}

void VerseColumn::setHeadingColor(int index, const QColor &color)
{
    if (index >= 0 && index < blockCount() && !m_blocks[index]->isVerse())
        m_blocks[index]->setHeadingColor(color);
}

const ChapterBlock *VerseColumn::block(int index) const
{
    if (index < 0 || index >= blockCount())
        return nullptr;
    return m_blocks[index].get();
}

double VerseColumn::blockTop(int index) const
{
    if (index < 0 || index >= blockCount())
        return 0;
    return m_tops[index];
}

int VerseColumn::blockOfVerse(int verseIndex) const
{
    for (int i = 0; i < blockCount(); ++i) {
        if (m_blocks[i]->isVerse() && m_blocks[i]->verseIndex() == verseIndex)
            return i;
    }
    return -1;
}

QRect VerseColumn::verseTextRect(int index)
{
    ensureBlock(index);
    const ChapterBlock *b = block(index);
    if (!b)
        return {};
    return b->textRect().translated(0, m_tops[index]).toAlignedRect();
}

void VerseColumn::ensureLaidOut()
{
    layOut();
    if (m_pending == 0)
        return;
    int first = -1;
    for (int i = 0; i < blockCount(); ++i) {
        if (layOutBlock(i) && first < 0)
            first = i;
    }
    m_slices->stop();
    if (first >= 0) {
        settle(first);
        update();
    }
    m_hold = {};
}

void VerseColumn::layOut()
{
    // Not before a layout (or a caller) has given the column its width: a new child's
    // default width is no width to lay a chapter out at.
    const double available = width();
    if (!testAttribute(Qt::WA_Resized) || available <= 0 || (!m_dirty && available == m_laidOutWidth))
        return;
    // Bridged and three-digit numbers at large sizes outgrow the 28 px cell. The cell widens
    // to the chapter's widest number rather than wrapping it ("16-" over "17"), and every row
    // widens alike, so the verse texts keep one left edge.
    double widest = 0;
    for (const auto &b : m_blocks) {
        if (b->isVerse())
            widest = std::max(widest, b->numberAdvance());
    }
    m_cellWidth = std::max(ChapterBlock::kCellWidth, std::ceil(widest));

    for (const auto &b : m_blocks)
        b->layOut(available, m_cellWidth);
    m_laid.assign(m_blocks.size(), 1);
    m_pending = 0;
    m_unsettled = std::numeric_limits<int>::max();
    m_slices->stop();
    m_hold = {};
    m_laidOutWidth = available;
    m_dirty = false;
    restack(0);
    update();
    emit laidOut();
}

void VerseColumn::makeHandles(bool numberKeys)
{
    for (int i = 0; i < blockCount(); ++i) {
        const ChapterBlock *b = m_blocks[i].get();
        if (!b->isVerse()) {
            m_handles.append(new ChapterRegion(this, i, ChapterRegion::Part::heading, this));
            continue;
        }
        auto *row = new ChapterRegion(this, i, ChapterRegion::Part::row, this);
        row->setObjectName(QStringLiteral("verse-row-") + b->number());
        m_handles.append(row);
        auto *cell = new ChapterRegion(this, i, ChapterRegion::Part::cell, row);
        if (numberKeys)
            cell->setObjectName(QStringLiteral("verse-") + b->number());
    }
}

int VerseColumn::blockAt(double y) const
{
    if (m_blocks.empty())
        return -1;
    const auto it = std::upper_bound(m_tops.begin(), m_tops.end(), y);
    return std::max(0, int(it - m_tops.begin()) - 1);
}

BlockHit VerseColumn::hitAt(QPointF point, int *index)
{
    ensureBlock(blockAt(point.y()));
    const int i = blockAt(point.y());
    *index = i;
    if (i < 0 || point.y() >= m_height)
        return {};
    return m_blocks[i]->hitAt(point - QPointF(0, m_tops[i]));
}

VerseColumn::TextPoint VerseColumn::textPointAt(QPointF point)
{
    if (point.y() >= 0 && point.y() < m_height)
        ensureBlock(blockAt(point.y()));
    const int count = blockCount();
    int first = -1;
    int last = -1;
    for (int i = 0; i < count; ++i) {
        if (m_blocks[i]->isVerse()) {
            last = i;
            if (first < 0)
                first = i;
        }
    }
    if (first < 0)
        return {};
    const auto endOf = [this](int i) { return TextPoint{i, int(m_blocks[i]->text().size())}; };
    if (point.y() < 0)
        return {first, 0};
    if (point.y() >= m_height)
        return endOf(last);
    const int i = blockAt(point.y());
    if (m_blocks[i]->isVerse())
        return {i, m_blocks[i]->positionAt(point - QPointF(0, m_tops[i]))};
    // A heading: the start of the verse below it.
    for (int j = i + 1; j < count; ++j) {
        if (m_blocks[j]->isVerse())
            return {j, 0};
    }
    return endOf(last);
}

bool VerseColumn::hasSelection() const
{
    return m_anchor.block >= 0 && m_anchor != m_head;
}

std::optional<std::pair<int, int>> VerseColumn::selectionIn(int index) const
{
    if (!hasSelection())
        return std::nullopt;
    const TextPoint start = std::min(m_anchor, m_head);
    const TextPoint end = std::max(m_anchor, m_head);
    if (index < start.block || index > end.block || !m_blocks[index]->isVerse())
        return std::nullopt;
    const int from = index == start.block ? start.pos : 0;
    const int to = index == end.block ? end.pos : int(m_blocks[index]->text().size());
    if (from >= to)
        return std::nullopt;
    return std::make_pair(from, to);
}

QString VerseColumn::selectedText() const
{
    QStringList parts;
    for (int i = 0; i < blockCount(); ++i) {
        if (const auto range = selectionIn(i))
            parts.append(m_blocks[i]->copyText(range->first, range->second));
    }
    return parts.join(QLatin1Char('\n'));
}

void VerseColumn::setSelection(TextPoint anchor, TextPoint head)
{
    const bool had = hasSelection();
    m_anchor = anchor;
    m_head = head;
    const bool has = hasSelection();
    m_copyAction->setEnabled(has);
    if (has && !had) {
        // One selection per window.
        for (VerseColumn *other : window()->findChildren<VerseColumn *>()) {
            if (other != this)
                other->clearSelection();
        }
        emit textSelectionStarted();
    }
    if (has || had)
        update();
}

void VerseColumn::selectAll()
{
    const TextPoint start = textPointAt(QPointF(0, -1));
    const TextPoint end = textPointAt(QPointF(0, m_height + 1));
    setSelection(start, end);
}

void VerseColumn::clearSelection()
{
    if (m_anchor.block < 0 && m_head.block < 0)
        return;
    setSelection({}, {});
}

void VerseColumn::copy()
{
    if (!hasSelection())
        return;
    const QString text = selectedText();
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setText(text);
}

void VerseColumn::setCursorRow(int index)
{
    if (index == m_cursorRow)
        return;
    const auto rowRect = [this](int row) {
        if (row < 0 || row >= blockCount())
            return QRect();
        return QRectF(0, m_tops[row], width(), m_blocks[row]->height()).toAlignedRect().adjusted(-2, -2, 2, 2);
    };
    update(rowRect(m_cursorRow));
    m_cursorRow = index;
    update(rowRect(m_cursorRow));
}

bool VerseColumn::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip && m_numberKeys && !m_cellToolTip.isEmpty()) {
        auto *help = static_cast<QHelpEvent *>(event);
        int index = -1;
        if (hitAt(help->pos(), &index).part == BlockHit::Part::numberCell) {
            QToolTip::showText(help->globalPos(), m_cellToolTip, this);
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QWidget::event(event);
}

void VerseColumn::paintEvent(QPaintEvent *event)
{
    if (m_blocks.empty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRect exposed = event->rect();
    BlockColors colors = m_colors;
    colors.selection = palette().color(QPalette::Highlight);
    colors.selectedText = palette().color(QPalette::HighlightedText);
    int unsettled = -1;
    for (int i = std::max(0, blockAt(exposed.top())); i < blockCount(); ++i) {
        if (m_tops[i] > exposed.bottom() + 1)
            break;
        // A block that came into view before its slice (the view grew, say): it is laid out
        // now and the others move after this frame.
        if (layOutBlock(i) && unsettled < 0)
            unsettled = i;
        const auto range = selectionIn(i);
        m_blocks[i]->paint(&painter, QPointF(0, m_tops[i]), colors, m_backgrounds[i], range ? range->first : 0,
                           range ? range->second : 0);
    }
    if (m_cursorRow >= 0 && m_cursorRow < blockCount() && m_colors.cursor.isValid()) {
        constexpr double kCursorRadius = 6;
        drawFocusRing(&painter, QRectF(0, m_tops[m_cursorRow], width(), m_blocks[m_cursorRow]->height()),
                      kCursorRadius, m_colors.cursor);
    }
    if (m_pending > 0 && (!m_slices->isActive() || m_slices->interval() != 0))
        m_slices->start(0);
    if (unsettled >= 0) {
        QTimer::singleShot(0, this, [this, unsettled] {
            settle(unsettled);
            update();
        });
    }
}

void VerseColumn::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void VerseColumn::tap(QPointF at)
{
    int index = -1;
    const BlockHit hit = hitAt(at, &index);
    if (hit.part == BlockHit::Part::none || index < 0)
        return;
    const ChapterBlock *b = m_blocks[index].get();
    if (hit.part == BlockHit::Part::numberCell) {
        tapRow(index);
        return;
    }
    const VersePiece &piece = b->pieces()[hit.piece];
    if (piece.kind == PieceKind::text && m_onVerseTap)
        m_onVerseTap(b->verseIndex());
    else if (piece.kind == PieceKind::footnote && piece.footnote && m_onFootnoteTap)
        m_onFootnoteTap(*piece.footnote);
}

void VerseColumn::tapRow(int index)
{
    const ChapterBlock *b = block(index);
    if (b && b->isVerse() && m_onVerseTap)
        m_onVerseTap(b->verseIndex());
}

void VerseColumn::updateCursor(QPointF point)
{
    int index = -1;
    const BlockHit hit = hitAt(point, &index);
    bool tappable = hit.part == BlockHit::Part::numberCell;
    if (hit.part == BlockHit::Part::piece) {
        const PieceKind kind = m_blocks[index]->pieces()[hit.piece].kind;
        tappable = kind == PieceKind::text || kind == PieceKind::footnote;
    }
    const Qt::CursorShape shape = tappable ? Qt::PointingHandCursor : Qt::ArrowCursor;
    if (cursor().shape() != shape)
        setCursor(shape);
}

void VerseColumn::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    m_pressed = true;
    m_dragging = false;
    m_pressAt = event->position();
    clearSelection();
}

void VerseColumn::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed) {
        updateCursor(event->position());
        return;
    }
    if (!m_dragging &&
        (event->position() - m_pressAt).manhattanLength() < QApplication::startDragDistance())
        return;
    if (!m_dragging) {
        m_dragging = true;
        m_anchor = textPointAt(m_pressAt);
        m_head = m_anchor;
    }
    setSelection(m_anchor, textPointAt(event->position()));
}

void VerseColumn::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed) {
        event->ignore();
        return;
    }
    event->accept();
    m_pressed = false;
    if (m_dragging) {
        m_dragging = false;
        // Where the platform has a selection clipboard, the selection goes there too.
        QClipboard *clipboard = QGuiApplication::clipboard();
        if (hasSelection() && clipboard->supportsSelection())
            clipboard->setText(selectedText(), QClipboard::Selection);
        return;
    }
    // A tap: the press and the release land on the same part.
    int pressIndex = -1;
    int releaseIndex = -1;
    const BlockHit pressed = hitAt(m_pressAt, &pressIndex);
    const BlockHit released = hitAt(event->position(), &releaseIndex);
    if (pressIndex == releaseIndex && pressed.part == released.part && pressed.piece == released.piece)
        tap(m_pressAt);
}

void VerseColumn::contextMenuEvent(QContextMenuEvent *event)
{
    // The text widgets' own menu, in the toolkit's own words.
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction *copy = menu->addAction(QCoreApplication::translate("QWidgetTextControl", "&Copy"), this,
                                    &VerseColumn::copy);
    copy->setShortcut(QKeySequence::Copy);
    copy->setEnabled(hasSelection());
    menu->addSeparator();
    menu->addAction(QCoreApplication::translate("QWidgetTextControl", "Select All"), this, &VerseColumn::selectAll);
    menu->popup(event->globalPos());
}

void VerseColumn::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    if (!m_pressed)
        unsetCursor();
}

} // namespace ostrel
