#pragma once

// My page as the first page of a tab's stack in the shell frame (shell_fixture.h), with a
// root stand-in that counts `onLogout`.

#include "app/screens/my_page/settings_screen.h"
#include "app/screens/my_page/settings_session.h"
#include "app/widgets/kit/list_row.h"
#include "app/widgets/kit/segmented_control.h"
#include "tests/app/screens/drawer/shell_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace ostrel::test {

class MyPageTest : public ShellTest {
protected:
    // The services, then the page for the administrator or not.
    void showPage(bool configured, bool isAdmin = false)
    {
        startShell(configured, isAdmin);
        openPage();
    }

    void openPage()
    {
        SettingsScreen::Options options;
        options.verseSettings = {reminders.notifications.get(), reminders.folder()};
        options.versions = VersionConfigStore(store);
        options.adminEmail = QStringLiteral("admin@example.org");
        services.handle.isAdmin = admin;
        page = new SettingsScreen(services, [this] { ++logouts; }, options);
        auto *layout = new QVBoxLayout(tabPage);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(page);
        drainEvents();
    }

    ListRow *row(const QString &key) const { return find<ListRow>(key); }
    QLabel *label(const QString &key) const { return find<QLabel>(key); }
    QPushButton *button(const QString &key) const { return find<QPushButton>(key); }
    QComboBox *translations() const { return find<QComboBox>("settings-translation"); }
    QStringList segmentValues(const QString &key) const
    {
        QStringList values;
        for (SegmentButton *segment : find<SegmentedControl>(key)->segments())
            values << segment->value();
        return values;
    }

    QPointer<SettingsScreen> page;
    int logouts = 0;
};

} // namespace ostrel::test
