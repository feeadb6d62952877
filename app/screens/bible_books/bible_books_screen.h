#pragma once

// The Bible tab's first page ("bible-books-screen"): a spinner until the Bible index has
// loaded, then the app bar "Bible" with the app's menu button and two tabs, Old Testament (n)
// and New Testament (n); under it, at most 840 wide, the account prompt, the continue-reading
// banner, the books of the selected testament and the translation's copyright line. A book
// opens the passage picker; the chosen chapter opens the reader on the page stack that holds
// this page. Once per page, right after loading, the reader reopens the last chapter read;
// the page, which that reader covers before its first frame, then makes its content (bar,
// tabs, banner, book tiles) only once the chapter is on screen (or when the page shows
// first), so it never holds it up.
// The continue-reading banner reads the last place again each time the page shows.
//
//   auto *books = new BibleBooksScreen(services);   // the app root's handle
//   auto *stack = new PageStack(books);   // the Bible tab's stack: readers open on it
//   connect(books, &BibleBooksScreen::readerOpened, ...);
//
// Keys: the tabs "old-testament-tab" and "new-testament-tab"; the lists "old-testament-books"
// and "new-testament-books" with the rows "book-tile-" + book id; "continue-reading"; the
// prompt "accountLinkGuide" with "accountLinkConnect" and "accountLinkLater";
// "bible-books-copyright"; the spinner "bible-books-loading".

#include <QPointer>
#include <QWidget>

class QScrollArea;
class QStackedLayout;

namespace ostrel {

class AccountLinkGuide;
class BibleBooksSession;
class ContinueReadingButton;
class CopyrightLine;
class PageAppBar;
class ReaderScreen;
class TabBar;
class TabPages;
class TestamentList;
struct BookMeta;
struct ScreenServices;

class BibleBooksScreen : public QWidget {
    Q_OBJECT
public:
    // Works on `services`, which outlive it (no auth: no account prompt), and hands them on to
    // every reader opened here.
    explicit BibleBooksScreen(const ScreenServices &services, QWidget *parent = nullptr);

    const ScreenServices &services() const { return m_services; }
    BibleBooksSession *session() const { return m_session; }
    bool isLoading() const;
    TabBar *tabs() const { return m_tabs; }
    TestamentList *oldTestamentList() const { return m_oldBooks; }
    TestamentList *newTestamentList() const { return m_newBooks; }
    // The prompt while it shows; none otherwise.
    AccountLinkGuide *accountPrompt() const;

    // Opens the reader at the chapter on the page stack that holds this page (nothing when
    // there is none); the banner, the automatic reopening and a picked chapter come here.
    ReaderScreen *openReader(const QString &bookId, int chapter);

signals:
    // A reader was pushed onto this page's stack (by a book, the banner or the reopening).
    void readerOpened(QWidget *reader);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildContent();
    void loaded();
    // Makes the page's content once loaded, unless the reopened reader is about to cover it.
    void showContent();
    // Makes it once the reader on top has shown its first chapter.
    void makeContentBehind(ReaderScreen *reader);
    void refresh();
    void refreshBanner();
    void refreshPrompt();
    void retranslate();
    void showPicker(const BookMeta &book, QWidget *tile);
    void openAccountLink();
    void fitPrompt();
    bool eventFilter(QObject *watched, QEvent *event) override;

    const ScreenServices &m_services;
    BibleBooksSession *m_session;
    QStackedLayout *m_states;
    // Made once loaded; while the reopened reader covers the page, only after its first frame.
    QWidget *m_content = nullptr;
    // Until that reader opens on the next turn: showing the page then does not make it.
    bool m_reopening = false;
    PageAppBar *m_bar = nullptr;
    TabBar *m_tabs = nullptr;
    TabPages *m_pages = nullptr;
    TestamentList *m_oldBooks = nullptr;
    TestamentList *m_newBooks = nullptr;
    QWidget *m_body = nullptr;
    QScrollArea *m_promptArea = nullptr;
    QWidget *m_promptSlot = nullptr;
    QPointer<AccountLinkGuide> m_prompt;
    QWidget *m_bannerRow = nullptr;
    ContinueReadingButton *m_banner = nullptr;
    CopyrightLine *m_copyright = nullptr;
};

} // namespace ostrel
