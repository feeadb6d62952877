#include "app/screens/reader/reader_note_area.h"

#include "app/l10n/app_copy_scope.h"
#include "app/screens/reader/chapter_columns.h"
#include "app/screens/reader/reader_chrome.h"
#include "app/screens/reader/reader_session.h"
#include "app/services/profiles/profile_service.h"
#include "app/widget_tree/retire.h"
#include "app/widgets/reading/note_companion.h"
#include "app/widgets/reading/note_for_passage.h"
#include "app/widgets/reading/reading_workspace.h"

#include <QApplication>
#include <QTimer>

namespace ostrel {

QString readerChapterTitle(const ReaderSession &session, const AppCopy &copy)
{
    const std::optional<BookMeta> &book = session.book();
    const int chapter = session.chapterNumber();
    return book ? copy.chapterTitle(book->shortName, chapter) : QString::number(chapter);
}

ReaderNoteArea::ReaderNoteArea(Inputs inputs, std::optional<Note> note, QObject *parent)
    : QObject(parent), m_in(std::move(inputs)), m_note(std::move(note))
{
}

bool ReaderNoteArea::isOpen() const
{
    return m_workspace;
}

NoteCompanion *ReaderNoteArea::pane() const
{
    return m_pane;
}

ReadingWorkspace *ReaderNoteArea::workspace() const
{
    return m_workspace;
}

QWidget *ReaderNoteArea::content() const
{
    if (m_workspace)
        return m_workspace;
    return m_in.biblePane;
}

std::optional<Note> ReaderNoteArea::currentNote() const
{
    if (m_pane && m_pane->note())
        return m_pane->note();
    return m_note;
}

void ReaderNoteArea::chapterNote()
{
    ProfileService *profiles = m_in.session->profiles();
    m_note = profiles ? noteForPassage(*profiles, m_in.session->bookId(), m_in.session->chapterNumber())
                      : std::nullopt;
}

NoteCompanion *ReaderNoteArea::makePane()
{
    NoteCompanion::Inputs inputs;
    inputs.profiles = m_in.session->profiles();
    inputs.note = m_note;
    inputs.onOpenReference = [this](const VerseReference &reference) { m_in.openReference(reference); };
    inputs.bible = &m_in.session->bible();
    inputs.clock = m_in.session->services().clock;
    return new NoteCompanion(std::move(inputs));
}

void ReaderNoteArea::openChapterNote()
{
    chapterNote();
    m_bibleVisible = true;
    open();
}

void ReaderNoteArea::toggle()
{
    if (m_workspace)
        close();
    else
        openChapterNote();
}

void ReaderNoteArea::open()
{
    if (m_workspace)
        return;
    const std::optional<BibleChapterText::Place> place = m_in.columns->placeAtTop();
    const AppCopy copy = AppCopyScope::of(m_in.page);
    NoteCompanion *pane = makePane();
    m_pane = pane;
    m_workspace = new ReadingWorkspace(
        m_in.biblePane, pane, m_bibleVisible,
        {copy.hideBible(), copy.showBible(), copy.closeNote(), copy.notes()},
        {[this] {
             m_bibleVisible = !m_bibleVisible;
             m_workspace->setBibleVisible(m_bibleVisible);
         },
         [this] { close(); }},
        m_in.chrome);
    AppCopyScope::depend(m_workspace, [workspace = m_workspace.data()](const AppCopy &copy) {
        workspace->setLabels({copy.hideBible(), copy.showBible(), copy.closeNote(), copy.notes()});
    });
    m_workspace->show();
    updatePassage();
    // Typing goes into the note: the page hands the focus it is given to the note's text.
    m_in.page->setFocusProxy(pane->textField());
    m_in.chrome->setContent(content(), isOpen());
    if (m_in.page->isVisible())
        pane->focusText();
    keepPlace(place);
}

void ReaderNoteArea::close()
{
    if (!m_workspace)
        return;
    const std::optional<BibleChapterText::Place> place = m_in.columns->placeAtTop();
    if (m_pane) {
        m_pane->persist();
        if (m_pane->note())
            m_note = m_pane->note();
    }
    m_bibleVisible = true;
    m_in.page->setFocusProxy(m_in.keys);
    // The Bible pane comes back out of the workspace before it goes.
    m_in.biblePane->setParent(m_in.chrome);
    m_in.biblePane->show();
    // Later: the close button that asked for this is still handling its click.
    retireWidget(m_workspace);
    m_workspace = nullptr;
    m_pane = nullptr;
    // The focus may have been in the note: it comes back to the reader's keys.
    m_in.keys->setFocus(Qt::OtherFocusReason);
    m_in.chrome->setContent(content(), isOpen());
    keepPlace(place);
}

void ReaderNoteArea::keepPlace(const std::optional<BibleChapterText::Place> &place)
{
    // The text is narrower or wider now: the verse being read comes back to the top.
    if (!place || !m_in.page->isVisible())
        return;
    m_in.chrome->layOutBody();
    m_in.columns->showPlace(*place);
}

void ReaderNoteArea::addBlock(QString block, VerseReference reference, std::function<void()> added)
{
    if (!m_workspace)
        openChapterNote();
    // After the frame in which the pane first shows.
    QTimer::singleShot(0, this, [this, block = std::move(block), reference = std::move(reference),
                                 added = std::move(added)] {
        if (!m_pane)
            return;
        m_pane->insertBlock(block, reference);
        m_pane->textField()->setFocus(Qt::OtherFocusReason);
        added();
    });
}

void ReaderNoteArea::persist()
{
    if (m_pane)
        m_pane->persist();
}

void ReaderNoteArea::followChapter()
{
    // The note left was saved before the move; the pane shows the new chapter's note (a new
    // one when it has none).
    if (!m_pane || !m_workspace)
        return;
    chapterNote();
    const bool typing = m_pane->isAncestorOf(QApplication::focusWidget());
    NoteCompanion *pane = makePane();
    // Later: a chip or key of the old pane may be what asked for this.
    retireWidget(m_workspace->replaceNotes(pane));
    m_pane = pane;
    updatePassage();
    m_in.page->setFocusProxy(pane->textField());
    if (typing)
        pane->focusText();
}

void ReaderNoteArea::showBible()
{
    m_bibleVisible = true;
    if (m_workspace)
        m_workspace->setBibleVisible(true);
}

void ReaderNoteArea::updatePassage()
{
    if (!m_pane)
        return;
    m_pane->setPassage(
        {m_in.session->bookId(), m_in.session->chapterNumber(), readerChapterTitle(*m_in.session, AppCopyScope::of(m_in.page))});
}

} // namespace ostrel
