/*
 * Hosts the profile chooser as a two-page stack, the list page at index 0 and the create form at
 * 1, each wrapped by centred. ProfileSelectionSession holds the state: its changed signal switches
 * the page, and profilesChanged rebuilds the cards and the account note. Cards are kept by profile
 * id across rebuilds, so a profile's card and its connections last as long as the profile. Menu
 * choices open the rename, delete or account-link dialogs, and theme and language changes repaint
 * or retranslate every text, the cards and the form included.
 */
#include "app/screens/profile_selection/profile_selection_screen.h"

#include "app/core/async.h"
#include "app/l10n/app_copy.h"
#include "app/l10n/app_copy_scope.h"
#include "app/screens/profile_selection/profile_card.h"
#include "app/screens/profile_selection/profile_card_menu.h"
#include "app/screens/profile_selection/profile_create_form.h"
#include "app/screens/profile_selection/profile_dialogs.h"
#include "app/screens/profile_selection/profile_selection_session.h"
#include "app/theme/app_theme.h"
#include "app/theme/theme_applier.h"
#include "app/theme/theme_roles.h"
#include "app/widgets/account_link_dialog.h"
#include "app/widgets/account_link_guide.h"
#include "app/widgets/brand_logo.h"
#include "app/widgets/kit/icons.h"
#include "app/widgets/kit/kit_button.h"
#include "app/widgets/wrapped_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace ostrel {

namespace {

constexpr qint64 kMutedColor = 0xFF7D8797; // icons: text takes the theme's faint text colour
constexpr int kPageMargin = 24;
constexpr int kMinListHeight = 150;

// The content centred at most kMaxContentWidth wide, with the page's margins. It fills the
// window's height, and scrolls as a whole when the window is shorter than it needs.
QWidget *centred(QWidget *content)
{
    auto *inner = new QWidget;
    inner->setAutoFillBackground(false);
    auto *row = new QHBoxLayout(inner);
    row->setContentsMargins(kPageMargin, kPageMargin, kPageMargin, kPageMargin);
    // The stretches have factor 0 against 1 for the content, so the content takes the width up to
    // kMaxContentWidth and the two stretches share what is left equally, which centres it; below
    // that width the content fills the row.
    row->addStretch(0);
    content->setMaximumWidth(ProfileSelectionScreen::kMaxContentWidth);
    row->addWidget(content, 1);
    row->addStretch(0);
    auto *page = new QScrollArea;
    page->setFrameShape(QFrame::NoFrame);
    // A resizable widget lets inner grow to the viewport's height, so the page fills the window
    // and scrolls only when its content needs more.
    page->setWidgetResizable(true);
    page->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab visits the controls inside, which scroll into view; the area itself shows no focus.
    page->setFocusPolicy(Qt::NoFocus);
    // Neither the viewport nor inner fills its background, so the surface painted by paintEvent
    // shows through.
    page->viewport()->setAutoFillBackground(false);
    page->setWidget(inner);
    return page;
}

QLabel *centredLabel(const QString &key, QWidget *parent)
{
    return makeWrappedLabel(key, parent, Qt::AlignHCenter);
}

TextStyle muted(const ThemeData &theme, const TextStyle &style)
{
    return style.copyWith({}, {}, theme.colors.onSurfaceVariant);
}

} // namespace

ProfileSelectionScreen::ProfileSelectionScreen(ProfileService *profiles, AuthService *auth, FirestoreSyncService *sync,
                                               std::function<void()> onSelected, QWidget *parent)
    : QWidget(parent),
      m_profiles(profiles),
      m_auth(auth),
      m_sync(sync),
      m_session(new ProfileSelectionSession(profiles, auth, std::move(onSelected), this))
{
    setObjectName(QStringLiteral("profile-selection"));
    m_pages = new QStackedLayout(this);
    m_listPage = centred(buildList());
    // The form is kept apart from its centred wrapper, for retranslate and for moving focus into
    // its name field.
    m_form = new ProfileCreateForm(m_session);
    m_pages->addWidget(m_listPage);
    m_pages->addWidget(centred(m_form));

    connect(m_session, &ProfileSelectionSession::changed, this, &ProfileSelectionScreen::refreshView);
    connect(m_session, &ProfileSelectionSession::profilesChanged, this, [this] {
        refreshProfiles();
        refreshAccountNote();
    });
    // A theme change only repaints, since paintEvent reads the surface colour from the current
    // theme.
    ThemeScope::depend(this, [this](const ThemeData &) { update(); });
    AppCopyScope::depend(this, [this](const AppCopy &copy) { retranslate(copy); });
    // Profiles and the note come before retranslate, which writes into the cards and the offline
    // note; refreshView runs last and changes nothing here, as the stack already stands at index
    // 0.
    refreshProfiles();
    refreshAccountNote();
    retranslate(AppCopyScope::of(this));
    refreshView();
}

QWidget *ProfileSelectionScreen::buildList()
{
    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("profile-list-view"));
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    column->addWidget(new BrandLogo(kLogoSize, list), 0, Qt::AlignHCenter);
    column->addSpacing(16);
    m_bible = centredLabel(QStringLiteral("profile-selection-title"), list);
    followTextStyle(m_bible, [](const ThemeData &theme) {
        TextStyle style = theme.text.displayLarge.copyWith({}, 300);
        style.letterSpacing = 2;
        return style;
    });
    column->addWidget(m_bible);
    column->addSpacing(4);
    m_appName = centredLabel(QStringLiteral("profile-selection-app-name"), list);
    followTextStyle(m_appName, [](const ThemeData &theme) { return muted(theme, theme.text.bodyMedium); });
    column->addWidget(m_appName);
    column->addSpacing(24);
    m_choose = centredLabel(QStringLiteral("profile-selection-choose"), list);
    setTextStyleRole(m_choose, TextStyleRole::titleMedium);
    column->addWidget(m_choose);
    column->addSpacing(12);

    // The list area shows either the scrolling cards or the empty state; refreshProfiles chooses
    // between them.
    m_listArea = new QStackedWidget(list);
    m_scroll = new QScrollArea(m_listArea);
    m_scroll->setObjectName(QStringLiteral("profile-list"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto *cards = new QWidget;
    cards->setAutoFillBackground(false);
    m_cards = new QVBoxLayout(cards);
    m_cards->setContentsMargins(0, 0, 0, 0);
    m_cards->setSpacing(8);
    m_scroll->setWidget(cards);
    m_listArea->addWidget(m_scroll);
    m_empty = buildEmptyState();
    m_listArea->addWidget(m_empty);
    // At least two cards show before the page itself scrolls.
    m_listArea->setMinimumHeight(kMinListHeight);
    // The list area's stretch of 1 gives it the page's spare height.
    column->addWidget(m_listArea, 1);
    column->addSpacing(12);

    m_create = new PushButton(list);
    m_create->setObjectName(QStringLiteral("profile-create"));
    m_create->setIcon(materialIcon(QStringLiteral("add"), QPalette::ButtonText));
    setThemeRole(m_create, ThemeRole::outlinedButton);
    m_create->setMinimumHeight(48);
    connect(m_create, &QPushButton::clicked, m_session, &ProfileSelectionSession::openCreateForm);
    column->addWidget(m_create);
    column->addSpacing(16);

    // The slot stays empty until refreshAccountNote puts the guide or the offline label in it.
    m_noteSlot = new QVBoxLayout;
    m_noteSlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_noteSlot);
    return list;
}

QWidget *ProfileSelectionScreen::buildEmptyState()
{
    auto *empty = new QWidget;
    empty->setObjectName(QStringLiteral("profile-empty"));
    auto *column = new QVBoxLayout(empty);
    column->setSpacing(8);
    column->addStretch(1);
    QLabel *icon = makeIconLabel(QStringLiteral("person_outline"), 64, empty);
    QPalette palette = icon->palette();
    palette.setColor(QPalette::WindowText, argbColor(kMutedColor));
    icon->setPalette(palette);
    column->addWidget(icon, 0, Qt::AlignHCenter);
    m_noProfiles = centredLabel(QStringLiteral("profile-empty-title"), empty);
    followTextStyle(m_noProfiles, [](const ThemeData &theme) { return muted(theme, theme.text.bodyLarge); });
    column->addWidget(m_noProfiles);
    m_makeProfile = centredLabel(QStringLiteral("profile-empty-body"), empty);
    followTextStyle(m_makeProfile, [](const ThemeData &theme) {
        return theme.text.bodyMedium.copyWith({}, {}, theme.colors.faintText);
    });
    column->addWidget(m_makeProfile);
    column->addStretch(1);
    return empty;
}

void ProfileSelectionScreen::retranslate(const AppCopy &copy)
{
    m_bible->setText(copy.bible());
    m_appName->setText(copy.appTitle());
    m_choose->setText(copy.chooseProfile());
    m_noProfiles->setText(copy.noProfiles());
    m_makeProfile->setText(copy.makeProfile());
    m_create->setText(copy.createProfile());
    for (ProfileCard *card : std::as_const(m_cardsById))
        card->retranslate(copy);
    // Only the offline note is a QLabel; an AccountLinkGuide makes the cast null and is left
    // alone.
    if (auto *offline = qobject_cast<QLabel *>(m_note))
        offline->setText(copy.accountUnavailable());
    m_form->retranslate(copy);
}

void ProfileSelectionScreen::refreshView()
{
    const int page = m_session->showsCreateForm() ? 1 : 0;
    // changed also fires for other edits, such as each keystroke in the name field; without this
    // return, focus would be pulled back on every one.
    if (m_pages->currentIndex() == page)
        return;
    m_pages->setCurrentIndex(page);
    // Opening the form puts the cursor in the name field, and leaving it puts focus back on the
    // create button.
    if (page == 1)
        m_form->nameField()->setFocus(Qt::OtherFocusReason);
    else
        m_create->setFocus(Qt::OtherFocusReason);
}

void ProfileSelectionScreen::refreshProfiles()
{
    const QList<UserProfile> profiles = m_session->profiles();
    // Emptying the layout deletes only its items: the cards stay children of the cards widget and
    // are reused below, and the old trailing stretch is freed.
    while (QLayoutItem *item = m_cards->takeAt(0))
        delete item;
    QHash<QString, ProfileCard *> shown;
    for (const UserProfile &profile : profiles) {
        // take both finds and removes, so after the loop m_cardsById holds only the cards of
        // profiles that are gone.
        ProfileCard *card = m_cardsById.take(profile.id);
        if (!card) {
            card = new ProfileCard(profile, m_scroll->widget());
            // The id is read from the card at click time, so it follows the card's latest profile.
            connect(card, &ProfileCard::activated, this, [this, card] {
                fireAndForget(m_session->selectProfile(card->profile().id), QStringLiteral("Profile not selected: "));
            });
            connect(card, &ProfileCard::menuRequested, this, [this, card] { showMenu(card); });
        }
        // On a new card this is a no-op, as the card was built from the same profile.
        card->setProfile(profile);
        m_cards->addWidget(card);
        shown.insert(profile.id, card);
    }
    // The stretch after the cards keeps them at the top of the scroll area.
    m_cards->addStretch(1);
    // Cards of profiles that are gone; one may be on the stack of its own signal.
    for (ProfileCard *gone : std::as_const(m_cardsById)) {
        gone->hide();
        gone->deleteLater();
    }
    m_cardsById = shown;
    // No profiles shows the empty state; the cast gives both branches one type.
    m_listArea->setCurrentWidget(profiles.isEmpty() ? m_empty : static_cast<QWidget *>(m_scroll));
}

void ProfileSelectionScreen::refreshAccountNote()
{
    const int kind = m_session->isCloudConfigured() ? 1 : 0;
    // Only a change of kind rebuilds the note, so each profilesChanged with the same cloud state
    // keeps the widget as it is.
    if (kind == m_noteKind)
        return;
    m_noteKind = kind;
    delete m_note;
    if (kind == 1) {
        m_note = new AccountLinkGuide(m_listPage);
    } else {
        QLabel *offline = centredLabel(QStringLiteral("profile-account-unavailable"), m_listPage);
        followTextStyle(offline, [](const ThemeData &theme) {
            return theme.text.bodyMedium.copyWith(13, {}, theme.colors.faintText);
        });
        // Its text is set here because retranslate reaches it only at the next language change.
        offline->setText(AppCopyScope::of(this).accountUnavailable());
        m_note = offline;
    }
    m_noteSlot->addWidget(m_note);
}

void ProfileSelectionScreen::showMenu(ProfileCard *card)
{
    // The menu is a child of the card, and the triggered handler captures the profile by value as
    // it was when the menu opened.
    auto *menu = new ProfileCardMenu(card->profile(), m_session->isCloudConfigured(), AppCopyScope::of(this), card);
    connect(menu, &QMenu::triggered, this, [this, profile = card->profile()](QAction *action) {
        handleProfileAction(profile, action->data().toString());
    });
    // Under the button, its end aligned with the button's end.
    QToolButton *button = card->menuButton();
    // Polishing first gives sizeHint the menu's styled width; the x offset then puts the menu's
    // end at the button's end: a 40-wide button and a 200-wide menu give an offset of -160, just
    // below the button.
    menu->ensurePolished();
    menu->popup(button->mapToGlobal(QPoint(button->width() - menu->sizeHint().width(), button->height())));
}

void ProfileSelectionScreen::handleProfileAction(const UserProfile &profile, const QString &value)
{
    // A value that matches none of the three does nothing.
    if (value == ProfileSelectionSession::kEdit)
        openRenameDialog(this, m_profiles, profile);
    else if (value == ProfileSelectionSession::kLink)
        fireAndForget(showAccountLinkDialog(m_auth, this, profile, m_profiles, m_sync),
                      QStringLiteral("Account link dialog failed: "));
    else if (value == ProfileSelectionSession::kDelete)
        openDeleteDialog(this, m_profiles, profile);
}

void ProfileSelectionScreen::paintEvent(QPaintEvent *)
{
    // The theme's surface: cream in the light theme, and dark under the dark theme's light text.
    QPainter painter(this);
    painter.fillRect(rect(), argbColor(themeOf(this).colors.surface));
}

} // namespace ostrel
