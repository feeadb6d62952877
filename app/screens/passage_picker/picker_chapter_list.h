#pragma once

// The picker's chapter column for one book ("picker-chapter-list-" and the book id): one
// 48-pixel row per chapter ("chapter-button-" and the number) showing chapterItem(number).
// Each book gets a list of its own, so a new book starts at the top.

#include "app/models/bible_index.h"
#include "app/screens/passage_picker/picker_row.h"
#include "app/widgets/kit/row_list.h"

#include <functional>

namespace ostrel {

class AppCopy;

class PickerChapterList : public RowList {
    Q_OBJECT
public:
    PickerChapterList(const BookMeta &book, std::function<void(int chapter)> onSelected, QWidget *parent = nullptr);

    const QString &bookId() const { return m_bookId; }
    // The row of the chapter (1-based), or nullptr.
    PickerRow *row(int chapter) const { return rowAt(chapter - 1); }
    PickerRow *rowAt(int index) const { return static_cast<PickerRow *>(RowList::rowAt(index)); }

private:
    void relabel(const AppCopy &copy);

    QString m_bookId;
};

} // namespace ostrel
