#pragma once

// The part of the reader below its app bar, and the bars around the text: on wide windows the
// passage panel on the left with its divider; the content (the Bible pane, or the note
// workspace holding it); and the bottom column (the verse actions over the chapter bar), which
// floats over the text on narrow windows and slides away while reading down. While it is away,
// any press on the content brings it back: an app-wide watcher, since the press goes on to the
// text. The parts are placed by hand, as the bottom column may float.

#include "app/screens/reader/reader_app_bar.h"
#include "app/screens/reader/verse_action_bar.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace ostrel {

class ChapterBar;
class ChapterBarMotion;
class ChapterColumns;
class ReaderAppBar;
class ReaderKeys;
class ReaderPassagePanel;
class ReaderSession;
class SnackBar;
class TranslationPanelArea;
struct BookMeta;

class ReaderChrome : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        QWidget *page = nullptr; // the reader: its window and on-screen keyboard
        ReaderSession *session = nullptr;
        ReaderKeys *keys = nullptr; // takes the focus back from parts that go
        ReaderAppBar *appBar = nullptr;
        bool reducedMotion = false;
        std::function<void(const BookMeta &, int)> selectPassage; // chosen in the side panel
        std::function<void(int direction)> moveChapter;           // the chapter bar's arrows
        VerseActionBar::Actions verseActions;
        std::function<bool()> selecting; // whether verses are selected
    };

    ReaderChrome(Inputs inputs, QWidget *parent);
    ~ReaderChrome() override;

    // The Bible pane made in this widget: the content until the note workspace takes it in.
    void setBiblePane(QWidget *pane, ChapterColumns *columns, TranslationPanelArea *panelArea);
    // The content beside the bars, after the note workspace came or went; with the note open
    // the chapter bar never floats.
    void setContent(QWidget *content, bool noteOpen);
    // Puts a part made after the bars in the Tab chain right after the app bar.
    void tabAfterAppBar(QWidget *part);

    VerseActionBar *actionBar() const { return m_actionBar; }
    ChapterBar *chapterBar() const { return m_chapterBar; }
    QWidget *bottomColumn() const { return m_bottomColumn; }
    ReaderPassagePanel *sidePanel() const;
    bool isWide() const { return m_wide; }

    // The passage and the translations shown, in the bars and the side panel.
    void updatePassage();
    void updateTranslations();
    void setPanelOpen(bool open);
    void updateCanGoBack();
    // The chapter menu's entries, made each time it opens.
    QList<ReaderAppBar::MenuEntry> menuEntries() const;
    // The verse actions follow the selection; they come and go with it.
    void selectionChanged(int count, bool allBookmarked);

    // Follows the window's width: wide windows have the side panel and never slide the bars.
    void updateWide();
    void updateSidePanel();
    // Which bars show with the on-screen keyboard.
    void updateBars();
    void updateBottomBars();
    void layOutBody();
    void toggleBookList();
    // The side panel shown again on a wide window; none on a narrow one.
    ReaderPassagePanel *showBookList();
    // A scroll of the text: reading down slides the bars away on narrow windows.
    void scrolled(double offset);
    // A new chapter's text: scrolling starts again from its top.
    void restartScroll() { m_lastOffset = 0; }
    // A message above the bottom bars.
    void showMessage(const QString &text);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool sidePanelShown() const;
    // Whether the chapter bar floats over the content (else it stands below it, and never slides).
    bool barFloats() const;
    void setBarVisible(bool visible);
    void watchPresses(bool watch);
    void placeMessage();

    Inputs m_in;
    bool m_noteOpen = false;
    bool m_barVisible = true;
    double m_lastOffset = 0;
    bool m_bookListHidden = false;
    bool m_wide = false;
    bool m_watchingPresses = false;

    QPointer<ReaderPassagePanel> m_sidePanel;
    QWidget *m_divider = nullptr;
    QWidget *m_content = nullptr;
    QWidget *m_biblePane = nullptr;
    ChapterColumns *m_columns = nullptr;
    TranslationPanelArea *m_panelArea = nullptr;
    QWidget *m_bottomColumn = nullptr;
    VerseActionBar *m_actionBar = nullptr;
    ChapterBar *m_chapterBar = nullptr;
    ChapterBarMotion *m_motion = nullptr;
    QPointer<SnackBar> m_message;
};

} // namespace ostrel
