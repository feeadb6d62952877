#pragma once

// The profile chooser: the whole screen while no profile is active. The list view shows the
// logo, the title, a card per profile (or the empty state), "Create a profile" and a note on
// accounts; the create form replaces the list inside the same screen. Choosing or creating a
// profile calls `onSelected`, after which the root shows the home screen in its place.
//
// It stands on the theme's surface with the theme's text colours in both brightnesses.
//
// Keys: "profile-selection" (the screen), "profile-list", "profile-card-" + id and
// "profile-card-menu-" + id (profile_card.h), the menu's "profile-menu-edit",
// "profile-menu-link", "profile-menu-delete" (profile_card_menu.h), "profile-empty",
// "profile-create" (the list's create button), "profile-account-unavailable" (the offline
// note; the configured note is "accountLinkGuide"), the create form's keys
// (profile_create_form.h) and the dialogs' keys (profile_dialogs.h).

#include <QHash>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QScrollArea;
class QStackedLayout;
class QStackedWidget;
class QVBoxLayout;

namespace ostrel {

class AccountLinkGuide;
class AppCopy;
class AuthService;
class FirestoreSyncService;
class ProfileCard;
class ProfileCreateForm;
class ProfileSelectionSession;
class ProfileService;
struct UserProfile;

class ProfileSelectionScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr double kLogoSize = 88;
    static constexpr int kMaxContentWidth = 560;

    ProfileSelectionScreen(ProfileService *profiles, AuthService *auth, FirestoreSyncService *sync,
                           std::function<void()> onSelected, QWidget *parent = nullptr);

    ProfileSelectionSession *session() const { return m_session; }
    ProfileCreateForm *createForm() const { return m_form; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *buildList();
    QWidget *buildEmptyState();
    void retranslate(const AppCopy &copy);
    void refreshView();
    void refreshProfiles();
    void refreshAccountNote();
    void showMenu(ProfileCard *card);
    void handleProfileAction(const UserProfile &profile, const QString &value);

    ProfileService *m_profiles;
    AuthService *m_auth;
    FirestoreSyncService *m_sync;
    ProfileSelectionSession *m_session;

    QStackedLayout *m_pages = nullptr;
    QWidget *m_listPage = nullptr;
    ProfileCreateForm *m_form = nullptr;

    QLabel *m_bible = nullptr;
    QLabel *m_appName = nullptr;
    QLabel *m_choose = nullptr;
    QStackedWidget *m_listArea = nullptr;
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_cards = nullptr;
    QHash<QString, ProfileCard *> m_cardsById;
    QWidget *m_empty = nullptr;
    QLabel *m_noProfiles = nullptr;
    QLabel *m_makeProfile = nullptr;
    QPushButton *m_create = nullptr;
    QVBoxLayout *m_noteSlot = nullptr;
    QWidget *m_note = nullptr;
    int m_noteKind = -1; // 0 offline text, 1 guide
};

} // namespace ostrel
