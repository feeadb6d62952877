#pragma once

// The panel that moves between books and chapters ("reader-passage-panel"). Two steps:
// - the book step ("panel-book-step"): a title, a search field and the current translation's
//   books, the book being read marked;
// - the chapter step ("panel-chapter-step"): a card with a back button, the book's name and its
//   chapters in a grid, laid over a narrow strip that leads back to the books.
// It starts on the chapter step of the book being read (its chapter marked) when the index has
// that book, else on the book step. A tapped chapter is reported; the panel itself stays.
//
// The reader shows it alone, 300 wide, beside the text on wide windows, and inside a
// ReaderPassageSheet on narrow ones; given onClose, both title bars show a close button
// ("reader-passage-sheet-close"), and onStepChanged hears every change of step.
//
// Keys: typing goes to the search field whenever the book step is asked for; Down goes from
// the field into the list, Return in the field opens the one book a search leaves; the list and
// the chapter grid are one Tab stop each, moved within by the arrows (book_list.h,
// chapter_grid.h); a book opened from the keyboard puts the keyboard on its grid.

#include "app/models/bible_index.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QStackedLayout;
class QToolButton;
class QHBoxLayout;
class QVBoxLayout;

namespace ostrel {

class AppCopy;
class BibleService;
class BookList;
class ChapterGrid;
class ElidedLabel;

class ReaderPassagePanel : public QWidget {
    Q_OBJECT
public:
    using OnSelected = std::function<void(const BookMeta &book, int chapter)>;
    using OnClose = std::function<void()>;
    using OnStepChanged = std::function<void(bool showingChapters)>;

    // Where the reading book's row comes to stand when the list is shown: this share of the
    // list's visible height below its top.
    static constexpr double kRevealAlignment = 0.3;

    // Reads the books of `bible`.
    ReaderPassagePanel(QString bookId, int chapter, OnSelected onSelected, OnClose onClose, OnStepChanged onStepChanged,
                       BibleService *bible, QWidget *parent = nullptr);
    ~ReaderPassagePanel() override;

    // Switches to the book list (nothing when the user already asked for it) and, after the
    // frame, scrolls the reading book's row into view.
    void showBooks();
    // Switches to the chapters of the book being read (the books when the index lacks it).
    void showReadingChapters();
    // Puts the keyboard where the step shown starts: the search field, or the chapter grid.
    void focusStep();
    bool showingChapters() const { return chapterBook().has_value(); }
    // The book whose grid shows, or none on the book step.
    std::optional<BookMeta> chapterBook() const;

    // The reader moved to another passage in place: the marks follow; the step and the
    // browsed book stay.
    void setPassage(const QString &bookId, int chapter);
    const QString &bookId() const { return m_bookId; }
    int chapter() const { return m_chapter; }
    const QString &query() const { return m_query; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // The book step's title, search field and list, made when the books are first shown.
    void ensureBookStep();
    QWidget *makeChapterStep();
    void openChapters(const BookMeta &book);
    // Puts what shows in step with the state.
    void rebuild();
    void reloadBooks();
    void search(const QString &query);
    void revealReadingBook();
    std::optional<BookMeta> find(const QString &id) const;
    void retranslate(const AppCopy &copy);
    void restyle();

    QPointer<BibleService> m_bible;
    QString m_bookId;
    int m_chapter;
    OnSelected m_onSelected;
    OnClose m_onClose;
    OnStepChanged m_onStepChanged;

    std::optional<BookMeta> m_browsedBook;
    bool m_forceBooks = false;
    QString m_query;
    bool m_started = false;

    QStackedLayout *m_steps = nullptr;
    QWidget *m_bookStep = nullptr;
    QWidget *m_chapterStep = nullptr;
    QHBoxLayout *m_bookTitleBar = nullptr;
    QHBoxLayout *m_chapterTitleBar = nullptr;
    ElidedLabel *m_bookTitle = nullptr;
    ElidedLabel *m_chapterTitle = nullptr;
    QLineEdit *m_search = nullptr;
    QStackedLayout *m_listOrNothing = nullptr;
    BookList *m_list = nullptr;
    QLabel *m_nothing = nullptr;
    QToolButton *m_back = nullptr;
    QToolButton *m_close = nullptr;
    QVBoxLayout *m_card = nullptr;
    ChapterGrid *m_grid = nullptr;
};

} // namespace ostrel
