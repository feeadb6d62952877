#pragma once

// The one-column passage picker ("picker-chapters-page"), for windows narrower than 600: the
// app bar titled with the book's short name, and the book's chapter list.

#include "app/models/bible_index.h"

#include <QWidget>

#include <functional>

namespace ostrel {

class PageAppBar;
class PickerChapterList;

class ChapterListPage : public QWidget {
    Q_OBJECT
public:
    using OnSelected = std::function<void(const BookMeta &book, int chapter)>;

    ChapterListPage(BookMeta book, OnSelected onSelected, QWidget *parent = nullptr);

    const BookMeta &book() const { return m_book; }
    PageAppBar *appBar() const { return m_appBar; }
    PickerChapterList *chapterList() const { return m_chapters; }

protected:
    void focusInEvent(QFocusEvent *event) override;

private:
    BookMeta m_book;
    PageAppBar *m_appBar;
    PickerChapterList *m_chapters;
};

} // namespace ostrel
