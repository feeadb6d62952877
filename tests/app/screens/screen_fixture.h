#pragma once

// A tab page on a shown window: in a page stack under the window's overlay host, with the
// English texts, the shipped Bible text, a manual clock, and a profile service with an active
// profile on a temporary folder; `services` hands them to the page.

#include "app/core/asset_source.h"
#include "app/l10n/app_copy_scope.h"
#include "app/services/bible/bible_service.h"
#include "app/services/profiles/profile_service.h"
#include "app/widgets/kit/overlay_host.h"
#include "app/widgets/kit/page_stack.h"
#include "tests/app/widgets/kit/kit_fixture.h"
#include "tests/support/manual_clock.h"
#include "tests/support/test_screen_services.h"

#include <QAbstractButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace ostrel::test {

// The looks screenshots are taken in: light and dark in English, and light in Korean.
struct ScreenLook {
    const char *name;
    bool dark;
    UiLanguage language;
};
inline const ScreenLook kScreenLooks[] = {
    {"light", false, UiLanguage::en}, {"dark", true, UiLanguage::en}, {"ko", false, UiLanguage::ko}};

class ScreenTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        AppCopyScope::provide(window, AppCopy(UiLanguage::en));
        OverlayHost::of(window)->setSnackBarDuration(std::chrono::hours(1));
        runTask(bible.loadIndex());
        runTask(profiles.initialize());
        const UserProfile made = runTask(profiles.createProfile("Anna")).profile;
        runTask(profiles.selectProfile(made.id));
        settle();
        auto *layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
    }

    void TearDown() override
    {
        delete stack;
        stack = nullptr;
        settle();
        KitTest::TearDown();
    }

    // The page as the first page of a new stack in the window, which takes the given size.
    void place(QWidget *first, QSize size = {800, 600})
    {
        window->resize(size);
        delete stack;
        stack = new PageStack(first, window);
        window->layout()->addWidget(stack);
        stack->show();
        drainEvents();
    }

    // The widget of that key: the one shown when several have it (the app bar of a page under
    // another's, a dialog closed a moment ago).
    template <class T = QAbstractButton>
    T *key(const QString &name) const
    {
        const QList<T *> found = window->findChildren<T *>(name);
        for (T *widget : found) {
            if (widget->isVisible())
                return widget;
        }
        return found.isEmpty() ? nullptr : found.first();
    }

    void click(const QString &name)
    {
        auto *button = key(name);
        ASSERT_TRUE(button) << name.toStdString();
        ASSERT_TRUE(button->isVisible()) << name.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        drainEvents();
    }

    // Lets the profile's saves reach the disk and tell their listeners.
    void settle()
    {
        EXPECT_TRUE(waitUntil([this] { return profiles.saveState().status != SaveState::Status::saving; }));
        drainEvents();
    }

    void useLook(const ScreenLook &look)
    {
        ThemeApplier::apply(window, look.dark ? AppTheme::darkTheme() : AppTheme::lightTheme());
        AppCopyScope::provide(window, AppCopy(look.language));
    }

    QString snackText() const
    {
        SnackBar *bar = OverlayHost::of(window)->currentSnackBar();
        return bar ? bar->text() : QString();
    }

    ManualClock clock;
    QTemporaryDir dir;
    FileAssetSource assets{QStringLiteral(OSTREL_SOURCE_DIR)};
    BibleService bible{&assets};
    ProfileService profiles{dir.path(), &bible};
    TestScreenServices services{profiles, bible};
    PageStack *stack = nullptr;
};

} // namespace ostrel::test
