/*
 * Builds the my-page settings screen: a scrolling column holding a profile card, reading settings,
 * link rows and translation facts. These are kept in step with a SettingsSession created as a
 * child of the screen. The session's change signals drive refreshProfile, refreshSettings and
 * refreshFacts, and retranslate runs all three after setting the fixed texts whenever the app's
 * copy changes. Widgets that depend on state (the language segments, the account guide and the
 * link line's style) are rebuilt only when the cached value they were built from differs. Account
 * deletion runs as a coroutine: it confirms by dialog, deletes through the session and logs out
 * only on success.
 */
#include "app/screens/my_page/settings_screen.h"

#include "app/core/async.h"
#include "app/core/build_settings.h"
#include "app/l10n/app_copy.h"
#include "app/l10n/app_copy_scope.h"
#include "app/platform/url_launcher.h"
#include "app/screens/admin/connected_admin_page.h"
#include "app/screens/my_page/settings_session.h"
#include "app/screens/my_page/translation_facts.h"
#include "app/screens/screen_services.h"
#include "app/screens/verse_notification_settings/verse_notification_settings_screen.h"
#include "app/services/cloud/auth_service.h"
#include "app/services/settings/app_settings.h"
#include "app/theme/app_theme.h"
#include "app/theme/theme_applier.h"
#include "app/theme/theme_roles.h"
#include "app/widget_tree/alive.h"
#include "app/widget_tree/focused_wheel.h"
#include "app/widgets/account_link/account_link_dialog.h"
#include "app/widgets/account_link/account_link_guide.h"
#include "app/widgets/app_menu_button_slot.h"
#include "app/widgets/content_width.h"
#include "app/widgets/copyright_page.h"
#include "app/widgets/elided_label.h"
#include "app/widgets/kit/alert_dialog.h"
#include "app/widgets/kit/icons.h"
#include "app/widgets/kit/kit_button.h"
#include "app/widgets/kit/list_row.h"
#include "app/widgets/kit/overlay_host.h"
#include "app/widgets/kit/page_app_bar.h"
#include "app/widgets/kit/page_stack.h"
#include "app/widgets/kit/segmented_control.h"
#include "app/widgets/kit/tab_order.h"
#include "app/widgets/profile_avatar.h"
#include "app/widgets/text_scale_buttons.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace ostrel {

namespace {

// The avatar's radius and letter size are passed to ProfileAvatar. kSide is the side margin of the
// profile section and of every sideBox.
constexpr double kAvatarRadius = 40;
constexpr double kAvatarLetter = 32;
constexpr int kSide = 16;

// A rule between sections, drawn by its theme role.
QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    setThemeRole(line, ThemeRole::hDivider);
    return line;
}

// Appends a nested box to column with side margins kSide, the given top and bottom margins and
// spacing 8. The box is returned for the caller to fill.
QVBoxLayout *sideBox(QVBoxLayout *column, int top = 0, int bottom = 0)
{
    auto *box = new QVBoxLayout;
    box->setContentsMargins(kSide, top, kSide, bottom);
    box->setSpacing(8);
    column->addLayout(box);
    return box;
}

} // namespace

SettingsScreen::SettingsScreen(const ScreenServices &services, std::function<void()> onLogout, Options options,
                               QWidget *parent)
    : QWidget(parent),
      m_services(services),
      m_session(new SettingsSession(services.profiles, services.auth, services.sync, services.settings,
                                    services.isAdmin, std::move(onLogout), services.bible, this)),
      m_options(std::move(options))
{
    // Empty addresses in the options fall back to the build's privacy and support addresses. The
    // link rows read them only at click time.
    if (m_options.privacyUrl.isEmpty())
        m_options.privacyUrl = QString::fromUtf8(build::privacyUrl);
    if (m_options.supportUrl.isEmpty())
        m_options.supportUrl = QString::fromUtf8(build::supportUrl);
    setObjectName(QStringLiteral("my-page"));

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    // The title starts empty; retranslate sets it, and it resets it on every language change.
    m_bar = new PageAppBar(QString(), this);
    m_bar->setObjectName(QStringLiteral("my-page-app-bar"));
    m_bar->setLeading(new AppMenuButtonSlot);
    page->addWidget(m_bar);

    // The builders run in column order and set the member pointers that retranslate and the
    // refresh methods use. retranslate at the end of the constructor must therefore come after all
    // of them.
    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("my-page-list"));
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 16, 0, 24);
    column->setSpacing(16);
    column->addWidget(buildProfileSection());
    column->addWidget(divider(list));
    column->addWidget(buildSettingsSection());
    column->addWidget(divider(list));
    column->addWidget(buildLinksSection());
    column->addWidget(divider(list));
    m_facts = new TranslationFacts(list);
    column->addWidget(m_facts);
    column->addStretch(1);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("my-page-scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list sits inside a ContentWidth as the scroll area's widget. widgetResizable lets it
    // follow the viewport width, and horizontal scrolling is off.
    scroll->setWidget(new ContentWidth(list));
    page->addWidget(scroll, 1);

    // Profile and account changes redo only the profile card. Settings and Bible changes redo both
    // the settings rows and the facts.
    connect(m_session, &SettingsSession::profilesChanged, this, &SettingsScreen::refreshProfile);
    connect(m_session, &SettingsSession::accountChanged, this, &SettingsScreen::refreshProfile);
    connect(m_session, &SettingsSession::settingsChanged, this, [this] {
        refreshSettings();
        refreshFacts();
    });
    connect(m_session, &SettingsSession::bibleChanged, this, [this] {
        // What is offered follows too: a text that could not be read is offered no more.
        refreshSettings();
        refreshFacts();
    });
    // Shown only when an overlay host is found. Both the chosen and the shown translation go into
    // the message.
    connect(m_session, &SettingsSession::translationUnreadable, this, [this](const QString &chosen, const QString &shown) {
        if (OverlayHost *host = OverlayHost::of(this))
            host->showSnackBar(AppCopyScope::of(this).translationUnreadable(chosen, shown));
    });
    // depend reruns retranslate on later copy changes. The direct call applies the current copy
    // now.
    AppCopyScope::depend(this, [this](const AppCopy &copy) { retranslate(copy); });
    retranslate(AppCopyScope::of(this));
}

QWidget *SettingsScreen::buildProfileSection()
{
    auto *section = new QWidget;
    auto *outer = new QVBoxLayout(section);
    outer->setContentsMargins(kSide, 0, kSide, 0);
    // The card is hidden by refreshProfile while there is no active profile. The outer box only
    // adds the side margins.
    m_profileCard = new QFrame(section);
    m_profileCard->setObjectName(QStringLiteral("my-page-profile"));
    setThemeRole(m_profileCard, ThemeRole::card);
    outer->addWidget(m_profileCard);

    auto *column = new QVBoxLayout(m_profileCard);
    column->setContentsMargins(20, 20, 20, 16);
    column->setSpacing(8);
    m_avatar = new ProfileAvatar(kAvatarRadius, kAvatarLetter, m_profileCard);
    m_avatar->setObjectName(QStringLiteral("my-page-avatar"));
    column->addWidget(m_avatar, 0, Qt::AlignHCenter);
    m_name = new QLabel(m_profileCard);
    m_name->setObjectName(QStringLiteral("my-page-profile-name"));
    m_name->setTextFormat(Qt::PlainText);
    m_name->setAlignment(Qt::AlignHCenter);
    m_name->setWordWrap(true);
    setTextStyleRole(m_name, TextStyleRole::titleLarge);
    column->addWidget(m_name);

    auto *linkRow = new QHBoxLayout;
    linkRow->setSpacing(4);
    linkRow->addStretch(1);
    // The icon's text colour is set from the theme's onSurfaceVariant each time the theme scope
    // calls back.
    m_linkIcon = makeIconLabel(QStringLiteral("link"), 14, m_profileCard);
    ThemeScope::depend(m_linkIcon, [icon = m_linkIcon](const ThemeData &theme) {
        QPalette palette = icon->palette();
        palette.setColor(QPalette::WindowText, argbColor(theme.colors.onSurfaceVariant));
        icon->setPalette(palette);
    });
    linkRow->addWidget(m_linkIcon, 0, Qt::AlignVCenter);
    m_linkLine = new ElidedLabel(QString(), m_profileCard);
    m_linkLine->setObjectName(QStringLiteral("my-page-link-line"));
    // The label keeps its preferred width between the two stretches, so icon and line stay centred
    // together.
    m_linkLine->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    linkRow->addWidget(m_linkLine, 0, Qt::AlignVCenter);
    linkRow->addStretch(1);
    column->addLayout(linkRow);

    // An empty slot with 8 above it, where refreshProfile places the account guide.
    m_guideSlot = new QVBoxLayout;
    m_guideSlot->setContentsMargins(0, 8, 0, 0);
    column->addLayout(m_guideSlot);

    m_switchProfile = new PushButton(m_profileCard);
    m_switchProfile->setObjectName(QStringLiteral("switch-profile"));
    setThemeRole(m_switchProfile, ThemeRole::outlinedButton);
    m_switchProfile->setMinimumHeight(40);
    // Switching profile is the session's logout.
    connect(m_switchProfile, &QPushButton::clicked, m_session, &SettingsSession::logout);
    column->addSpacing(4);
    column->addWidget(m_switchProfile, 0, Qt::AlignHCenter);

    m_deleteAccount = new PushButton(m_profileCard);
    m_deleteAccount->setObjectName(QStringLiteral("delete-account"));
    setThemeRole(m_deleteAccount, ThemeRole::errorTextButton);
    // The deletion coroutine is started and not awaited. Its failures go to fireAndForget with
    // this prefix.
    connect(m_deleteAccount, &QPushButton::clicked, this,
            [this] { fireAndForget(confirmDeleteAccount(), QStringLiteral("Account deletion failed: ")); });
    column->addWidget(m_deleteAccount, 0, Qt::AlignHCenter);
    return section;
}

QWidget *SettingsScreen::buildSettingsSection()
{
    auto *section = new QWidget;
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_settingsHeading = makeSectionHeading(QStringLiteral("settings-heading"), section);
    column->addWidget(m_settingsHeading);

    // The row shows only the title and the language shown now. It takes no clicks; the segments
    // below do the choosing.
    m_languageRow = new ListRow(QStringLiteral("settings-language-row"), QString(), QString(), QString(), section);
    m_languageRow->setInteractive(false);
    column->addWidget(m_languageRow);
    // Starts without segments. refreshSettings swaps in a filled control whenever the session's
    // language list differs from m_languageList.
    m_languages = new SegmentedControl(QStringLiteral("settings-language"), section);
    sideBox(column, 0, 8)->addWidget(m_languages);

    m_translationTitle = new QLabel(section);
    m_translationTitle->setObjectName(QStringLiteral("settings-translation-title"));
    m_translationTitle->setTextFormat(Qt::PlainText);
    setTextStyleRole(m_translationTitle, TextStyleRole::bodyLarge);
    m_translation = new QComboBox(section);
    m_translation->setObjectName(QStringLiteral("settings-translation"));
    m_translation->setMinimumHeight(40);
    // A wheel scrolling the page must not change the translation on its way past.
    takeWheelOnlyWhenFocused(m_translation);
    m_translationTitle->setBuddy(m_translation);
    // activated fires only on a user's choice, not on setCurrentIndex. An item without an id is
    // ignored.
    connect(m_translation, &QComboBox::activated, this, [this](int index) {
        const QString id = m_translation->itemData(index).toString();
        if (!id.isEmpty())
            m_session->chooseTranslation(id);
    });
    QVBoxLayout *translationBox = sideBox(column, 8, 8);
    translationBox->addWidget(m_translationTitle);
    translationBox->addWidget(m_translation);

    m_textSize = new ListRow(QStringLiteral("settings-text-size"), QString(), QString(), QString(), section);
    m_textSize->setInteractive(false);
    // The buttons work on the session's profiles, where the text scale is kept.
    m_textSize->setTrailing(new TextScaleButtons(m_session->profiles()));
    column->addWidget(m_textSize);

    m_brightness = new QLabel(section);
    m_brightness->setObjectName(QStringLiteral("settings-brightness"));
    m_brightness->setTextFormat(Qt::PlainText);
    setTextStyleRole(m_brightness, TextStyleRole::titleMedium);
    m_theme = new SegmentedControl(QStringLiteral("settings-theme"), section);
    // Segment values are the theme mode names with empty labels. retranslate fills the labels, and
    // chosen maps a value back through themeModeFromName.
    for (ThemeMode mode : {ThemeMode::system, ThemeMode::light, ThemeMode::dark})
        m_theme->addSegment(themeModeName(mode), QString());
    connect(m_theme, &SegmentedControl::chosen, this,
            [this](const QString &value) { m_session->chooseTheme(themeModeFromName(value)); });
    QVBoxLayout *themeBox = sideBox(column, 8, 0);
    themeBox->addWidget(m_brightness);
    themeBox->addWidget(m_theme);
    return section;
}

QWidget *SettingsScreen::buildLinksSection()
{
    auto *section = new QWidget;
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Each row gets its key and icon and is appended to the column in call order, which is the
    // order on screen.
    const auto row = [section, column](const char *key, const char *icon) {
        auto *link = new ListRow(QString::fromLatin1(key), QString::fromLatin1(icon), QString(), QString(), section);
        column->addWidget(link);
        return link;
    };
    m_dailyVerse = row("open-verse-settings", "notifications_none");
    connect(m_dailyVerse, &ListRow::clicked, this, [this] {
        // The page is built in the language shown now. push deletes it if no page stack is found.
        push(new VerseNotificationSettingsScreen(m_session->shownLanguage(), m_options.verseSettings));
    });
    m_copyright = row("open-copyright", "copyright");
    connect(m_copyright, &ListRow::clicked, this, [this] { push(new CopyrightPage(m_session->copy().copyright())); });
    m_privacy = row("open-privacy", "privacy_tip");
    connect(m_privacy, &ListRow::clicked, this, [this] { open(m_options.privacyUrl); });
    m_support = row("open-support", "help_outline");
    connect(m_support, &ListRow::clicked, this, [this] { open(m_options.supportUrl); });
    m_versions = row("open-versions", "admin_panel_settings");
    // The admin page is given the session's admin flag and auth service, along with the versions
    // and admin email from the options.
    connect(m_versions, &ListRow::clicked, this, [this] {
        push(new ConnectedAdminPage(m_session->isAdmin(), *m_session->auth(), m_options.versions, m_options.adminEmail));
    });
    return section;
}

void SettingsScreen::setAdmin(bool isAdmin)
{
    // The session holds the flag. Its settings signal then lets refreshSettings show or hide the
    // versions row.
    m_session->setAdmin(isAdmin);
}

void SettingsScreen::retranslate(const AppCopy &copy)
{
    m_bar->setTitle(copy.myPage());
    m_switchProfile->setText(copy.switchProfile());
    m_settingsHeading->setText(copy.readingSettings());
    m_languageRow->setTitle(copy.uiLanguage());
    m_translationTitle->setText(copy.translation());
    m_textSize->setTitle(copy.textSize());
    m_brightness->setText(copy.brightness());
    m_theme->setText(themeModeName(ThemeMode::system), copy.themeSystem());
    m_theme->setText(themeModeName(ThemeMode::light), copy.themeLight());
    m_theme->setText(themeModeName(ThemeMode::dark), copy.themeDark());
    // Clearing the cached list makes refreshSettings rebuild the segments even when the languages
    // are unchanged, so their labels come in the new language.
    m_languageList.clear(); // the labels of the segments follow the language
    refreshProfile();
    refreshSettings();
    refreshFacts();
}

void SettingsScreen::refreshProfile()
{
    const AppCopy copy = AppCopyScope::of(this);
    const std::optional<UserProfile> &profile = m_session->activeProfile();
    // Cached for the connect handler and for deletion, which read it later, after this call.
    m_sectionProfile = profile;
    // Without an active profile the card hides and its contents are left as they were. The
    // text-size subtitle is updated in either case.
    m_profileCard->setVisible(profile.has_value());
    m_textSize->setSubtitle(m_session->textSizeLine());
    if (!profile)
        return;
    m_avatar->setProfile(profile->name, profile->avatarColor);
    m_name->setText(profile->name);
    const bool linked = profile->linkedAccountId.has_value();
    m_linkIcon->setVisible(linked);
    // A linked profile without an email shows the copy's linked text; an unlinked one shows
    // unlinked. The tooltip repeats whatever is shown, in case the line is elided.
    m_linkLine->setText(linked ? profile->linkedAccountEmail.value_or(copy.linked()) : copy.unlinked());
    m_linkLine->setToolTip(m_linkLine->text());
    // m_linkStyle caches the last linked state as 0 or 1, so the text-style binding is replaced
    // only when that state flips.
    if (int(linked) != m_linkStyle) {
        m_linkStyle = int(linked);
        followTextStyle(m_linkLine, [linked](const ThemeData &theme) {
            return theme.text.bodySmall.copyWith(12, {},
                                                 linked ? theme.colors.onSurfaceVariant : theme.colors.faintText);
        });
    }

    // The guide explains accounts to an unlinked profile; it has a connect button only when
    // the cloud is configured.
    const int guideKind = linked ? -1 : (m_session->canConnect() ? 1 : 0);
    // The kinds are -1 for linked (no guide), 0 for a guide without a button and 1 for a guide
    // with one. For example, an unlinked profile with the cloud configured gives 1. Only a change
    // of kind replaces the guide: the old one is deleted later, and -1 leaves the slot empty.
    if (guideKind != m_guideKind) {
        m_guideKind = guideKind;
        if (m_guide)
            m_guide->deleteLater();
        m_guide = nullptr;
        if (guideKind == 0) {
            m_guide = new AccountLinkGuide;
        } else if (guideKind == 1) {
            AccountLinkGuide::Options options;
            options.canConnect = true;
            // Reads the cached profile at click time and does nothing when there is none.
            options.onConnect = [this] {
                if (!m_sectionProfile)
                    return;
                fireAndForget(showAccountLinkDialog(m_session->auth(), this, *m_sectionProfile, m_session->profiles(),
                                                    m_session->sync()),
                              QStringLiteral("Account link failed: "));
            };
            m_guide = new AccountLinkGuide(options);
        }
        if (m_guide)
            m_guideSlot->addWidget(m_guide);
        // The tab order is redone because the guide's widgets came or went.
        orderTabStops(this);
    }
    // The delete button's text and visibility are reset on every profile refresh, whether the card
    // is shown or not.
    m_deleteAccount->setText(m_session->copy().deleteAccount());
    m_deleteAccount->setVisible(m_session->canDeleteAccount());
}

void SettingsScreen::refreshSettings()
{
    const AppCopy copy = AppCopyScope::of(this);
    const UiLanguage shown = m_session->shownLanguage();
    m_languageRow->setSubtitle(copy.languageName(shown));
    const QList<UiLanguage> languages = m_session->languages();
    if (languages != m_languageList) {
        // Another set of languages (the administrator's) or of labels: the segments anew.
        m_languageList = languages;
        // Built without a parent; replaceWidget puts it into the old control's place in the
        // layout.
        auto *fresh = new SegmentedControl(QStringLiteral("settings-language"));
        for (UiLanguage language : languages) {
            fresh->addSegment(uiLanguageCode(language),
                              language == UiLanguage::ko ? copy.languageKorean() : copy.languageName(language));
        }
        connect(fresh, &SegmentedControl::chosen, this, [this](const QString &code) {
            if (const std::optional<UiLanguage> language = uiLanguageFromName(code))
                m_session->chooseLanguage(*language);
        });
        // replaceWidget returns the old layout item, which is deleted here. The old control is
        // hidden and loses its object name at once, so a lookup by "settings-language" finds only
        // the new one before deleteLater runs.
        delete m_languages->parentWidget()->layout()->replaceWidget(m_languages, fresh); // its old item is ours
        m_languages->hide();
        m_languages->setObjectName(QString());
        m_languages->deleteLater();
        m_languages = fresh;
    }
    // The selection is set on every refresh, whether the control was rebuilt or not.
    m_languages->setSelected(uiLanguageCode(shown));

    const QStringList ids = m_session->translations();
    QStringList present;
    for (int i = 0; i < m_translation->count(); ++i)
        present << m_translation->itemData(i).toString();
    // Blocks every combo-box signal while items are cleared, refilled and selected below.
    const QSignalBlocker quiet(m_translation);
    // Items are rebuilt when the ids differ from those present, or when the titles were made in
    // another language, which is kept in the "language" property. An unset property reads as 0.
    if (present != ids || m_translation->property("language").toInt() != int(copy.language())) {
        m_translation->clear();
        for (const QString &id : ids)
            m_translation->addItem(m_session->translationTitle(id), id);
        m_translation->setProperty("language", int(copy.language()));
    }
    // An id that is not listed gives findData -1, which leaves no item current.
    m_translation->setCurrentIndex(m_translation->findData(m_session->selectedTranslation()));

    m_theme->setSelected(themeModeName(m_session->settings()->themeMode()));

    // The page's own texts come from the session's MyPageCopy, not from the AppCopy used above.
    const MyPageCopy own = m_session->copy();
    m_dailyVerse->setTitle(own.dailyVerse());
    m_dailyVerse->setSubtitle(own.dailyVerseTimes());
    m_copyright->setTitle(own.copyright());
    m_privacy->setTitle(own.privacyPolicy());
    m_support->setTitle(own.support());
    m_versions->setTitle(own.versions());
    // The versions row is visible only to an administrator.
    m_versions->setVisible(m_session->isAdmin());
    m_deleteAccount->setText(own.deleteAccount());
    // The tab order is redone last, after rows were shown, hidden or rebuilt.
    orderTabStops(this);
}

void SettingsScreen::refreshFacts()
{
    // The facts get the session's index and both copies, so they follow language and translation
    // alike.
    m_facts->setIndex(m_session->index(), AppCopyScope::of(this), m_session->copy());
    orderTabStops(this);
}

void SettingsScreen::push(QWidget *page)
{
    // Without a page stack the page is deleted later rather than left without an owner.
    if (PageStack *stack = PageStack::of(this))
        stack->pushPage(page);
    else
        page->deleteLater();
}

void SettingsScreen::open(const QString &address)
{
    UrlLauncher::instance().open(QUrl(address));
}

QCoro::Task<> SettingsScreen::confirmDeleteAccount()
{
    const Alive alive(this);
    // Messages go where the page is now, even if the home screen changes meanwhile.
    const QPointer<OverlayHost> host = OverlayHost::of(this);
    if (!host)
        co_return;
    // The profile and copy are taken before the dialog opens, so the deletion targets the profile
    // shown when the user was asked.
    const std::optional<UserProfile> profile = m_sectionProfile;
    const MyPageCopy own = m_session->copy();
    auto *dialog = new AlertDialog(own.deleteTitle(), own.deleteBody());
    dialog->setObjectName(QStringLiteral("delete-account-dialog"));
    // Cancel answers false and Delete true; the confirm button takes the error style.
    dialog->addAnswer(own.cancel(), QStringLiteral("cancel-delete-account"), false);
    QPushButton *confirm = dialog->addAnswer(own.deleteLabel(), QStringLiteral("confirm-delete-account"), true);
    setThemeRole(confirm, ThemeRole::errorTextButton);
    auto question = host->showDialog<bool>(dialog);
    const std::optional<bool> answer = co_await question;
    // A closed dialog, Cancel or a destroyed screen ends it here, before anything is deleted.
    if (!answer.value_or(false) || !alive)
        co_return;
    // Without a cached profile the session is given no id.
    std::optional<QString> profileId;
    if (profile)
        profileId = profile->id;
    auto deletion = m_session->deleteAccount(profileId);
    const std::optional<SettingsSession::Deletion> outcome = co_await deletion;
    // None from the session, or a screen gone during the deletion, ends it without a message.
    if (!outcome || !alive)
        co_return;
    // host is a QPointer and may have gone during the awaits, so it is checked again.
    if (host)
        host->showSnackBar(outcome->message, OverlayHost::kDefaultSnackBarDuration);
    // Logout runs only when the outcome says the account was deleted; otherwise only the message
    // shows.
    if (outcome->deleted)
        m_session->logout();
}

} // namespace ostrel
