#pragma once

// The chooser's form for a new profile: a back arrow with "New profile", a preview of the
// avatar, the name field, the colour swatches and the create button. It shows and changes the
// session's state; Esc goes back like the arrow.
// Keys: "profile-create-back", "profile-avatar-preview", "profile-name-field",
// "profile-swatch-" + colour ("profile-swatch-#4CAF50"), "profile-create-submit".

#include <QWidget>

#include <QHash>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace ostrel {

class AppCopy;
class ProfileAvatar;
class ProfileSelectionSession;
class ProfileSwatch;

class ProfileCreateForm : public QWidget {
    Q_OBJECT
public:
    explicit ProfileCreateForm(ProfileSelectionSession *session, QWidget *parent = nullptr);

    QLineEdit *nameField() const { return m_name; }
    void retranslate(const AppCopy &copy);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void refresh();
    void create();

    ProfileSelectionSession *m_session;
    QToolButton *m_back;
    QLabel *m_title;
    ProfileAvatar *m_preview;
    QLabel *m_nameLabel;
    QLineEdit *m_name;
    QLabel *m_colorLabel;
    QHash<QString, ProfileSwatch *> m_swatches;
    QPushButton *m_create;
};

} // namespace ostrel
