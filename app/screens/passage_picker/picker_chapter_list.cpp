/*
 * Builds one book's chapter column: rows 1 to chapterCount labelled with the copy's chapterItem. A
 * change of copy relabels them in place. A chapterCount of zero or less gives no rows.
 */
#include "app/screens/passage_picker/picker_chapter_list.h"

#include "app/l10n/app_copy_scope.h"

namespace ostrel {

PickerChapterList::PickerChapterList(const BookMeta &book, std::function<void(int chapter)> onSelected,
                                     QWidget *parent)
    : RowList(QStringLiteral("picker-chapter-list-") + book.id, parent), m_bookId(book.id)
{
    followPickerRowStyle(this);
    const AppCopy copy = AppCopyScope::of(this);
    const QString prefix = QStringLiteral("chapter-button-");
    for (int chapter = 1; chapter <= book.chapterCount; ++chapter) {
        auto *row = new PickerRow(prefix + QString::number(chapter), copy.chapterItem(chapter));
        // The chapter number is captured by value, so each row reports its own chapter.
        connect(row, &QAbstractButton::clicked, this, [onSelected, chapter] {
            if (onSelected)
                onSelected(chapter);
        });
        addRow(row);
    }
    finishRows();
    AppCopyScope::depend(this, [this](const AppCopy &next) { relabel(next); });
}

void PickerChapterList::relabel(const AppCopy &copy)
{
    for (int i = 0; i < rowCount(); ++i)
        rowAt(i)->setText(copy.chapterItem(i + 1));
}

} // namespace ostrel
