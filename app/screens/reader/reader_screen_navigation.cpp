// The reader's moves between chapters and books, its keys, the note pane, the menu and the
// footnote sheet.

#include "app/screens/reader/reader_screen.h"

#include "app/core/async.h"
#include "app/l10n/app_copy_scope.h"
#include "app/models/verse_block.h"
#include "app/screens/reader/chapter_columns.h"
#include "app/screens/reader/footnote_sheet.h"
#include "app/screens/reader/reader_keys.h"
#include "app/services/bible/bible_service.h"
#include "app/services/profiles/profile_service.h"
#include "app/widgets/kit/overlay_host.h"
#include "app/widgets/kit/page_stack.h"
#include "app/widgets/passage/reader_passage_sheet.h"
#include "app/widgets/reading/note_companion.h"
#include "app/widgets/reading/note_for_passage.h"
#include "app/widgets/reading/reading_workspace.h"

#include <QClipboard>
#include <QGuiApplication>

namespace ostrel {

// Nothing is scrolled while the columns hold no column yet, as before the first chapter is laid
// out.
void ReaderScreen::scrollToTop()
{
    if (m_columns->columnCount() > 0)
        m_columns->scrollToTop();
}

// Chapter numbers below 1 are refused. The upper bound only applies when the book is known with a
// chapter count above 0: in a 50-chapter book, 51 returns at once and 50 goes on. A count of 0
// lets any number from 1 through.
void ReaderScreen::goToChapter(int number)
{
    if (number < 1)
        return;
    if (m_book && m_book->chapterCount > 0 && number > m_book->chapterCount)
        return;
    scrollToTop();
    m_chapterNumber = number;
    // The selected verse numbers belong to the old chapter, so they are dropped here and their
    // verses repainted.
    clearSelection();
    // The focus verse stays: the next chapter scrolls to the same verse number.
    updatePassage();
    updateMoves();
    if (m_sidePanel)
        m_sidePanel->setPassage(m_bookId, m_chapterNumber);
    // The load starts last, after the chapter number, passage and side panel already show the new
    // chapter.
    startLoad();
}

// The bounds come from goToChapter: from chapter 1 a direction of -1 asks for chapter 0 and
// nothing happens.
void ReaderScreen::moveByKey(int direction)
{
    goToChapter(m_chapterNumber + direction);
}

void ReaderScreen::selectPassage(const BookMeta &book, int chapter)
{
    // Choosing the passage already shown does nothing, so there is no reload and the selection
    // stays.
    if (book.id == m_bookId && chapter == m_chapterNumber)
        return;
    // Only a different book with the note open replaces the reader. The same book, or any book
    // with the note closed, moves inside this screen below.
    if (book.id != m_bookId && m_noteOpen) {
        // Another book with the note open: a new reader, keeping the open translations, on the
        // new chapter's note or else the one being written.
        if (m_notePane)
            m_notePane->persist();
        ReaderInputs next = m_inputs;
        next.bookId = book.id;
        next.chapter = chapter;
        next.translations = m_openTranslations;
        next.focusVerse.reset();
        next.noteOpen = true;
        // The new chapter's own note comes first; only when there is none does the note now in the
        // pane follow into the new reader.
        next.note = m_profiles ? noteForPassage(*m_profiles, book.id, chapter) : std::nullopt;
        if (!next.note)
            next.note = m_notePane ? m_notePane->note() : std::nullopt;
        replaceWith(std::move(next));
        return;
    }
    scrollToTop();
    m_bookId = book.id;
    m_book = book;
    m_chapterNumber = chapter;
    // Unlike goToChapter, a passage chosen from the picker keeps no focus verse, so the new
    // chapter starts without a verse to scroll to.
    m_focusVerse.reset();
    clearSelection();
    updatePassage();
    updateMoves();
    if (m_sidePanel)
        m_sidePanel->setPassage(m_bookId, m_chapterNumber);
    // The focus stays with the reader's keys, not in the panel's search field.
    m_keys->setFocus(Qt::OtherFocusReason);
    startLoad();
}

void ReaderScreen::goToReference(const VerseReference &reference)
{
    // The same book stays in this reader. The Bible pane is forced visible so the verse can show
    // even if it was hidden beside the note.
    if (reference.bookId == m_bookId) {
        m_bibleVisible = true;
        if (m_workspace)
            m_workspace->setBibleVisible(true);
        m_focusVerse = reference.verse;
        // Raising the counter lets the same verse be asked for again, so a second tap on one link
        // scrolls once more.
        ++m_focusSeq;
        const bool refused = m_book && m_book->chapterCount > 0 && reference.chapter > m_book->chapterCount;
        // A valid other chapter is loaded, keeping the focus verse. A chapter past a known end or
        // below 1 refocuses the current chapter on that verse number instead. For example, chapter
        // 60 in a 50-chapter book scrolls to the verse in the chapter shown. While a load runs,
        // nothing is refocused here.
        if (reference.chapter != m_chapterNumber && reference.chapter >= 1 && !refused)
            goToChapter(reference.chapter);
        else if (!m_loading)
            m_columns->refocus(m_focusVerse, m_focusSeq); // the new counter alone scrolls again
        return;
    }
    // Another book: a new reader on the base translation alone, with the pane open on the same
    // note.
    if (m_notePane)
        m_notePane->persist();
    ReaderInputs next = m_inputs;
    next.bookId = reference.bookId;
    next.chapter = reference.chapter;
    next.translations.reset();
    next.focusVerse = reference.verse;
    next.noteOpen = true;
    // currentNote prefers the pane's note, so the new reader opens on what the pane holds now.
    next.note = currentNote();
    replaceWith(std::move(next));
}

// Without a PageStack above this screen nothing happens and the inputs are dropped.
void ReaderScreen::replaceWith(ReaderInputs inputs)
{
    PageStack *stack = PageStack::of(this);
    if (!stack)
        return;
    stack->replacePage(new ReaderScreen(std::move(inputs)));
}

void ReaderScreen::openPicker()
{
    // Nothing opens when the book is neither cached in m_book nor found in the index.
    if (!m_book && !bible().getBookById(m_bookId))
        return;
    // The wide layout has no sheet: it shows the book list in the side panel instead.
    if (m_wide) {
        m_bookListHidden = false;
        updateSidePanel();
        return;
    }
    // The sheet's callback may run after this screen is gone; the guarded pointer turns it into a
    // no-op then.
    const QPointer<ReaderScreen> self(this);
    ReaderPassageSheet::open(
        this, m_bookId, m_chapterNumber,
        [self](const BookMeta &book, int chapter) {
            if (self)
                self->selectPassage(book, chapter);
        },
        &bible());
}

void ReaderScreen::goHome()
{
    PageStack *stack = PageStack::of(this);
    // On the first page there is nothing to pop, so going home does nothing.
    if (stack && stack->canPop())
        stack->popUntil(stack->firstPage());
}

void ReaderScreen::goBack()
{
    if (PageStack *stack = PageStack::of(this))
        stack->maybePop();
}

void ReaderScreen::updateCanGoBack()
{
    PageStack *stack = PageStack::of(this);
    // Back shows only when a page lies below and this screen is the one on top.
    m_appBar->setCanGoBack(stack && stack->canPop() && stack->top() == this);
}

std::optional<Note> ReaderScreen::currentNote() const
{
    // Falls back to m_note when there is no pane or the pane holds no note.
    if (m_notePane && m_notePane->note())
        return m_notePane->note();
    return m_note;
}

// Acts as a toggle: a second call closes the pane. Each opening looks up the chapter's note again.
void ReaderScreen::openNote()
{
    if (m_noteOpen) {
        closeNote();
        return;
    }
    m_note = m_profiles ? noteForPassage(*m_profiles, m_bookId, m_chapterNumber) : std::nullopt;
    m_noteOpen = true;
    m_bibleVisible = true;
    showWorkspace();
}

void ReaderScreen::showWorkspace()
{
    const AppCopy copy = AppCopyScope::of(this);
    // Note links call goToReference, so a link can move this reader or replace it.
    auto *pane = new NoteCompanion({m_profiles, {}, m_note,
                                    [this](const VerseReference &reference) { goToReference(reference); }, &bible()});
    m_notePane = pane;
    // The Bible pane moves into the workspace beside the note, and the workspace becomes the
    // body's content.
    m_workspace = new ReadingWorkspace(
        m_biblePane, pane, m_bibleVisible, {copy.hideBible(), copy.showBible(), copy.closeNote(), copy.notes()},
        {[this] {
             m_bibleVisible = !m_bibleVisible;
             m_workspace->setBibleVisible(m_bibleVisible);
         },
         [this] { closeNote(); }},
        m_body);
    // The workspace labels are set again whenever the app's copy changes.
    AppCopyScope::depend(m_workspace, [workspace = m_workspace.data()](const AppCopy &copy) {
        workspace->setLabels({copy.hideBible(), copy.showBible(), copy.closeNote(), copy.notes()});
    });
    m_content = m_workspace;
    m_workspace->show();
    // Runs only after m_notePane is set, since updateNotePassage returns early without a pane.
    updateNotePassage();
    m_appBar->setNoteOpen(true);
    updateSidePanel();
    updateChrome();
}

void ReaderScreen::closeNote()
{
    // Closing a closed pane does nothing.
    if (!m_noteOpen)
        return;
    if (m_notePane) {
        m_notePane->persist();
        // The pane's note is kept in m_note so currentNote still has it after the pane is deleted.
        if (m_notePane->note())
            m_note = m_notePane->note();
    }
    m_noteOpen = false;
    m_bibleVisible = true;
    // The Bible pane comes back out of the workspace before it goes.
    m_biblePane->setParent(m_body);
    m_biblePane->show();
    m_content = m_biblePane;
    delete m_workspace;
    // The focus may have been in the note: it comes back to the reader's keys.
    m_keys->setFocus(Qt::OtherFocusReason);
    m_appBar->setNoteOpen(false);
    updateSidePanel();
    updateChrome();
}

void ReaderScreen::updateNotePassage()
{
    if (!m_notePane)
        return;
    const AppCopy copy = AppCopyScope::of(this);
    const QString title =
        m_book ? copy.chapterTitle(m_book->shortName, m_chapterNumber) : QString::number(m_chapterNumber);
    m_notePane->setPassage({m_bookId, m_chapterNumber, title});
}

QList<ReaderAppBar::MenuEntry> ReaderScreen::menuEntries() const
{
    const AppCopy copy = AppCopyScope::of(this);
    // The toggle's label reflects the read state at the moment the menu is built.
    const bool read = m_profiles && m_profiles->isChapterRead(m_bookId, m_chapterNumber);
    // The first field of each entry is the value handleMenuAction matches.
    return {
        {QStringLiteral("chapter"), copy.chooseChapter(), QStringLiteral("reader-menu-chapter")},
        {QStringLiteral("book"), copy.chooseBook(), QStringLiteral("reader-menu-book")},
        {QStringLiteral("copy-chapter"), copy.copyChapter(), QStringLiteral("reader-menu-copy-chapter")},
        {QStringLiteral("toggle-read"), read ? copy.unmarkChapterRead() : copy.markChapterRead(),
         QStringLiteral("reader-mark-read")},
    };
}

void ReaderScreen::handleMenuAction(const QString &value)
{
    // Both the chapter and the book entry open the same picker.
    if (value == QStringLiteral("chapter") || value == QStringLiteral("book")) {
        openPicker();
    } else if (value == QStringLiteral("copy-chapter")) {
        copyChapter();
    } else if (value == QStringLiteral("toggle-read") && m_profiles) {
        const bool read = m_profiles->isChapterRead(m_bookId, m_chapterNumber);
        fireAndForget(m_profiles->setChapterRead(m_bookId, m_chapterNumber, !read),
                      QStringLiteral("Read mark not saved: "));
    }
}

void ReaderScreen::copyChapter()
{
    // Nothing is copied before a chapter has loaded or after a failed load.
    if (!m_chapter)
        return;
    QList<VerseLine> lines;
    lines.reserve(m_chapter->verses.size());
    // All verses go in chapter order, each as plain text under its number.
    for (const Verse &verse : m_chapter->verses)
        lines.append({verse.number, verse.plainText()});
    QGuiApplication::clipboard()->setText(copyVerseBlock(bookName(), m_chapterNumber, lines));
    showMessage(AppCopyScope::of(this).chapterCopied());
}

void ReaderScreen::showFootnote(const Footnote &footnote)
{
    SheetOptions options;
    options.objectName = QStringLiteral("footnote-overlay");
    options.cornerRadius = 20;
    // The sheet is created with this screen as its parent.
    OverlayHost::of(this)->openSheet(new FootnoteSheet(footnote, this), options);
}

} // namespace ostrel
