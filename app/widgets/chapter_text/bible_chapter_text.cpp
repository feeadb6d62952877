/*
 * Renders a chapter's verses as a VerseColumn of blocks: each verse contributes its heading
 * blocks, then one text block. m_rowBlocks maps each verse index to its text block, and a verse's
 * headings sit just before that block. Theme and text-scale changes go to restyle, which only
 * recolours when shapes are unchanged and rebuilds otherwise. Highlight and bookmark state come
 * from callbacks and are refreshed per verse. A Place is a verse number plus a share of its span,
 * headings included. The focus verse, or else the start place, is scrolled to once, after the
 * column has laid out and the widget is visible.
 */
#include "app/widgets/chapter_text/bible_chapter_text.h"

#include "app/theme/focus_ring.h"
#include "app/theme/text_scale_scope.h"
#include "app/theme/theme_applier.h"
#include "app/widgets/chapter_text/chapter_block.h"
#include "app/widgets/chapter_text/verse_column.h"
#include "app/widgets/scroll_into_view.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

namespace ostrel {

namespace {

// The styles as far as they shape text: their colours set aside.
ChapterTextStyles withoutColors(ChapterTextStyles styles)
{
    // Zeroing every colour lets restyle compare only what shapes the text.
    for (TextStyle *style : {&styles.verseText, &styles.verseNumber, &styles.speaker, &styles.footnoteMarker,
                             &styles.referenceHeading, &styles.speakerHeading, &styles.sectionHeading})
        style->color = 0;
    styles.bookmarkColor = 0;
    return styles;
}

} // namespace

BibleChapterText::BibleChapterText(QList<Verse> verses, double fontSize, HighlightFor highlightFor,
                                   BookmarkedFor bookmarkedFor, OnVerseTap onVerseTap, OnFootnoteTap onFootnoteTap,
                                   bool interactive, std::optional<QString> focusVerse, bool wide, const QString &key,
                                   QWidget *parent)
    : QWidget(parent),
      m_verses(std::move(verses)),
      m_fontSize(fontSize),
      m_highlightFor(std::move(highlightFor)),
      m_bookmarkedFor(std::move(bookmarkedFor)),
      m_onVerseTap(std::move(onVerseTap)),
      m_onFootnoteTap(std::move(onFootnoteTap)),
      m_interactive(interactive),
      m_focusVerse(std::move(focusVerse)),
      m_wide(wide)
{
    setObjectName(key);
    setFocusPolicy(Qt::NoFocus);
    // Taps arrive as block-row verse indices, and are passed on as verse numbers; an index outside
    // the verses is ignored.
    m_column = new VerseColumn(
        [this](int index) {
            if (m_onVerseTap && index >= 0 && index < m_verses.size())
                m_onVerseTap(m_verses[index].number);
        },
        [this](const Footnote &footnote) {
            if (m_onFootnoteTap)
                m_onFootnoteTap(footnote);
        },
        this);
    if (m_interactive)
        m_column->setObjectName(QStringLiteral("bible-selection"));
    // The reader's base column holds the verse being read in place across a text-size step.
    m_column->setKeepsPlace(m_interactive);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_column);
    // The stretch takes the spare height below the column.
    layout->addStretch(1); // the text keeps to the top of a taller box

    // The styles and scale must exist before build uses them.
    m_styles = chapterTextStyles(m_fontSize, m_wide, themeOf(this));
    m_scale = textScaleOf(this);
    build();
    ThemeScope::depend(this, [this](const ThemeData &) { restyle(); });
    TextScaleScope::depend(this, [this](const TextScale &) { restyle(); });
    // Scrolling to a verse needs a laid-out width, so each layout retries the pending focus.
    connect(m_column, &VerseColumn::laidOut, this, &BibleChapterText::scheduleFocus);
}

BibleChapterText::~BibleChapterText() = default;

void BibleChapterText::build()
{
    std::vector<std::unique_ptr<ChapterBlock>> blocks;
    // Headings are extra blocks, and the reserve leaves room for eight.
    blocks.reserve(m_verses.size() + 8);
    // Every entry is overwritten by the loop below.
    m_rowBlocks.assign(m_verses.size(), -1);
    for (int i = 0; i < m_verses.size(); ++i)
        verseBlock(i, blocks);
    // Another size for the same verses: what shows is laid out now, the rest after the frame.
    if (m_column->blockCount() == int(blocks.size()))
        m_column->restyleBlocks(std::move(blocks));
    else
        m_column->setBlocks(std::move(blocks), m_interactive);
    // Colours are not part of the blocks, so each build reapplies them.
    applyColors();
}

void BibleChapterText::applyColors()
{
    for (int i = 0; i < m_verses.size(); ++i) {
        // A verse's headings stand right above its row, in order.
        const QList<VerseHeading> &headings = m_verses[i].headings;
        // A verse's headings take the rows just above its text row. For example, with a text row
        // of 7 and two headings, the headings are rows 5 and 6.
        for (int h = 0; h < headings.size(); ++h)
            m_column->setHeadingColor(m_rowBlocks[i] - int(headings.size()) + h,
                                      m_styles.heading(headings[h].type).qcolor());
    }
    m_column->setColors({m_styles.verseText.qcolor(), m_styles.verseNumber.qcolor(), m_styles.speaker.qcolor(),
                         m_styles.footnoteMarker.qcolor(), argbColor(m_styles.bookmarkColor), QColor(), QColor(),
                         focusRingColor(themeOf(this))});
    for (int i = 0; i < m_verses.size(); ++i)
        m_column->setBackground(m_rowBlocks[i], m_highlightFor ? m_highlightFor(m_verses[i].number) : std::nullopt);
}

void BibleChapterText::verseBlock(int index, std::vector<std::unique_ptr<ChapterBlock>> &blocks)
{
    const Verse &verse = m_verses[index];
    for (const VerseHeading &heading : verse.headings)
        blocks.push_back(headingSpan(heading));
    const bool bookmarked = m_bookmarkedFor && m_bookmarkedFor(verse.number);
    // The text block's index is the count of blocks pushed so far, including this verse's
    // headings.
    m_rowBlocks[index] = int(blocks.size());
    blocks.push_back(verseText(index, bookmarked));
}

std::unique_ptr<ChapterBlock> BibleChapterText::verseText(int index, bool bookmarked) const
{
    return ChapterBlock::verse(index, m_verses[index], m_styles, m_scale, bookmarked);
}

std::unique_ptr<ChapterBlock> BibleChapterText::headingSpan(const VerseHeading &heading) const
{
    return ChapterBlock::heading(heading, m_styles.heading(heading.type), m_scale);
}

void BibleChapterText::refresh()
{
    for (int i = 0; i < m_verses.size(); ++i)
        refreshAt(i);
}

void BibleChapterText::refreshVerse(const QString &number)
{
    for (int i = 0; i < m_verses.size(); ++i) {
        if (m_verses[i].number == number)
            refreshAt(i);
    }
}

void BibleChapterText::refreshAt(int index)
{
    const QString &number = m_verses[index].number;
    m_column->setBackground(m_rowBlocks[index], m_highlightFor ? m_highlightFor(number) : std::nullopt);
    const bool bookmarked = m_bookmarkedFor && m_bookmarkedFor(number);
    // The background is always refreshed, but the block is rebuilt only when its bookmark state
    // flips.
    if (bookmarked != m_column->block(m_rowBlocks[index])->bookmarked())
        m_column->replaceBlock(m_rowBlocks[index], verseText(index, bookmarked));
}

void BibleChapterText::setOperations(HighlightFor highlightFor, BookmarkedFor bookmarkedFor)
{
    m_highlightFor = std::move(highlightFor);
    m_bookmarkedFor = std::move(bookmarkedFor);
    refresh();
}

void BibleChapterText::setFontSize(double fontSize, bool wide)
{
    // An unchanged size and width skip the rebuild.
    if (fontSize == m_fontSize && wide == m_wide)
        return;
    m_fontSize = fontSize;
    m_wide = wide;
    m_styles = chapterTextStyles(m_fontSize, m_wide, themeOf(this));
    build();
}

void BibleChapterText::setCursorVerse(const std::optional<QString> &number)
{
    m_cursorVerse = number;
    int row = -1;
    // The last verse with a matching number wins; no match, or no number, gives row -1.
    for (int i = 0; number && i < m_verses.size(); ++i) {
        if (m_verses[i].number == *number)
            row = m_rowBlocks[i];
    }
    m_column->setCursorRow(row);
}

QRect BibleChapterText::verseRowRect(const QString &number) const
{
    // Searches from the end, so the last verse with that number is used.
    for (int i = int(m_verses.size()) - 1; i >= 0; --i) {
        if (m_verses[i].number != number)
            continue;
        const int row = m_rowBlocks[i];
        // The block must be laid out before its height is read.
        m_column->ensureBlock(row);
        const QRect rect(0, int(m_column->blockTop(row)), m_column->width(),
                         int(std::ceil(m_column->block(row)->height())));
        // The rectangle is in this widget's coordinates, offset by where the column sits.
        return rect.translated(m_column->pos());
    }
    return {};
}

std::optional<QString> BibleChapterText::firstVerseBelow(int y) const
{
    // The y is given in this widget's coordinates.
    const int columnY = y - m_column->y();
    for (int i = 0; i < m_verses.size(); ++i) {
        const int row = m_rowBlocks[i];
        // Only the text block's bottom counts; headings are not part of the verse here.
        if (m_column->blockTop(row) + m_column->block(row)->height() > columnY)
            return m_verses[i].number;
    }
    return std::nullopt;
}

void BibleChapterText::restyle()
{
    const ChapterTextStyles styles = chapterTextStyles(m_fontSize, m_wide, themeOf(this));
    const double scale = textScaleOf(this);
    if (scale == m_scale && styles == m_styles)
        return;
    // A theme change that alters only colours keeps the laid-out text.
    const bool sameShapes = scale == m_scale && withoutColors(styles) == withoutColors(m_styles);
    m_styles = styles;
    m_scale = scale;
    if (sameShapes)
        applyColors(); // another theme: the shaped and laid-out text stays
    else
        build();
}

void BibleChapterText::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A click gives the focus to the nearest ancestor that takes it on a click, and scroll
    // areas do by default: a click on the text would take the reader's arrow keys. The areas
    // around keep the focus by Tab only.
    for (QWidget *ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        auto *area = qobject_cast<QAbstractScrollArea *>(ancestor);
        if (area && (area->focusPolicy() & Qt::ClickFocus))
            area->setFocusPolicy(Qt::FocusPolicy(area->focusPolicy() & ~Qt::ClickFocus));
    }
    // Being shown is one of the conditions the pending focus waits for.
    scheduleFocus();
}

std::optional<BibleChapterText::Place> BibleChapterText::placeAt(int y) const
{
    const double columnY = y - m_column->y();
    for (int i = 0; i < m_verses.size(); ++i) {
        const int row = m_rowBlocks[i];
        // The span starts at the verse's first heading.
        const double top = m_column->blockTop(firstBlockOf(i));
        const double bottom = m_column->blockTop(row) + m_column->block(row)->height();
        // Verses ending above y are skipped. A y in a gap before the next verse's span gives no
        // place. Worked example: with top 100, bottom 300 and y 150, the share is 0.25.
        if (bottom <= columnY)
            continue;
        if (columnY < top)
            return std::nullopt;
        return Place{m_verses[i].number, bottom > top ? (columnY - top) / (bottom - top) : 0};
    }
    return std::nullopt;
}

int BibleChapterText::firstBlockOf(int verseIndex) const
{
    return m_rowBlocks[verseIndex] - int(m_verses[verseIndex].headings.size());
}

bool BibleChapterText::showPlace(const Place &place)
{
    int index = -1;
    // The first verse with the number is used.
    for (int i = 0; i < m_verses.size() && index < 0; ++i) {
        if (m_verses[i].number == place.verse)
            index = i;
    }
    if (index < 0)
        return false;
    // The scroll range follows the column's height first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const int first = firstBlockOf(index);
    const int row = m_rowBlocks[index];
    // Every block in the span, headings included, is laid out so that the measured top and bottom
    // are real.
    for (int block = first; block <= row; ++block)
        m_column->ensureBlock(block);
    const double top = m_column->blockTop(first);
    const double bottom = m_column->blockTop(row) + m_column->block(row)->height();
    // Worked example: with top 100, bottom 300 and share 0.25, the target y is 150.
    const int y = int(std::lround(top + place.share * (bottom - top)));
    // Down and up only: a row of columns scrolled sideways stays as it is.
    for (QWidget *ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        auto *area = qobject_cast<QAbstractScrollArea *>(ancestor);
        // Uses the nearest ancestor scroll area whose viewport holds the column.
        if (!area || !area->viewport()->isAncestorOf(m_column))
            continue;
        QScrollBar *bar = area->verticalScrollBar();
        // Adding the target's current y in the viewport brings that point to the top edge.
        bar->setValue(bar->value() + m_column->mapTo(area->viewport(), QPoint(0, y)).y());
        break;
    }
    return true;
}

void BibleChapterText::setStartPlace(Place place, double offset)
{
    m_startPlace = std::move(place);
    m_startOffset = offset;
    scheduleFocus();
}

void BibleChapterText::scheduleFocus()
{
    // This runs once: it needs a target, visibility and a laid-out width, and m_focusTried then
    // blocks further calls.
    if (m_focusTried || (!m_focusVerse && !m_startPlace) || !isVisible() || m_column->laidOutWidth() <= 0)
        return;
    m_focusTried = true;
    // After this frame's layout has settled in the scroll areas around.
    QTimer::singleShot(0, this, &BibleChapterText::focusVerseNow);
}

void BibleChapterText::focusVerseNow()
{
    // A focus verse takes precedence; without one, the start place is used.
    if (!m_focusVerse) {
        showStartPlace();
        return;
    }
    if (m_focused || !isVisible())
        return;
    int index = -1;
    for (int i = 0; i < m_verses.size(); ++i) {
        if (m_verses[i].number == *m_focusVerse) {
            index = i;
            break;
        }
    }
    // No verse has the number: nothing scrolls, and nothing tries again.
    if (index < 0)
        return;
    // Let the layouts around learn the column's height, so that the scroll range is whole.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    m_column->ensureLaidOut();
    // The flag is set before scrolling, so the focus is applied only once.
    m_focused = true;
    scrollIntoView(m_column, m_column->verseTextRect(m_rowBlocks[index]), kFocusAlignment);
}

void BibleChapterText::showStartPlace()
{
    if (!m_startPlace || !isVisible())
        return;
    // The place is taken and cleared, so it is shown once.
    const Place place = *std::exchange(m_startPlace, std::nullopt);
    m_column->ensureLaidOut();
    // The offset is used only when the verse was not found and the offset is positive.
    if (showPlace(place) || m_startOffset <= 0)
        return;
    // No verse has that number (another translation's numbering): the offset it was read at.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    for (QWidget *ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        auto *area = qobject_cast<QAbstractScrollArea *>(ancestor);
        if (area && area->viewport()->isAncestorOf(m_column)) {
            // The saved pixel offset goes straight onto the nearest enclosing scroll bar.
            area->verticalScrollBar()->setValue(int(std::lround(m_startOffset)));
            return;
        }
    }
}

} // namespace ostrel
