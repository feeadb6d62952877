#pragma once

// One profile in the chooser's list: its avatar, its name, whether it is connected to an
// account, and a menu button. Clicking the card (or Return or Space on it) chooses the profile.
// Keys: "profile-card-" + id, its menu button "profile-card-menu-" + id.

#include "app/models/user_profile.h"

#include <QFrame>

class QLabel;
class QToolButton;

namespace ostrel {

class AppCopy;
class ElidedLabel;
class ProfileAvatar;

class ProfileCard : public QFrame {
    Q_OBJECT
public:
    static constexpr double kAvatarRadius = 20;
    // The colour of the link line's icon; its text takes the theme's faint text colour.
    static constexpr qint64 kMutedColor = 0xFF7D8797;

    explicit ProfileCard(const UserProfile &profile, QWidget *parent = nullptr);

    const UserProfile &profile() const { return m_profile; }
    void setProfile(const UserProfile &profile);
    void retranslate(const AppCopy &copy);

    QToolButton *menuButton() const { return m_menu; }
    // The link line as shown: the e-mail, "Connected to an account" or "Not connected...".
    QString linkLine() const;

signals:
    void activated();
    void menuRequested();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void refresh(const AppCopy &copy);

    UserProfile m_profile;
    ProfileAvatar *m_avatar;
    ElidedLabel *m_name;
    QLabel *m_linkIcon;
    ElidedLabel *m_link;
    QToolButton *m_menu;
    bool m_keyboardFocus = false; // the ring shows where the keyboard is, not after a click
};

} // namespace ostrel
