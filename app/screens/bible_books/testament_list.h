#pragma once

// The books of one testament on the Bible books page: a scrolling list of book tiles with 8
// above and below. The tiles are made again only when the books themselves change (another
// translation), so a rebuild keeps the scroll position and the focus.

#include "app/models/bible_index.h"
#include "app/widgets/kit/row_list.h"

#include <functional>

namespace ostrel {

class AppCopy;
class BookTile;

class TestamentList : public RowList {
    Q_OBJECT
public:
    // `onPress` gets the book and the tile pressed.
    TestamentList(const QString &key, std::function<void(const BookMeta &, QWidget *tile)> onPress,
                  QWidget *parent = nullptr);

    void setBooks(const QList<BookMeta> &books, const AppCopy &copy);
    const QList<BookMeta> &books() const { return m_books; }
    BookTile *tile(const QString &bookId) const;

private:
    std::function<void(const BookMeta &, QWidget *)> m_onPress;
    QList<BookMeta> m_books;
};

} // namespace ostrel
