/*
 * Keeps one testament's book tiles in a RowList. setBooks either rebuilds every tile, wiring each
 * click to the onPress callback, or, when the ids are unchanged, renames the existing tiles in
 * place. tile() finds a tile by book id through m_books, which shares its indexes with the rows.
 */
#include "app/screens/bible_books/testament_list.h"

#include "app/l10n/app_copy.h"
#include "app/screens/bible_books/book_tile.h"

namespace ostrel {

namespace {

constexpr int kPadding = 8;

// Whether the tiles can stay, showing the new books in place: the same books in the same order.
bool sameIds(const QList<BookMeta> &a, const QList<BookMeta> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].id != b[i].id)
            return false;
    }
    return true;
}

} // namespace

TestamentList::TestamentList(const QString &key, std::function<void(const BookMeta &, QWidget *)> onPress,
                             QWidget *parent)
    : RowList(key, parent), m_onPress(std::move(onPress))
{
    setPadding(kPadding, kPadding);
}

void TestamentList::setBooks(const QList<BookMeta> &books, const AppCopy &copy)
{
    // Tiles are kept only when the ids match in order and the row count still equals the book
    // count, so rowAt(i) pairs with books[i].
    const bool keepTiles = sameIds(books, m_books) && rowCount() == books.size();
    m_books = books;
    if (!keepTiles) {
        clearRows();
        for (const BookMeta &book : books) {
            auto *tile = new BookTile(book, copy.chapterCount(static_cast<int>(book.chapterCount)));
            // The click reads tile->book() when it happens, so a tile later renamed by setBook
            // passes its current metadata.
            connect(tile, &QAbstractButton::clicked, this, [this, tile] {
                if (m_onPress)
                    m_onPress(tile->book(), tile);
            });
            addRow(tile);
        }
        finishRows();
        return;
    }
    // Reusing the tiles keeps their widgets and focus; only the names and chapter counts change.
    for (int i = 0; i < rowCount(); ++i)
        static_cast<BookTile *>(rowAt(i))->setBook(books[i], copy.chapterCount(static_cast<int>(books[i].chapterCount)));
}

BookTile *TestamentList::tile(const QString &bookId) const
{
    for (int i = 0; i < rowCount(); ++i) {
        // The lookup relies on rows and m_books sharing indexes, which setBooks keeps in step.
        if (m_books[i].id == bookId)
            return static_cast<BookTile *>(rowAt(i));
    }
    return nullptr;
}

} // namespace ostrel
