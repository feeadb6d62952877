#pragma once

// The picker's book column ("picker-book-list"): one 48-pixel row per book ("picker-book-" and
// the book id) with its short name; the selected book's row is marked. Changing the selected
// book only repaints: the list keeps its scroll position.

#include "app/models/bible_index.h"
#include "app/screens/passage_picker/picker_row.h"
#include "app/widgets/kit/row_list.h"

#include <functional>
#include <optional>

namespace ostrel {

// Where the book stands in the list: the first book with its id, or none.
std::optional<int> pickerBookIndex(const QList<BookMeta> &books, const QString &bookId);
// The book list's starting offset for the book at `index`, so that it shows as the third row
// when it can: index x 48 - 96, never below 0.
int pickerBookOffset(int index);

class PickerBookList : public RowList {
    Q_OBJECT
public:
    PickerBookList(QList<BookMeta> books, QString selectedId, std::function<void(const BookMeta &)> onTap,
                   QWidget *parent = nullptr);

    const QList<BookMeta> &books() const { return m_books; }
    const QString &selectedId() const { return m_selectedId; }
    void setSelected(const QString &bookId);
    // The marked row, or nullptr when the selected book is not listed.
    PickerRow *markedRow() const;
    PickerRow *row(const QString &bookId) const;
    PickerRow *rowAt(int index) const { return static_cast<PickerRow *>(RowList::rowAt(index)); }

private:
    QList<BookMeta> m_books;
    QString m_selectedId;
};

} // namespace ostrel
