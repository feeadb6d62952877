#pragma once

// The Bible reader ("reader-screen"): one chapter of one book in a base translation, with
// parallel translations beside it, verse selection and its actions, a chapter bar that moves
// between chapters and changes the text size, the passage panel (beside the text on wide
// windows, in a sheet on narrow ones), a menu to copy the chapter or mark it read, and a note
// pane beside the text.
//
// The class is split by concern:
//   reader_screen.cpp               loading, scrolling and layout
//   reader_screen_selection.cpp     verse selection and its actions
//   reader_screen_translations.cpp  translation button and panel, parallel columns
//   reader_screen_navigation.cpp    moves, keys, note pane, menu and footnotes
// with the plain rules in translation_list.h and reader_layout.h.
//
// Loading: every move (another chapter, book or translation list) starts a load, and the load
// started last wins: an earlier one that ends later stores nothing. A chapter that cannot be
// read shows "This chapter could not be opened", and the next move tries again. A load that
// ends after the screen has gone stores nothing. Switches of the base translation run one
// after another, never interleaved.

#include "app/core/asset_source.h"
#include "app/core/completion.h"
#include "app/models/bible_chapter.h"
#include "app/models/bible_index.h"
#include "app/models/highlight_color.h"
#include "app/models/note.h"
#include "app/models/verse_reference.h"
#include "app/screens/reader/reader_app_bar.h"
#include "app/widgets/reading/note_companion.h"
#include "app/widgets/reading/reading_workspace.h"

#include <QCoroTask>
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <optional>

class QLabel;
class QStackedLayout;

namespace ostrel {

class BibleService;
class ChapterBar;
class ChapterBarMotion;
class ChapterColumns;
class ProfileService;
class ProgressSpinner;
class ReaderKeys;
class ReaderPassagePanel;
class TranslationPanelArea;
class VerseActionBar;

// What a reader is opened with; fixed for the life of one screen.
struct ReaderInputs {
    QString bookId;  // lower case, "gen"
    int chapter = 1;
    ProfileService *profiles = nullptr;
    bool isAdmin = false; // offers the Korean comparison chip; passed on to every reader opened here
    std::optional<QStringList> translations; // base first; only a reader passes this to a reader
    std::optional<QString> focusVerse;       // scrolled into view once the chapter shows
    bool noteOpen = false;
    std::optional<Note> note;
    BibleService *bible = nullptr; // none: the app's shared service
    AssetSource *assets = nullptr; // for the parallel columns; none: the app's shared source
};

class ReaderScreen : public QWidget {
    Q_OBJECT
public:
    explicit ReaderScreen(ReaderInputs inputs, QWidget *parent = nullptr);
    ~ReaderScreen() override;

    const ReaderInputs &inputs() const { return m_inputs; }
    const QString &bookId() const { return m_bookId; }
    int chapterNumber() const { return m_chapterNumber; }
    const QStringList &openTranslations() const { return m_openTranslations; }
    const std::optional<QString> &focusVerse() const { return m_focusVerse; }
    int focusSeq() const { return m_focusSeq; }
    bool isLoading() const { return m_loading; }
    // The base chapter shown; none while loading the first time and after a failed load.
    const std::optional<Chapter> &chapter() const { return m_chapter; }
    const std::optional<BookMeta> &book() const { return m_book; }
    const QHash<QString, std::optional<Chapter>> &parallel() const { return m_parallel; }
    // The selected verse numbers, in the order they were selected.
    const QStringList &selected() const { return m_selected; }
    bool isSelecting() const { return m_selecting; }
    bool barVisible() const { return m_barVisible; }
    bool bookListHidden() const { return m_bookListHidden; }
    bool panelOpen() const { return m_panelOpen; }
    bool noteOpen() const { return m_noteOpen; }
    bool bibleVisible() const { return m_bibleVisible; }
    const std::optional<Note> &note() const { return m_note; }
    // The translations the panel offers, and those of them that can be base.
    QStringList offeredTranslations() const;
    QStringList baseCapableTranslations() const;

    // Moves. Another chapter of this book (refused past the book's ends); a passage chosen in
    // the passage panel; a verse of a note's linked verses.
    void goToChapter(int number);
    void selectPassage(const BookMeta &book, int chapter);
    void goToReference(const VerseReference &reference);

    ChapterColumns *columns() const { return m_columns; }
    // The note pane while it is open, else nullptr.
    NoteCompanion *notePane() const { return m_notePane; }

signals:
    // A load ended and stored what it found: the columns or the failure message show.
    void loadFinished();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class ReaderBody;

    // Loading and layout (reader_screen.cpp)
    void buildWidgets();
    void startLoad();
    QCoro::Task<> loadChapter();
    // Switches the Bible text service to the base of the load numbered `generation`, after the
    // switch under way; a load that a later one replaced meanwhile switches nothing.
    QCoro::Task<> useBase(QString base, quint64 generation);
    void showLoading();
    void showLoaded();
    void showFailed();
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
    void updateMoves();
    void profileChanged(int parts);
    BibleService &bible() const;

    // Selection and actions (reader_screen_selection.cpp)
    void toggleVerse(const QString &number);
    std::optional<QColor> highlight(const QString &number) const;
    bool verseBookmarked(const QString &number) const;
    bool allSelectedBookmarked() const;
    VerseReference referenceOf(const QString &number) const;
    QString bookName() const;
    void clearSelection();
    void selectionChanged(const QStringList &numbers);
    void copySelectedVerses();
    void bookmarkSelectedVerses();
    QCoro::Task<> showUnderlineColorPicker();
    void applyUnderline(HighlightColor color);
    void removeUnderlines();
    void addSelectedToNote();
    void showMessage(const QString &text);

    // Translations and columns (reader_screen_translations.cpp)
    QCoro::Task<> setBase(QString id);
    QCoro::Task<> toggleTranslation(QString id);
    void togglePanel();
    void setPanelOpen(bool open);
    void updateTranslationViews();

    // Navigation, keys, note pane and menu (reader_screen_navigation.cpp)
    void scrollToTop();
    void openPicker();
    void goHome();
    void goBack();
    void openNote();
    void closeNote();
    void showWorkspace();
    void updateNotePassage();
    // The note a reader that replaces this one opens with.
    std::optional<Note> currentNote() const;
    void replaceWith(ReaderInputs inputs);
    QList<ReaderAppBar::MenuEntry> menuEntries() const;
    void handleMenuAction(const QString &value);
    void copyChapter();
    void showFootnote(const Footnote &footnote);
    void moveByKey(int direction);
    void updateCanGoBack();

    ReaderInputs m_inputs;
    QPointer<ProfileService> m_profiles;
    QPointer<BibleService> m_bible;

    QString m_bookId;
    int m_chapterNumber = 1;
    QStringList m_openTranslations;
    QStringList m_baseCapable; // the base-capable translations that ship
    std::optional<QString> m_focusVerse;
    bool m_noteOpen = false;
    std::optional<Note> m_note;
    int m_focusSeq = 0;
    std::optional<BookMeta> m_book;
    std::optional<Chapter> m_chapter;
    QHash<QString, std::optional<Chapter>> m_parallel;
    bool m_loading = true;
    QStringList m_selected;
    bool m_selecting = false;
    bool m_barVisible = true;
    double m_lastOffset = 0;
    bool m_bookListHidden = false;
    bool m_panelOpen = false;
    bool m_bibleVisible = true;
    bool m_wide = false;
    bool m_reducedMotion = false;
    bool m_focusTaken = false;
    bool m_watchingPresses = false;

    // Every load takes the next number; only the latest may store its result.
    quint64 m_loadGeneration = 0;
    // The switch of the base translation under way, which the next one waits for.
    std::optional<Completion<bool>> m_switching;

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
};

} // namespace ostrel
