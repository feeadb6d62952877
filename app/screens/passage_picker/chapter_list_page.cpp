/*
 * Shows a one-column chapter page: an app bar with the book's short name above a
 * PickerChapterList. A chosen chapter is reported together with the page's book, and focus given
 * to the page passes to the list.
 */
#include "app/screens/passage_picker/chapter_list_page.h"

#include "app/screens/passage_picker/picker_chapter_list.h"
#include "app/widgets/kit/page_app_bar.h"

#include <QFocusEvent>
#include <QVBoxLayout>

namespace ostrel {

ChapterListPage::ChapterListPage(BookMeta book, OnSelected onSelected, QWidget *parent)
    : QWidget(parent), m_book(std::move(book))
{
    setObjectName(QStringLiteral("picker-chapters-page"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_appBar = new PageAppBar(m_book.shortName, this);
    column->addWidget(m_appBar);
    m_chapters = new PickerChapterList(
        m_book,
        [this, onSelected = std::move(onSelected)](int chapter) {
            if (onSelected)
                onSelected(m_book, chapter);
        },
        this);
    column->addWidget(m_chapters, 1);
    // The page hands the focus it is given to the chapters; it is no Tab stop itself.
    setFocusPolicy(Qt::ClickFocus);
}

void ChapterListPage::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // The focus reason is handed on, so the list gets focus with the same reason, such as Tab or a
    // click.
    m_chapters->setFocus(event->reason());
}

} // namespace ostrel
