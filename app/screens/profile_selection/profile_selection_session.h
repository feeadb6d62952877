#pragma once

// The state and rules of the profile chooser, apart from its widgets: whether the create form
// shows, the chosen colour and the typed name, what each card's menu offers, and selecting,
// creating, renaming and deleting profiles through the profile service.
//
// `onSelected` runs after a profile was selected or created and selected; the root then
// shows the home screen in the chooser's place, so nothing here touches itself after it.

#include "app/models/user_profile.h"

#include <QCoroTask>
#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

namespace ostrel {

class AuthService;
class ProfileService;

class ProfileSelectionSession : public QObject {
    Q_OBJECT
public:
    // Menu values of a profile card.
    static inline const QString kEdit = QStringLiteral("edit");
    static inline const QString kLink = QStringLiteral("link");
    static inline const QString kDelete = QStringLiteral("delete");

    ProfileSelectionSession(ProfileService *profiles, AuthService *auth, std::function<void()> onSelected,
                            QObject *parent = nullptr);

    // The swatches of the create form, in order: the colours the profile service deals out.
    static const QStringList &palette();
    // The menu values a card offers: "edit", "link" (not linked, cloud configured), "delete".
    static QStringList menuEntries(const UserProfile &profile, bool cloudConfigured);
    // The profile renamed to the trimmed name; none for a blank name.
    static std::optional<UserProfile> renamed(const UserProfile &profile, const QString &name);

    QList<UserProfile> profiles() const;
    bool isCloudConfigured() const;

    bool showsCreateForm() const { return m_showsCreateForm; }
    // The list's create button.
    void openCreateForm();
    // The form's back arrow: the name is cleared, the colour stays.
    void closeCreateForm();
    const QString &chosenColor() const { return m_chosenColor; }
    void chooseColor(const QString &color);
    const QString &name() const { return m_name; }
    void setName(const QString &name);
    // Whether the create button is enabled: a name that is not blank, and no create running.
    bool canCreate() const;
    bool isCreating() const { return m_creating; }

    // A card tap: selects the profile, then hands over to the root.
    QCoro::Task<> selectProfile(QString id);
    // Creates a profile with the trimmed name and the chosen colour, selects it and hands
    // over. Ignored while the name is blank or a create runs.
    QCoro::Task<> createProfile();

signals:
    // The form's state changed (which view, colour, name, running create).
    void changed();
    // The profiles or the cloud's availability changed: the list and notes follow.
    void profilesChanged();

private:
    ProfileService *m_profiles;
    AuthService *m_auth;
    std::function<void()> m_onSelected;
    bool m_showsCreateForm = false;
    QString m_chosenColor;
    QString m_name;
    bool m_creating = false;
};

} // namespace ostrel
