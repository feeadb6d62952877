// The reader's verse selection and the actions on it: copy, bookmark, colour, add to note.
// Profile changes are started without waiting; the service saves, then notifies, and the
// columns follow in place.

#include "app/screens/reader/reader_screen.h"

#include "app/core/async.h"
#include "app/l10n/app_copy_scope.h"
#include "app/models/verse_block.h"
#include "app/screens/reader/chapter_columns.h"
#include "app/screens/reader/highlight_color_sheet.h"
#include "app/screens/reader/verse_action_bar.h"
#include "app/services/profiles/profile_service.h"
#include "app/theme/theme_applier.h"
#include "app/widget_tree/alive.h"
#include "app/widgets/kit/overlay_host.h"
#include "app/widgets/reading/note_companion.h"
#include "app/widgets/reading/note_for_passage.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>

namespace ostrel {

namespace {

// The tint of a selected verse: the light theme's primary at 15 %; on the dark theme its own
// primary, a little stronger, since the light one vanishes on navy.
constexpr qint64 kSelectionTint = 0x26062E62;
// On the dark theme the selection uses the theme's primary at this alpha.
constexpr double kDarkSelectionOpacity = 0.22;

QColor selectionTint(const ThemeData &theme)
{
    // The light theme uses the fixed ARGB tint; every other brightness goes through the dark
    // branch.
    if (theme.brightness == Brightness::light)
        return argbColor(kSelectionTint);
    QColor tint = argbColor(theme.colors.primary);
    tint.setAlphaF(kDarkSelectionOpacity);
    return tint;
}

} // namespace

VerseReference ReaderScreen::referenceOf(const QString &number) const
{
    return VerseReference{m_bookId, m_chapterNumber, number};
}

QString ReaderScreen::bookName() const
{
    return m_book ? m_book->shortName : m_bookId;
}

// Numbers are kept in the order they were tapped, and only the tapped verse is repainted.
void ReaderScreen::toggleVerse(const QString &number)
{
    if (m_selected.contains(number))
        m_selected.removeAll(number);
    else
        m_selected.append(number);
    selectionChanged({number});
}

void ReaderScreen::clearSelection()
{
    // The old list is copied before clearing so exactly the verses that were selected get
    // repainted.
    const QStringList was = m_selected;
    m_selected.clear();
    selectionChanged(was);
}

void ReaderScreen::selectionChanged(const QStringList &numbers)
{
    // The action bar is updated on every change. The bottom bars and body layout are only redone
    // when the selection goes from empty to non-empty or back.
    const bool selecting = !m_selected.isEmpty();
    for (const QString &number : numbers)
        m_columns->refreshVerse(number);
    m_actionBar->setState(int(m_selected.size()), allSelectedBookmarked());
    if (selecting != m_selecting) {
        m_selecting = selecting;
        updateBottomBars();
        layOutBody();
    }
}

std::optional<QColor> ReaderScreen::highlight(const QString &number) const
{
    const ThemeData &theme = themeOf(this);
    // A selected verse shows the selection tint even over its own underline colour.
    if (m_selected.contains(number))
        return selectionTint(theme);
    if (!m_profiles)
        return std::nullopt;
    if (const std::optional<Underline> underline = m_profiles->getUnderline(referenceOf(number)))
        return argbColor(AppTheme::getHighlightColor(highlightColorName(underline->color), theme.brightness));
    return std::nullopt;
}

bool ReaderScreen::verseBookmarked(const QString &number) const
{
    return m_profiles && m_profiles->isBookmarked(referenceOf(number));
}

bool ReaderScreen::allSelectedBookmarked() const
{
    // An empty selection counts as not bookmarked. With three verses selected and two bookmarked
    // the answer is false, so the bookmark action adds.
    if (m_selected.isEmpty())
        return false;
    for (const QString &number : m_selected) {
        if (!verseBookmarked(number))
            return false;
    }
    return true;
}

void ReaderScreen::showMessage(const QString &text)
{
    OverlayHost::of(this)->showSnackBar(text);
}

void ReaderScreen::copySelectedVerses()
{
    if (m_selected.isEmpty() || !m_chapter)
        return;
    QList<VerseLine> lines;
    // Lines follow the tapping order, not the chapter order. A number missing from the chapter
    // gives an empty text.
    for (const QString &number : std::as_const(m_selected)) {
        QString text;
        for (const Verse &verse : m_chapter->verses) {
            if (verse.number == number)
                text = verse.plainText(); // the last verse with the number
        }
        lines.append({number, text});
    }
    const QString block = copyVerseBlock(bookName(), m_chapterNumber, lines);
    QGuiApplication::clipboard()->setText(block);
    // The message names the block's last line, the text after its final newline.
    showMessage(AppCopyScope::of(this).copiedReference(block.section(QLatin1Char('\n'), -1)));
    clearSelection();
}

void ReaderScreen::bookmarkSelectedVerses()
{
    if (m_selected.isEmpty() || !m_profiles)
        return;
    // Bookmarks are removed only when every selected verse has one. Otherwise verses without one
    // get one and existing bookmarks stay.
    const bool remove = allSelectedBookmarked();
    int removed = 0;
    for (const QString &number : std::as_const(m_selected)) {
        const VerseReference reference = referenceOf(number);
        if (remove) {
            // Every bookmark of the verse: two devices that marked it leave two.
            for (const Bookmark &bookmark : m_profiles->bookmarksOf(reference)) {
                fireAndForget(m_profiles->removeBookmark(bookmark.id), QStringLiteral("Bookmark not removed: "));
                // removed counts bookmarks, not verses, while the added message counts the
                // selected verses.
                ++removed;
            }
        } else if (!m_profiles->getBookmark(reference)) {
            fireAndForget(m_profiles->addBookmark(reference), QStringLiteral("Bookmark not saved: "));
        }
    }
    const AppCopy copy = AppCopyScope::of(this);
    showMessage(remove ? copy.bookmarksRemoved(removed) : copy.bookmarked(int(m_selected.size())));
    clearSelection();
}

QCoro::Task<> ReaderScreen::showUnderlineColorPicker()
{
    const Alive alive(this);
    OverlayHost *host = OverlayHost::of(this);
    SheetOptions options;
    options.objectName = QStringLiteral("verse-color-overlay");
    options.cornerRadius = 20;
    auto sheet = host->showSheet<HighlightChoice>(new HighlightColorSheet(this), options);
    const std::optional<HighlightChoice> choice = co_await sheet;
    // The screen may have gone while the sheet was open, hence the alive check after the await.
    if (!alive || !choice)
        co_return; // closed without a choice: nothing changes, the selection stays
    // A choice without a colour means removing the underlines.
    if (choice->color)
        applyUnderline(*choice->color);
    else
        removeUnderlines();
}

void ReaderScreen::applyUnderline(HighlightColor color)
{
    if (m_selected.isEmpty())
        return;
    if (m_profiles) {
        for (const QString &number : std::as_const(m_selected))
            fireAndForget(m_profiles->addUnderline(referenceOf(number), color), QStringLiteral("Colour not saved: "));
    }
    showMessage(AppCopyScope::of(this).colored(int(m_selected.size())));
    clearSelection();
}

void ReaderScreen::removeUnderlines()
{
    if (m_profiles) {
        for (const QString &number : std::as_const(m_selected))
            fireAndForget(m_profiles->removeUnderline(referenceOf(number)), QStringLiteral("Colour not removed: "));
    }
    clearSelection();
}

void ReaderScreen::addSelectedToNote()
{
    if (!m_chapter || m_selected.isEmpty())
        return;
    // The reference is the lowest verse by verseSortKey; a stable sort keeps the tapping order
    // among equal keys.
    QStringList sorted = m_selected;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const QString &a, const QString &b) { return verseSortKey(a) < verseSortKey(b); });
    const VerseReference reference = referenceOf(sorted.first());
    QList<VerseLine> lines;
    for (const Verse &verse : m_chapter->verses) {
        if (m_selected.contains(verse.number))
            lines.append({verse.number, verse.plainText()});
    }
    const QString block = copyVerseBlock(bookName(), m_chapterNumber, lines);
    // The selection is cleared before the workspace may be built, so the block and reference are
    // taken from it first.
    clearSelection();
    if (!m_noteOpen) {
        // The chapter's latest note, or a new one.
        m_note = m_profiles ? noteForPassage(*m_profiles, m_bookId, m_chapterNumber) : std::nullopt;
        m_noteOpen = true;
        showWorkspace();
    }
    // After the frame in which the pane first shows.
    const QPointer<ReaderScreen> self(this);
    // A zero-delay timer runs after control returns to the event loop. The guard skips the
    // insertion if the screen or pane is gone by then.
    QTimer::singleShot(0, this, [self, block, reference] {
        if (!self || !self->m_notePane)
            return;
        self->m_notePane->insertBlock(block, reference);
        self->showMessage(AppCopyScope::of(self).versesInserted());
    });
}

} // namespace ostrel
