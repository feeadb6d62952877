#pragma once

// The passage panel over the shipped index, on a shown window with the texts of one language.

#include "app/core/asset_source.h"
#include "app/l10n/app_copy_scope.h"
#include "app/services/bible/bible_service.h"
#include "app/widgets/passage/book_list.h"
#include "app/widgets/passage/chapter_grid.h"
#include "app/widgets/passage/reader_passage_panel.h"
#include "app/widgets/passage/reader_passage_sheet.h"
#include "tests/app/widgets/kit/kit_fixture.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace ostrel::test {

class PassageTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        runTask(bible.loadIndex());
        AppCopyScope::provide(window, AppCopy(UiLanguage::en));
    }

    struct Choice {
        QString bookId;
        int chapter;
    };

    // The side panel: no close button, no step report.
    ReaderPassagePanel *sidePanel(const QString &bookId, int chapter)
    {
        auto *panel = new ReaderPassagePanel(
            bookId, chapter, [this](const BookMeta &book, int n) { choices.append({book.id, n}); }, {}, {}, &bible);
        auto *layout = window->layout() ? window->layout() : new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(panel);
        panel->show();
        drainEvents();
        return panel;
    }

    template <class T = QWidget>
    T *visible(const QString &key) const
    {
        for (T *widget : window->findChildren<T *>(key)) {
            if (widget->isVisible())
                return widget;
        }
        return nullptr;
    }

    // The keys of the book rows that show, in order.
    QStringList shownBooks() const
    {
        QStringList keys;
        for (BookRow *row : window->findChildren<BookRow *>()) {
            if (row->isVisible())
                keys.append(row->book().id);
        }
        return keys;
    }

    void type(const QString &text)
    {
        auto *search = visible<QLineEdit>("panel-book-search");
        ASSERT_NE(search, nullptr);
        search->clear();
        // One key at a time, Korean and Cyrillic letters too.
        for (const QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, search, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        drainEvents();
    }

    FileAssetSource assets{QStringLiteral(OSTREL_SOURCE_DIR)};
    BibleService bible{&assets};
    QList<Choice> choices;
};

} // namespace ostrel::test
