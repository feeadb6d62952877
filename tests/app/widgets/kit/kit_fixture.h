#pragma once

// A shown, active window on the offscreen platform with the light theme, and a way to
// start an awaitable overlay or page and look at its answer later.

#include "app/theme/app_fonts.h"
#include "app/theme/theme_applier.h"
#include "tests/support/run_task.h"

#include <QApplication>
#include <QCoroTask>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>

namespace ostrel::test {

template <class T>
struct Pending {
    std::optional<std::optional<T>> result; // outer: finished; inner: the answer
    bool done() const { return result.has_value(); }
};

template <class T>
QCoro::Task<> capture(QCoro::Task<std::optional<T>> task, Pending<T> *out)
{
    out->result = co_await task;
}

class KitTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { loadAppFonts(); }

    void SetUp() override
    {
        window = new QWidget;
        window->setObjectName("test-window");
        window->resize(800, 600);
        ThemeApplier::apply(window, AppTheme::lightTheme());
        window->show();
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    void TearDown() override
    {
        delete window;
        drainEvents(); // let waiting coroutines hear "no answer" and end
        qApp->setStyleSheet(QString());
    }

    // Deletes what deleteLater() left: outside exec() the loop does not.
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    template <class T>
    T *find(const QString &key) const
    {
        return window->findChild<T *>(key);
    }

    QWidget *window = nullptr;
};

} // namespace ostrel::test
