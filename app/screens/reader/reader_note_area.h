#pragma once

// The reader's note workspace: the note pane beside the Bible pane, which the Bible pane can
// be hidden from. It opens on the note the reader was opened with or on the chapter's latest
// note (a new one when it has none), turns to the note of each chapter shown, and saves the
// note before each move. Opening and closing it hands the content to the reader's chrome and
// brings the verse being read back to the top, as the text changes width.

#include "app/models/note.h"
#include "app/models/verse_reference.h"
#include "app/widgets/chapter_text/bible_chapter_text.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class QWidget;

namespace ostrel {

class AppCopy;
class ChapterColumns;
class NoteCompanion;
class ReaderChrome;
class ReaderSession;
class ReadingWorkspace;

// "Genesis 3", or the chapter number alone while the book is not in the index.
QString readerChapterTitle(const ReaderSession &session, const AppCopy &copy);

class ReaderNoteArea : public QObject {
    Q_OBJECT
public:
    struct Inputs {
        ReaderSession *session = nullptr;
        QWidget *page = nullptr;      // the reader: the focus goes to the note's text through it
        QWidget *keys = nullptr;      // the reader's keys: the focus comes back to them on closing
        QWidget *biblePane = nullptr; // taken into the workspace while it is open
        ChapterColumns *columns = nullptr;
        ReaderChrome *chrome = nullptr; // where the workspace stands
        std::function<void(const VerseReference &)> openReference; // a linked verse pressed
    };

    ReaderNoteArea(Inputs inputs, std::optional<Note> note, QObject *parent);

    bool isOpen() const;
    NoteCompanion *pane() const;
    ReadingWorkspace *workspace() const;
    // The workspace while open, else the Bible pane.
    QWidget *content() const;
    // The note a reader that replaces this one opens with.
    std::optional<Note> currentNote() const;

    // Opens the workspace on the note given at first or last shown.
    void open();
    // Opens the workspace on the chapter's latest note, or a new one.
    void openChapterNote();
    // Saves the note and gives the Bible pane back.
    void close();
    void toggle();
    // The verses taken from the chapter go into the note, opened when it is not.
    void addBlock(QString block, VerseReference reference, std::function<void()> added);
    void persist();
    // Another chapter beside the open pane: the pane shows that chapter's note.
    void followChapter();
    // A linked verse of this book was pressed: the Bible shows again beside the note.
    void showBible();
    void updatePassage();

private:
    NoteCompanion *makePane();
    void chapterNote();
    // Brings the place read before the text changed width back to the top of the list.
    void keepPlace(const std::optional<BibleChapterText::Place> &place);

    Inputs m_in;
    std::optional<Note> m_note; // the note the pane shows when it (re)opens
    bool m_bibleVisible = true;
    QPointer<ReadingWorkspace> m_workspace;
    QPointer<NoteCompanion> m_pane;
};

} // namespace ostrel
