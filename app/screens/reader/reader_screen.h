#pragma once

// The Bible reader ("reader-screen"): one chapter of one book in a base translation, with
// parallel translations beside it, verse selection and its actions, a chapter bar that moves
// between chapters and changes the text size, the passage panel (beside the text on wide
// windows, in a sheet on narrow ones), a menu to copy the chapter or mark it read, and a note
// pane beside the text.
//
// The reader's state and rules live apart from its widgets: ReaderSession holds the passage,
// the translations and what was loaded for them; VerseSelection holds the selected verses and
// their actions. This widget composes and lays out the parts, shows what the two hold, and
// forwards the user's input to them; it keeps only what is about the layout (the note pane,
// the side panel, the sliding bars).

#include "app/models/bible_chapter.h"
#include "app/models/bible_index.h"
#include "app/screens/reader/reader_inputs.h"
#include "app/widgets/chapter_text/bible_chapter_text.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

class QAction;
class QLabel;
class QStackedLayout;

namespace ostrel {

class ChapterBar;
class ChapterBarMotion;
class ChapterColumns;
class NoteCompanion;
class ReaderAppBar;
class ReaderKeys;
class ReaderPassagePanel;
class ReaderSession;
class SnackBar;
class ReadingWorkspace;
class ProgressSpinner;
class TranslationPanelArea;
class VerseActionBar;
class VerseSelection;
struct Footnote;
struct VerseReference;

class ReaderScreen : public QWidget {
    Q_OBJECT
public:
    explicit ReaderScreen(ReaderInputs inputs, QWidget *parent = nullptr);
    ~ReaderScreen() override;

    // The state shown and the verses selected in it, as a view has its model and its
    // selection model.
    ReaderSession *session() const { return m_session; }
    VerseSelection *selection() const { return m_selection; }
    // The base chapter shown; none while loading the first time and after a failed load.
    const std::optional<Chapter> &chapter() const;
    ChapterColumns *columns() const { return m_columns; }
    // The note pane while it is open, else nullptr.
    NoteCompanion *notePane() const;
    bool noteOpen() const { return m_noteOpen; }

signals:
    // A load ended and the columns or the failure message show.
    void loadFinished();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class ReaderBody;

    void buildWidgets();
    void connectSession();
    // Puts a part made after the bars in the Tab chain right after the app bar.
    void tabAfterAppBar(QWidget *part);
    void showLoading();
    void showLoadResult();
    void layOutBody();
    void updateWide();
    bool sidePanelShown() const;
    // Whether the chapter bar floats over the content (else it stands below it, and never slides).
    bool barFloats() const;
    void updateSidePanel();
    void updateChrome();
    void updateBottomBars();
    void setBarVisible(bool visible);
    void watchPresses(bool watch);
    void onScroll(double offset);
    void updatePassage();
    void updateTranslations();
    void setPanelOpen(bool open);
    void profileChanged(int parts);
    void selectionChanged(const QStringList &numbers);
    std::optional<QColor> highlight(const QString &number) const;
    bool moveVerseCursor(int steps, bool extend);
    void toggleVerseAtCursor();
    void showMessage(const QString &text);
    void placeMessage();

    void goToChapter(int number);
    void selectPassage(const BookMeta &book, int chapter);
    void goToReference(const VerseReference &reference);
    void replaceWith(ReaderInputs inputs);
    // The passage picker; on a wide window the panel beside the text, turned to the step asked for.
    enum class PickerStep { asShown, books, chapters };
    void openPicker(PickerStep step = PickerStep::asShown);
    void goHome();
    void goBack();
    void updateCanGoBack();
    void openNote();
    void closeNote();
    NoteCompanion *makeNotePane();
    // The open note pane moves to the note of the chapter now shown.
    void noteFollowsChapter();
    void showWorkspace();
    // Brings the place read before the text changed width back to the top of the list.
    void keepPlace(const std::optional<BibleChapterText::Place> &place);
    void updateNotePassage();
    // "Genesis 3", or the chapter number alone while the book is not in the index.
    QString chapterTitle() const;
    // The note a reader that replaces this one opens with.
    std::optional<Note> currentNote() const;
    void addSelectedToNote();
    QCoro::Task<> chooseColor();
    void handleMenuAction(const QString &value);
    void copyChapter();
    void showFootnote(const Footnote &footnote);

    ReaderSession *m_session;
    VerseSelection *m_selection;

    // The layout's own state.
    bool m_noteOpen = false;
    std::optional<Note> m_note; // the note the pane shows when it (re)opens
    bool m_bibleVisible = true;
    bool m_barVisible = true;
    double m_lastOffset = 0;
    bool m_bookListHidden = false;
    bool m_wide = false;
    bool m_reducedMotion = false;
    bool m_focusTaken = false;
    bool m_watchingPresses = false;

    ReaderKeys *m_keys = nullptr;
    ReaderAppBar *m_appBar = nullptr;
    QWidget *m_body = nullptr;
    QPointer<ReaderPassagePanel> m_sidePanel;
    QWidget *m_divider = nullptr;
    QWidget *m_content = nullptr; // the Bible pane, or the note workspace holding it
    QPointer<ReadingWorkspace> m_workspace;
    QPointer<NoteCompanion> m_notePane;
    QWidget *m_biblePane = nullptr;
    TranslationPanelArea *m_panelArea = nullptr;
    QStackedLayout *m_paneStates = nullptr;
    ProgressSpinner *m_spinner = nullptr;
    QLabel *m_failed = nullptr;
    ChapterColumns *m_columns = nullptr;
    QWidget *m_bottomColumn = nullptr;
    VerseActionBar *m_actionBar = nullptr;
    ChapterBar *m_chapterBar = nullptr;
    ChapterBarMotion *m_motion = nullptr;
    QAction *m_copyVerses = nullptr;
    QPointer<SnackBar> m_message;
};

} // namespace ostrel
