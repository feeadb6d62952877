#pragma once

// The two-column passage picker ("passage-picker-page"), for windows at least 600 wide: the
// app bar "Choose a chapter", then, at most 840 wide and centred, the books (3 parts of the
// width), a 1-pixel divider and the chapters of the current book (2 parts). Tapping a book
// makes it current: its row is marked and a new chapter list for it starts at the top, while
// the book list keeps its place. Tapping a chapter reports the current book and the chapter.
// Left and Right move the focus between the columns.

#include "app/models/bible_index.h"

#include <QWidget>

#include <functional>

class QHBoxLayout;

namespace ostrel {

class PageAppBar;
class PickerBookList;
class PickerChapterList;

class DualPickerPage : public QWidget {
    Q_OBJECT
public:
    using OnSelected = std::function<void(const BookMeta &book, int chapter)>;

    DualPickerPage(QList<BookMeta> books, BookMeta book, OnSelected onSelected, QWidget *parent = nullptr);

    const BookMeta &book() const { return m_book; }
    PageAppBar *appBar() const { return m_appBar; }
    PickerBookList *bookList() const { return m_books; }
    PickerChapterList *chapterList() const { return m_chapters; }

protected:
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showBook(const BookMeta &book);

    BookMeta m_book;
    OnSelected m_onSelected;
    PageAppBar *m_appBar;
    PickerBookList *m_books = nullptr;
    PickerChapterList *m_chapters = nullptr;
    QHBoxLayout *m_columns = nullptr;
};

} // namespace ostrel
