#pragma once

// A profile card's menu: "Rename" ("edit"), "Connect an account" ("link", only for a profile
// without an account while the cloud is configured) and "Delete" ("delete", in the error
// colour). Shown with popup(), never exec(); it deletes itself when it closes.
// Keys of the entries: "profile-menu-" + value; each entry's data is its value.

#include <QMenu>

namespace ostrel {

class AppCopy;
struct UserProfile;

// No Q_OBJECT on purpose: it keeps QMenu's meta-object, so the kit's menu look applies to it.
class ProfileCardMenu : public QMenu {
public:
    ProfileCardMenu(const UserProfile &profile, bool cloudConfigured, const AppCopy &copy, QWidget *parent);

    // The text of a menu value in the copy's language.
    static QString label(const QString &value, const AppCopy &copy);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace ostrel
