/*
 * Holds one chapter's text in a scroll area as a row of translation columns: the first column is
 * the base, whose text takes taps, focus and the verse cursor, while the others only show and
 * highlight. `setColumns` rebuilds the whole row, `refocus` swaps only the base text, and `clear`
 * retires the old widgets. Scroll queries such as `firstVisibleVerse` and `placeAtTop` convert the
 * scroll position into the base text's own coordinates. The row's margins are recomputed from the
 * number of columns, the width and whether the action bar floats over the list.
 */
#include "app/screens/reader/chapter_columns.h"

#include "app/l10n/app_copy_scope.h"
#include "app/models/translation_catalog.h"
#include "app/screens/reader/reader_layout.h"
#include "app/theme/app_theme.h"
#include "app/theme/scroll_anchor.h"
#include "app/theme/theme_roles.h"
#include "app/widget_tree/retire.h"
#include "app/widgets/chapter_text/verse_column.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

namespace ostrel {

namespace {

// Horizontal padding on each side of every column.
constexpr int kColumnPadding = 4;
// Room kept above and below the verse cursor when it is scrolled into view.
constexpr int kCursorMargin = 24;
// Space above the missing-translation message.
constexpr int kMissingGap = 12;

// One translation's column: its label when several are open, then its text or the message
// that the text is missing.
class TranslationColumn : public QWidget {
public:
    // An empty header means no label, which is what `setColumns` passes when only one column is
    // open.
    TranslationColumn(const QString &id, const QString &header, QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("parallel-column-") + id);
        m_layout = new QVBoxLayout(this);
        m_layout->setContentsMargins(kColumnPadding, 0, kColumnPadding, 0);
        m_layout->setSpacing(0);
        if (!header.isEmpty()) {
            auto *label = new QLabel(header, this);
            label->setObjectName(QStringLiteral("parallel-column-label"));
            label->setContentsMargins(0, 4, 0, 4);
            followTextStyle(
                label,
                [](const ThemeData &theme) {
                    return theme.text.labelLarge.copyWith(12, 600, theme.colors.onSurfaceVariant);
                });
            m_layout->addWidget(label);
        }
    }

    void setText(QWidget *text)
    {
        // The stretch after the text keeps it at the top of a taller column.
        m_layout->addWidget(text);
        m_layout->addStretch(1);
    }

    void setMissing()
    {
        auto *missing = new QLabel(this);
        missing->setObjectName(QStringLiteral("translation-missing"));
        missing->setWordWrap(true);
        missing->setContentsMargins(0, kMissingGap, 0, 0);
        followTextStyle(
            missing,
            [](const ThemeData &theme) { return theme.text.bodyMedium.copyWith({}, {}, theme.colors.onSurfaceVariant); });
        missing->setText(AppCopyScope::of(this).translationMissing());
        // The message follows later copy changes as well as the current one.
        AppCopyScope::depend(missing, [missing](const AppCopy &copy) { missing->setText(copy.translationMissing()); });
        m_layout->addWidget(missing);
        m_layout->addStretch(1);
    }

private:
    QVBoxLayout *m_layout;
};

// focusKey(3, 2) gives "focus-3-2", so a new focus sequence gives a new key for the same chapter.
QString focusKey(int chapter, int seq)
{
    return QStringLiteral("focus-%1-%2").arg(chapter).arg(seq);
}

} // namespace

ChapterColumns::ChapterColumns(Operations operations, QWidget *parent)
    : QScrollArea(parent), m_operations(std::move(operations))
{
    setObjectName(QStringLiteral("reader-chapter-list"));
    ScrollAnchor::keepsItsOwnPlace(this); // the base column holds the verse being read
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    // The scroll area itself never takes focus.
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("reader-chapter-content"));
    m_row = new QHBoxLayout(m_content);
    m_row->setSpacing(0);
    setWidget(m_content);
    m_content->setAutoFillBackground(false); // setWidget turns it on: the reader's surface shows through
    updateMargins();
    // Scrolls while there are no columns are not reported.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (!m_columns.isEmpty())
            emit scrolled(value);
    });
}

BibleChapterText *ChapterColumns::makeText(const Column &column, bool base)
{
    const double size = m_wide ? kWideReaderFontSize : kReaderFontSize;
    BibleChapterText *text = nullptr;
    // Parallel columns get no tap handlers and no focus verse; only the base text responds to
    // taps.
    if (!base) {
        text = new BibleChapterText(column.chapter->verses, size, m_operations.highlightFor, m_operations.bookmarkedFor,
                                    {}, {}, false, std::nullopt, m_wide);
    } else {
        text = new BibleChapterText(column.chapter->verses, size, m_operations.highlightFor,
                                    m_operations.bookmarkedFor, m_operations.onVerseTap, m_operations.onFootnoteTap,
                                    true, m_focusVerse, m_wide, focusKey(m_chapterNumber, m_focusSeq));
        // A rebuilt base text picks up the current cursor and tooltip, so they survive `refocus`
        // and `setColumns`.
        text->setCursorVerse(m_cursorVerse);
        text->column()->setNumberCellToolTip(m_numberCellToolTip);
    }
    // A selection starting in any column is reported, base or parallel.
    connect(text->column(), &VerseColumn::textSelectionStarted, this, &ChapterColumns::textSelectionStarted);
    return text;
}

void ChapterColumns::setCursorVerse(const std::optional<QString> &number)
{
    // Stored even without a base text, so the next one built picks it up.
    m_cursorVerse = number;
    if (!m_baseText)
        return;
    m_baseText->setCursorVerse(number);
    if (!number)
        return;
    const QRect row = m_baseText->verseRowRect(*number);
    // An empty rectangle means the verse has no row, and nothing scrolls.
    if (row.isEmpty())
        return;
    // In view, with a little of the verses around, clear of the bars floating over the list.
    const QPoint top = m_baseText->mapTo(m_content, row.topLeft());
    // The bottom margin is the room kept for the bars; it is removed from the height treated as
    // visible.
    const int below = m_row->contentsMargins().bottom();
    const int visibleHeight = viewport()->height() - below;
    const int value = verticalScrollBar()->value();
    // With value 500 and 400 visible, a row at 480 scrolls to 456; a row at 900 that is 30 high
    // ends at 930, beyond 876, so the value becomes 930 − 400 + 24 = 554. A row already clear of
    // both edges does not scroll.
    if (top.y() < value + kCursorMargin)
        verticalScrollBar()->setValue(top.y() - kCursorMargin);
    else if (top.y() + row.height() > value + visibleHeight - kCursorMargin)
        verticalScrollBar()->setValue(top.y() + row.height() - visibleHeight + kCursorMargin);
}

std::optional<QString> ChapterColumns::firstVisibleVerse() const
{
    if (!m_baseText)
        return std::nullopt;
    // Turns the scroll position into a height within the base text by subtracting where that text
    // sits in the content.
    const int top = verticalScrollBar()->value() - m_baseText->mapTo(m_content, QPoint()).y();
    // Looks half the cursor margin (12) below the top edge, so a verse barely cut off there is
    // passed over.
    return m_baseText->firstVerseBelow(top + kCursorMargin / 2);
}

std::optional<BibleChapterText::Place> ChapterColumns::placeAtTop() const
{
    if (!m_baseText)
        return std::nullopt;
    // The same conversion as `firstVisibleVerse`, without the look-ahead.
    return m_baseText->placeAt(verticalScrollBar()->value() - m_baseText->mapTo(m_content, QPoint()).y());
}

void ChapterColumns::showPlace(const BibleChapterText::Place &place)
{
    // Without a base text there is nowhere to show the place, and nothing happens.
    if (m_baseText)
        m_baseText->showPlace(place);
}

void ChapterColumns::clearTextSelections()
{
    for (BibleChapterText *text : texts())
        text->column()->clearSelection();
}

void ChapterColumns::setNumberCellToolTip(const QString &text)
{
    m_numberCellToolTip = text;
    if (m_baseText)
        m_baseText->column()->setNumberCellToolTip(text);
}

void ChapterColumns::setColumns(QList<Column> columns, int chapterNumber, std::optional<QString> focusVerse,
                                int focusSeq, bool wide)
{
    // The old columns go first, so none of their taps or scrolls mix with the new chapter.
    clear();
    m_columns = std::move(columns);
    m_chapterNumber = chapterNumber;
    m_focusVerse = std::move(focusVerse);
    m_focusSeq = focusSeq;
    m_wide = wide;
    // Two or more columns get labels; three or more get a fixed width each and scroll sideways.
    const bool headers = m_columns.size() > 1;
    const bool sideways = m_columns.size() >= 3;
    for (int i = 0; i < m_columns.size(); ++i) {
        const Column &column = m_columns[i];
        // A column with no label of its own falls back to the chip label of its id.
        const QString label = column.label.isEmpty() ? chipLabel(column.id) : column.label;
        auto *widget = new TranslationColumn(column.id, headers ? label : QString(), m_content);
        // A missing chapter shows the message instead; if that happens to the first column there
        // is no base text at all, even when a later column has one.
        if (column.chapter) {
            BibleChapterText *text = makeText(column, i == 0);
            widget->setText(text);
            if (i == 0)
                m_baseText = text;
        } else {
            widget->setMissing();
        }
        if (sideways)
            widget->setFixedWidth(int(kParallelColumnWidth));
        else // one or two columns share the width equally, whatever their texts ask for
            widget->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // Two columns get stretch 1 each and share the width; fixed-width columns get none.
        m_row->addWidget(widget, sideways ? 0 : 1);
        m_columnWidgets.append(widget);
    }
    // The trailing stretch keeps fixed-width columns packed to the left.
    if (sideways)
        m_row->addStretch(1);
    updateMargins();
    // A new set of columns always starts at the top left.
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
}

void ChapterColumns::refocus(std::optional<QString> focusVerse, int focusSeq)
{
    // Stored even when nothing can be rebuilt, so the next `setColumns` or `makeText` uses them.
    m_focusVerse = std::move(focusVerse);
    m_focusSeq = focusSeq;
    if (m_columns.isEmpty() || !m_columns.first().chapter || !m_baseText)
        return;
    // Every entry of `m_columnWidgets` is built as a `TranslationColumn` by `setColumns`, so the
    // cast holds.
    auto *column = static_cast<TranslationColumn *>(m_columnWidgets.first());
    BibleChapterText *old = m_baseText;
    BibleChapterText *text = makeText(m_columns.first(), true);
    // The new text takes the old one's slot, between the label and the stretch.
    delete column->layout()->replaceWidget(old, text); // the old text's layout item is ours
    retireWidget(old);
    m_baseText = text;
    // A widget added to a parent that is already shown stays hidden until shown.
    text->show();
}

void ChapterColumns::clear()
{
    // The base pointer is dropped before the widgets are retired, so nothing reaches a retired
    // text through it.
    m_baseText = nullptr;
    m_columns.clear();
    // The old texts leave at once, so their taps no longer reach the reader; they are deleted
    // once the event loop is back (a tap of theirs may be what moved the reader on).
    for (QWidget *widget : std::as_const(m_columnWidgets))
        retireWidget(widget);
    m_columnWidgets.clear();
    // Removes every remaining layout item, including the stretch; the widgets were already retired
    // above.
    while (QLayoutItem *item = m_row->takeAt(0))
        delete item;
}

QList<BibleChapterText *> ChapterColumns::texts() const
{
    // Searches below the content widget at any depth, so base and parallel texts are found alike.
    return m_content->findChildren<BibleChapterText *>();
}

void ChapterColumns::refresh()
{
    for (BibleChapterText *text : texts())
        text->refresh();
}

void ChapterColumns::refreshVerse(const QString &number)
{
    for (BibleChapterText *text : texts())
        text->refreshVerse(number);
}

void ChapterColumns::setWide(bool wide)
{
    // A real change resizes every text in place rather than rebuilding the columns.
    if (wide == m_wide)
        return;
    m_wide = wide;
    for (BibleChapterText *text : texts())
        text->setFontSize(wide ? kWideReaderFontSize : kReaderFontSize, wide);
}

void ChapterColumns::setBarFloats(bool floats, int actionBarHeight)
{
    // Unchanged values leave the margins alone.
    if (floats == m_barFloats && actionBarHeight == m_actionBarHeight)
        return;
    m_barFloats = floats;
    m_actionBarHeight = actionBarHeight;
    updateMargins();
}

void ChapterColumns::scrollToTop()
{
    verticalScrollBar()->setValue(0);
}

void ChapterColumns::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    // A new width can change the side padding.
    updateMargins();
}

void ChapterColumns::updateMargins()
{
    // The list's own width, so that a scroll bar coming or going does not move the text.
    const int side = int(readerSidePadding(std::max<int>(1, int(m_columns.size())), width()));
    const QMargins margins(side, int(kListTopMargin), side, int(chapterListBottomMargin(m_barFloats, m_actionBarHeight)));
    // Set only on a difference, so an unchanged margin starts no new layout pass.
    if (m_row->contentsMargins() != margins)
        m_row->setContentsMargins(margins);
}

} // namespace ostrel
