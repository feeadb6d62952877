/*
 * Sets up the profile chooser in the test window over the account services of AccountTest: SetUp
 * gives the window a zero-margin column, and showChooser adds a ProfileSelectionScreen to it with
 * a callback that counts selections. Helpers find cards, fields and buttons by object name and
 * open a card's menu.
 */
#pragma once

// The chooser in the test window, over the account services of account_fixture.h, with a
// root stand-in that counts `onSelected`.

#include "app/screens/profile_selection/profile_card.h"
#include "app/screens/profile_selection/profile_selection_screen.h"
#include "app/screens/profile_selection/profile_selection_session.h"
#include "tests/app/widgets/account_link/account_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace ostrel::test {

class ChooserTest : public AccountTest {
protected:
    void SetUp() override
    {
        AccountTest::SetUp();
        // showChooser adds the screen through window->layout(), so this layout must exist first.
        auto *column = new QVBoxLayout(window);
        column->setContentsMargins(0, 0, 0, 0);
    }

    void showChooser()
    {
        screen = new ProfileSelectionScreen(profiles.get(), auth.get(), sync.get(), [this] { ++selections; });
        window->layout()->addWidget(screen);
        drainEvents();
    }

    ProfileCard *card(const UserProfile &profile) const { return find<ProfileCard>("profile-card-" + profile.id); }
    QLineEdit *nameField() const { return find<QLineEdit>("profile-name-field"); }
    QPushButton *button(const QString &key) const { return find<QPushButton>(key); }
    // Unlike the picker fixture's click, this one does not drain events afterwards.
    void click(QWidget *widget) const { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }

    // Opens a card's menu and gives it (a popup, not a nested loop).
    QMenu *openMenu(const UserProfile &profile) const
    {
        click(card(profile)->menuButton());
        // Null when no popup is active or when the active popup is not a QMenu.
        return qobject_cast<QMenu *>(QApplication::activePopupWidget());
    }
    static QStringList entryKeys(const QMenu *menu)
    {
        QStringList keys;
        for (const QAction *action : menu->actions())
            keys << action->objectName();
        return keys;
    }

    // A QPointer, so it reads null once the screen is deleted.
    QPointer<ProfileSelectionScreen> screen;
    int selections = 0;
};

} // namespace ostrel::test
