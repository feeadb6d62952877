#include "app/screens/passage_picker/dual_picker_page.h"

#include "app/l10n/app_copy_scope.h"
#include "app/screens/passage_picker/picker_book_list.h"
#include "app/screens/passage_picker/picker_chapter_list.h"
#include "app/theme/theme_roles.h"
#include "app/widgets/content_width.h"
#include "app/widgets/kit/page_app_bar.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace ostrel {

namespace {
constexpr int kBookParts = 3;
constexpr int kChapterParts = 2;
} // namespace

DualPickerPage::DualPickerPage(QList<BookMeta> books, BookMeta book, OnSelected onSelected, QWidget *parent)
    : QWidget(parent), m_book(std::move(book)), m_onSelected(std::move(onSelected))
{
    setObjectName(QStringLiteral("passage-picker-page"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_appBar = new PageAppBar(AppCopyScope::of(this).chooseChapter(), this);
    column->addWidget(m_appBar);
    AppCopyScope::depend(this, [this](const AppCopy &copy) { m_appBar->setTitle(copy.chooseChapter()); });

    auto *body = new QWidget;
    m_columns = new QHBoxLayout(body);
    m_columns->setContentsMargins(0, 0, 0, 0);
    m_columns->setSpacing(0);
    column->addWidget(new ContentWidth(body, this), 1);

    const std::optional<int> start = pickerBookIndex(books, m_book.id);
    m_books = new PickerBookList(std::move(books), m_book.id, [this](const BookMeta &tapped) { showBook(tapped); },
                                 body);
    m_books->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    m_books->setScrollOffset(pickerBookOffset(start.value_or(0)));
    m_columns->addWidget(m_books, kBookParts);

    auto *divider = new QWidget(body);
    divider->setObjectName(QStringLiteral("passage-picker-divider"));
    divider->setFixedWidth(1);
    setThemeRole(divider, ThemeRole::vDivider);
    m_columns->addWidget(divider);

    showBook(m_book);
    // The page hands the focus it is given to the chapters (Return picks the first one at
    // once). It is no Tab stop itself: as one, it led Tab from the controls around the page
    // straight to the chapters, past the app bar and the books.
    setFocusPolicy(Qt::ClickFocus);
}

void DualPickerPage::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    m_chapters->setFocus(event->reason());
}

void DualPickerPage::showBook(const BookMeta &book)
{
    const bool focusInChapters = m_chapters && m_chapters->isAncestorOf(focusWidget());
    m_book = book;
    m_books->setSelected(book.id);
    auto *next = new PickerChapterList(
        book,
        [this](int chapter) {
            if (m_onSelected)
                m_onSelected(m_book, chapter);
        },
        m_books->parentWidget());
    next->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    if (m_chapters) {
        delete m_columns->replaceWidget(m_chapters, next); // the old list's layout item is ours
        m_chapters->hide();
        // Its keys go at once; the list itself later, as a press in it may be what called here.
        m_chapters->setObjectName(QString());
        m_chapters->clearRows();
        m_chapters->deleteLater();
    } else {
        m_columns->addWidget(next, kChapterParts);
    }
    m_columns->setStretchFactor(next, kChapterParts);
    m_chapters = next;
    if (focusInChapters)
        m_chapters->focusByKey();
}

void DualPickerPage::keyPressEvent(QKeyEvent *event)
{
    // Left and Right cross between the columns; keys the rows leave come here.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (event->key() == Qt::Key_Left && m_chapters->isAncestorOf(focusWidget())) {
            m_books->focusByKey();
            return;
        }
        if (event->key() == Qt::Key_Right && m_books->isAncestorOf(focusWidget())) {
            m_chapters->focusByKey();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

} // namespace ostrel
