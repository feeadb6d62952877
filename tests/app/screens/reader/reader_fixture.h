#pragma once

// The reader on a shown window: in a page stack, with an active profile in a folder of its
// own and the Bible text of the repository (or assets in memory, for slow and failing reads).
// The primary index is served as the Norvan text's would be (session_fixture.h).

#include "app/core/asset_source.h"
#include "app/l10n/app_copy_scope.h"
#include "app/screens/reader/chapter_columns.h"
#include "app/screens/reader/reader_screen.h"
#include "app/screens/reader/reader_session.h"
#include "app/screens/reader/translation_button.h"
#include "app/screens/reader/verse_selection.h"
#include "app/services/bible/bible_service.h"
#include "app/services/profiles/profile_service.h"
#include "app/widgets/chapter_text/chapter_region.h"
#include "app/widgets/chapter_text/verse_column.h"
#include "app/widgets/kit/page_stack.h"
#include "tests/app/widgets/kit/kit_fixture.h"
#include "tests/app/screens/reader/session_fixture.h"
#include "tests/support/memory_asset_source.h"
#include "tests/support/test_screen_services.h"

#include <QTemporaryDir>
#include <QVBoxLayout>

#include <memory>

namespace ostrel::test {

class ReaderTest : public KitTest {
protected:
    void SetUp() override
    {
        shipped.setFallback(&files);
        shipped.put(kIndexPath, norvanIndex(shippedFile(kIndexPath)));
        KitTest::SetUp();
        AppCopyScope::provide(window, AppCopy(UiLanguage::en));
        runTask(profiles.initialize());
        const UserProfile profile = runTask(profiles.createProfile(QStringLiteral("Reader"))).profile;
        runTask(profiles.selectProfile(profile.id));
    }

    void TearDown() override
    {
        delete window;
        window = nullptr;
        drainEvents(50); // loads still under way end and store nothing
        flushDeletes();
        KitTest::TearDown();
    }

    ReaderInputs inputs(const QString &bookId, int chapter)
    {
        ReaderInputs in;
        in.bookId = bookId;
        in.chapter = chapter;
        return in;
    }

    // Opens the reader as the page stack's first page (or on top of a first page) and waits
    // for its first load.
    ReaderScreen *open(ReaderInputs in, QSize size = {800, 600}, bool pushed = false)
    {
        window->resize(size);
        services.handle.bible = &currentBible();
        services.handle.assets = source;
        auto *reader = new ReaderScreen(services, std::move(in));
        if (pushed) {
            auto *home = new QWidget;
            home->setObjectName("home-page");
            stack = new PageStack(home, window);
        } else {
            stack = new PageStack(reader, window);
        }
        auto *layout = window->layout() ? window->layout() : new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(stack);
        stack->show();
        if (pushed)
            stack->pushPage(reader);
        waitLoaded(reader);
        return reader;
    }

    ReaderScreen *open(const QString &bookId, int chapter, QSize size = {800, 600})
    {
        return open(inputs(bookId, chapter), size);
    }

    // The reader on top of the stack now (it may have replaced itself).
    ReaderScreen *reader() const { return stack ? qobject_cast<ReaderScreen *>(stack->top()) : nullptr; }

    static void waitLoaded(ReaderScreen *reader)
    {
        ASSERT_TRUE(waitUntil([reader] { return !reader->session()->isLoading(); }, 5000));
        drainEvents();
    }

    // A widget by key inside the reader, or inside one column when given.
    template <class T = QWidget>
    T *key(const QString &name, const QString &column = QString()) const
    {
        QWidget *root = reader();
        if (!column.isEmpty())
            root = root->findChild<QWidget *>(QStringLiteral("parallel-column-") + column);
        return root ? root->findChild<T *>(name) : nullptr;
    }

    // What the app bar's buttons show: the book list hidden, the translation panel open.
    bool bookListHidden() const
    {
        auto *toggle = key<QAbstractButton>("reader-panel-toggle");
        return toggle && toggle->toolTip() == "Show books";
    }
    bool panelOpen() const
    {
        auto *button = key<TranslationButton>("translation-accordion");
        return button && button->panelOpen();
    }

    // The shown widget with the key anywhere in the window (sheets included).
    template <class T = QWidget>
    T *shown(const QString &name) const
    {
        for (T *widget : window->findChildren<T *>(name)) {
            if (widget->isVisible())
                return widget;
        }
        return nullptr;
    }

    ChapterRegion *verseCell(const QString &number) const { return key<ChapterRegion>("verse-" + number); }

    void click(QWidget *widget)
    {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        drainEvents();
    }

    // Taps a verse's number cell in the base column.
    void tapVerse(const QString &number)
    {
        ChapterRegion *cell = verseCell(number);
        ASSERT_NE(cell, nullptr) << number.toStdString();
        QTest::mouseClick(cell->column(), Qt::LeftButton, {}, cell->rect().center());
        drainEvents();
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, key, modifiers);
        drainEvents();
    }

    // Uses assets in memory: the shipped files named, with delays, gates and failures to set.
    void useMemoryAssets(const QStringList &paths)
    {
        for (const QString &path : paths)
            memory.put(path, path == kIndexPath ? norvanIndex(shippedFile(path)) : shippedFile(path));
        source = &memory;
        memoryBible = std::make_unique<BibleService>(&memory);
    }

    // The primary index as it ships, naming the text it holds.
    void useShippedIndex()
    {
        shipped.put(kIndexPath, shippedFile(kIndexPath));
        if (memory.exists(kIndexPath))
            memory.put(kIndexPath, shippedFile(kIndexPath));
    }
    BibleService &currentBible() { return memoryBible ? *memoryBible : bible; }

    QTemporaryDir folder;
    FileAssetSource files{QStringLiteral(OSTREL_SOURCE_DIR)};
    MemoryAssetSource shipped; // the files, with the index as the Norvan text's
    MemoryAssetSource memory;
    AssetSource *source = &shipped;
    BibleService bible{&shipped};
    std::unique_ptr<BibleService> memoryBible;
    ProfileService profiles{folder.path(), &bible};
    TestScreenServices services{profiles, bible}; // the Bible text and files of the last open()
    PageStack *stack = nullptr;
};

} // namespace ostrel::test
