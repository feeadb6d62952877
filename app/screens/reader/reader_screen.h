#pragma once

// The Bible reader ("reader-screen"): one chapter of one book in a base translation, with
// parallel translations beside it, verse selection and its actions, a chapter bar that moves
// between chapters and changes the text size, the passage panel (beside the text on wide
// windows, in a sheet on narrow ones), a menu to copy the chapter or mark it read, and a note
// pane beside the text.
//
// The reader's state and rules live apart from its widgets: ReaderSession holds the passage,
// the translations and what was loaded for them; VerseSelection holds the selected verses and
// their actions. ReaderChrome lays out the bars and the side panel around the text,
// ReaderBiblePane holds the chapter's states, and ReaderNoteArea the note workspace. This
// widget composes the parts, shows what the session and the selection hold, and forwards the
// user's input to them.

#include "app/models/bible_chapter.h"
#include "app/models/bible_index.h"
#include "app/screens/reader/reader_inputs.h"
#include "app/widgets/chapter_text/bible_chapter_text.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

class QAction;

namespace ostrel {

class ChapterColumns;
class NoteCompanion;
class ReaderChrome;
class ReaderAppBar;
class ReaderBiblePane;
class ReaderKeys;
class ReaderNoteArea;
class ReaderSession;
class TranslationPanelArea;
class VerseSelection;
struct Footnote;
struct ScreenServices;
struct VerseReference;

class ReaderScreen : public QWidget {
    Q_OBJECT
public:
    // Works on `services`, which outlive it, and hands them on to every reader it opens.
    ReaderScreen(const ScreenServices &services, ReaderInputs inputs, QWidget *parent = nullptr);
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
    bool noteOpen() const;

signals:
    // A load ended and the columns or the failure message show.
    void loadFinished();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildWidgets();
    void connectSession();
    void showLoading();
    void showLoadResult();
    void onScroll(double offset);
    void updatePassage();
    void profileChanged(int parts);
    void selectionChanged(const QStringList &numbers);
    std::optional<QColor> highlight(const QString &number) const;
    bool moveVerseCursor(int steps, bool extend);
    void toggleVerseAtCursor();

    void goToChapter(int number);
    void selectPassage(const BookMeta &book, int chapter);
    void goToReference(const VerseReference &reference);
    void replaceWith(ReaderInputs inputs);
    // The passage picker; on a wide window the panel beside the text, turned to the step asked for.
    enum class PickerStep { asShown, books, chapters };
    void openPicker(PickerStep step = PickerStep::asShown);
    void goHome();
    void goBack();
    QString chapterTitle() const;
    void addSelectedToNote();
    QCoro::Task<> chooseColor();
    void handleMenuAction(const QString &value);
    void copyChapter();
    void showFootnote(const Footnote &footnote);

    ReaderSession *m_session;
    VerseSelection *m_selection;
    bool m_reducedMotion = false;
    bool m_focusTaken = false;

    ReaderKeys *m_keys = nullptr;
    ReaderAppBar *m_appBar = nullptr;
    ReaderChrome *m_chrome = nullptr;
    ReaderNoteArea *m_notes = nullptr;
    ReaderBiblePane *m_biblePane = nullptr;
    TranslationPanelArea *m_panelArea = nullptr;
    ChapterColumns *m_columns = nullptr;
    QAction *m_copyVerses = nullptr;
};

} // namespace ostrel
