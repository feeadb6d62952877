/*
 * Builds the book column, one PickerRow per book; a click reports that book. The selected id
 * decides which single row is marked. Every lookup goes through pickerBookIndex, a linear search
 * that takes the first match, and pickerBookOffset gives the starting scroll position.
 */
#include "app/screens/passage_picker/picker_book_list.h"

#include <algorithm>

namespace ostrel {

namespace {
const QString kRowPrefix = QStringLiteral("picker-book-");
constexpr int kRowsAbove = 2; // rows left above the starting book
} // namespace

std::optional<int> pickerBookIndex(const QList<BookMeta> &books, const QString &bookId)
{
    // With duplicate ids, the first one wins, here and in every lookup below.
    for (int i = 0; i < books.size(); ++i) {
        if (books[i].id == bookId)
            return i;
    }
    return std::nullopt;
}

int pickerBookOffset(int index)
{
    // With 48-pixel rows, index 5 gives (5 − 2) × 48 = 144, and index 1 gives −48, clamped to 0.
    return std::max(0, (index - kRowsAbove) * PickerRow::kHeight);
}

PickerBookList::PickerBookList(QList<BookMeta> books, QString selectedId, std::function<void(const BookMeta &)> onTap,
                               QWidget *parent)
    : RowList(QStringLiteral("picker-book-list"), parent), m_books(std::move(books))
{
    followPickerRowStyle(this);
    for (const BookMeta &book : std::as_const(m_books)) {
        auto *row = new PickerRow(kRowPrefix + book.id, book.shortName);
        // Each row's lambda holds its own copies of onTap and the book, so a click works without
        // any lookup.
        connect(row, &QAbstractButton::clicked, this, [onTap, book] {
            if (onTap)
                onTap(book);
        });
        addRow(row);
    }
    finishRows();
    setSelected(selectedId);
}

void PickerBookList::setSelected(const QString &bookId)
{
    m_selectedId = bookId;
    const std::optional<int> index = pickerBookIndex(m_books, bookId);
    // Every row's mark is set again, so an unknown id leaves no row marked.
    for (int i = 0; i < rowCount(); ++i)
        rowAt(i)->setMarked(index && i == *index);
    // A Tab into the list lands on the selected book, unless the focus is already in the list.
    if (index && !(currentRow() && currentRow()->hasFocus()))
        setCurrentIndex(*index);
}

PickerRow *PickerBookList::markedRow() const
{
    // The row is found again from the stored id on each call, rather than kept as a pointer.
    const std::optional<int> index = pickerBookIndex(m_books, m_selectedId);
    return index ? rowAt(*index) : nullptr;
}

PickerRow *PickerBookList::row(const QString &bookId) const
{
    const std::optional<int> index = pickerBookIndex(m_books, bookId);
    return index ? rowAt(*index) : nullptr;
}

} // namespace ostrel
