/*
 * Builds the side menu: a themed header band with logo, app title and account line, then titled
 * sections of rows for account, language and translation, display, reading, and help. The widgets
 * are made once; retranslate sets the texts taken from the app copy and then calls refresh.
 * refresh fills every subtitle that depends on the current values, and the titles that come from
 * the drawer's own copy in the menu language; it runs again on each change of profiles, settings
 * or the Bible service. A row tap closes the menu and runs a callback, pushes a page on the
 * top-level page stack, opens an address, or starts a dialog coroutine that stores the choice.
 */
#include "app/screens/drawer/app_drawer.h"

#include "app/core/async.h"
#include "app/core/build_settings.h"
#include "app/l10n/app_copy.h"
#include "app/l10n/app_copy_scope.h"
#include "app/l10n/drawer_copy.h"
#include "app/l10n/languages.h"
#include "app/models/text_scale.h"
#include "app/platform/url_launcher.h"
#include "app/screens/screen_services.h"
#include "app/screens/verse_notification_settings/verse_notification_settings_screen.h"
#include "app/services/bible/bible_service.h"
#include "app/services/bible/translation_choice.h"
#include "app/services/profiles/profile_service.h"
#include "app/services/settings/app_settings.h"
#include "app/theme/app_theme.h"
#include "app/theme/theme_applier.h"
#include "app/theme/theme_roles.h"
#include "app/widget_tree/alive.h"
#include "app/widgets/brand_logo.h"
#include "app/widgets/clamped_label.h"
#include "app/widgets/copyright_page.h"
#include "app/widgets/kit/list_row.h"
#include "app/widgets/kit/overlay_host.h"
#include "app/widgets/kit/page_stack.h"
#include "app/widgets/kit/radio_choice_dialog.h"
#include "app/widgets/kit/segmented_control.h"
#include "app/widgets/kit/side_menu_overlay.h"
#include "app/widgets/text_scale_buttons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace ostrel {

namespace {

const QString kCopyrightSubtitle = QStringLiteral("Halvren (HLV)");

// The header's band in the theme's primary-container colour (the primary colour where the
// theme has none).
class DrawerHeader : public QWidget {
public:
    explicit DrawerHeader(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("drawer-header"));
        // The band's colour is read at paint time, so a theme change only needs a repaint.
        ThemeScope::depend(this, [this](const ThemeData &) { update(); });
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const ColorSchemeData &colors = themeOf(this).colors;
        QPainter(this).fillRect(rect(), argbColor(colors.primaryContainer ? colors.primaryContainer : colors.primary));
    }
};

qint64 onHeader(const ThemeData &theme)
{
    // Chosen by the same test as the band's fill, so the text colour always matches the band that
    // is painted.
    return theme.colors.primaryContainer ? theme.colors.onPrimaryContainer : theme.colors.onPrimary;
}

// The page that the stack holds: the page under the key of the menu's pages.
QWidget *menuRoute(QWidget *page)
{
    // Every page pushed from the menu is wrapped, so all of them sit under the one page key; the
    // wrapper has no margins and passes focus on to the page.
    auto *route = new QWidget;
    route->setObjectName(AppDrawer::kPageKey);
    auto *layout = new QVBoxLayout(route);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    route->setFocusProxy(page);
    return route;
}

} // namespace

AppDrawer::AppDrawer(const ScreenServices &services, std::function<void()> onOpenMyPage,
                     std::function<void()> onOpenReadingChart, Options options, QWidget *parent)
    : QWidget(parent),
      m_profiles(services.profiles),
      m_settings(services.settings),
      m_isAdmin(services.isAdmin),
      m_onOpenMyPage(std::move(onOpenMyPage)),
      m_onOpenReadingChart(std::move(onOpenReadingChart)),
      m_options(std::move(options)),
      m_bible(services.bible)
{
    // Empty addresses in the options fall back to the build-time ones, so a caller only needs to
    // set the ones it overrides.
    if (m_options.privacyUrl.isEmpty())
        m_options.privacyUrl = QString::fromUtf8(build::privacyUrl);
    if (m_options.supportUrl.isEmpty())
        m_options.supportUrl = QString::fromUtf8(build::supportUrl);
    setObjectName(QStringLiteral("app-drawer"));
    // Built before the connections and the first retranslate, because refresh and retranslate
    // write to the rows that build creates.
    build();
    connect(m_profiles, &ProfileService::changed, this, &AppDrawer::refresh);
    connect(m_settings, &AppSettings::changed, this, &AppDrawer::refresh);
    // What is read can change without a new choice: a text that could not be read.
    connect(m_bible, &BibleService::changed, this, &AppDrawer::refresh);
    // depend reruns retranslate on each change of the copy; the direct call below fills the texts
    // once now.
    AppCopyScope::depend(this, [this](const AppCopy &copy) { retranslate(copy); });
    retranslate(AppCopyScope::of(this));
}

void AppDrawer::build()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("drawer-list"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    // Tab goes from entry to entry (the list scrolls to each), not to the list itself first.
    scroll->setFocusPolicy(Qt::NoFocus);
    outer->addWidget(scroll);

    auto *list = new QWidget;
    list->setAutoFillBackground(false);
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    column->addSpacing(8);

    addSection(column, QStringLiteral("drawer-section-account"));
    m_account = addRow(column, QStringLiteral("drawer-account"), QStringLiteral("account_circle"));
    // closeThen dismisses the menu first and then runs the callback.
    connect(m_account, &ListRow::clicked, this, [this] { closeThen(m_onOpenMyPage); });

    addSection(column, QStringLiteral("drawer-section-language"));
    m_language = addRow(column, QStringLiteral("drawer-language"), QStringLiteral("language"));
    // The click handler returns at once; the dialog and the store run on as a coroutine started by
    // fireAndForget.
    connect(m_language, &ListRow::clicked, this,
            [this] { fireAndForget(chooseLanguage(menuLanguage()), QStringLiteral("Language choice failed: ")); });
    m_translation = addRow(column, QStringLiteral("drawer-translation"), QStringLiteral("menu_book"));
    connect(m_translation, &ListRow::clicked, this,
            [this] { fireAndForget(chooseTranslation(), QStringLiteral("Translation choice failed: ")); });

    addSection(column, QStringLiteral("drawer-section-display"));
    m_textSize = addRow(column, QStringLiteral("drawer-text-size"), QStringLiteral("format_size"));
    // The row itself takes no tap; the size is changed only through its trailing buttons, which
    // work on the profiles.
    m_textSize->setInteractive(false);
    m_textSize->setTrailing(new TextScaleButtons(m_profiles));
    m_theme = new SegmentedControl(QStringLiteral("drawer-theme"), list);
    // Segment values are theme mode names, mapped back with themeModeFromName when one is chosen;
    // their texts are set in retranslate.
    for (ThemeMode mode : {ThemeMode::system, ThemeMode::light, ThemeMode::dark})
        m_theme->addSegment(themeModeName(mode), QString());
    connect(m_theme, &SegmentedControl::chosen, this, [this](const QString &value) {
        // The selection shown is set by refresh from the stored theme mode, so it follows what
        // settings actually hold.
        fireAndForget(m_settings->setThemeMode(themeModeFromName(value)), QStringLiteral("Theme change failed: "));
    });
    auto *themeBox = new QVBoxLayout;
    themeBox->setContentsMargins(16, 0, 16, 8);
    themeBox->addWidget(m_theme);
    column->addLayout(themeBox);

    addSection(column, QStringLiteral("drawer-section-reading"));
    m_readingChart = addRow(column, QStringLiteral("drawer-reading-chart"), QStringLiteral("fact_check"));
    connect(m_readingChart, &ListRow::clicked, this, [this] { closeThen(m_onOpenReadingChart); });
    m_dailyVerse = addRow(column, QStringLiteral("drawer-daily-verse"), QStringLiteral("notifications_none"));
    connect(m_dailyVerse, &ListRow::clicked, this,
            [this] { push(new VerseNotificationSettingsScreen(menuLanguage(), m_options.verseSettings)); });

    addSection(column, QStringLiteral("drawer-section-help"));
    m_copyright = addRow(column, QStringLiteral("drawer-copyright"), QStringLiteral("copyright"));
    m_copyright->setSubtitle(kCopyrightSubtitle);
    connect(m_copyright, &ListRow::clicked, this,
            [this] { push(new CopyrightPage(DrawerCopy(menuLanguage()).copyright())); });
    m_privacy = addRow(column, QStringLiteral("drawer-privacy"), QStringLiteral("privacy_tip"));
    connect(m_privacy, &ListRow::clicked, this, [this] { open(m_options.privacyUrl); });
    m_support = addRow(column, QStringLiteral("drawer-support"), QStringLiteral("help_outline"));
    connect(m_support, &ListRow::clicked, this, [this] { open(m_options.supportUrl); });
    m_version = addRow(column, QStringLiteral("drawer-version"), QStringLiteral("info_outline"));
    m_version->setInteractive(false);
    // Not tappable; it only shows the build's version as its subtitle.
    m_version->setSubtitle(QString::fromUtf8(build::appVersion));

    column->addSpacing(8);
    // The stretch keeps the rows at the top when the list is shorter than the view.
    column->addStretch(1);
    scroll->setWidget(list);
}

QWidget *AppDrawer::buildHeader()
{
    auto *header = new DrawerHeader(this);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(16, 16, 16, 8);
    row->setSpacing(12);
    row->addWidget(new BrandLogo(kLogoSize, header), 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addStretch(1);
    m_title = new QLabel(header);
    m_title->setObjectName(QStringLiteral("drawer-title"));
    m_title->setTextFormat(Qt::PlainText);
    followTextStyle(m_title, [](const ThemeData &theme) { return theme.text.titleMedium.copyWith({}, 700, onHeader(theme)); });
    texts->addWidget(m_title);
    m_accountLine = new ClampedLabel(2, header);
    m_accountLine->setObjectName(QStringLiteral("drawer-account-line"));
    followTextStyle(m_accountLine, [](const ThemeData &theme) { return theme.text.bodyMedium.copyWith({}, {}, onHeader(theme)); });
    texts->addWidget(m_accountLine);
    texts->addStretch(1);
    row->addLayout(texts, 1);
    return header;
}

QLabel *AppDrawer::addSection(QVBoxLayout *column, const QString &key)
{
    // The column's parent widget is the scrolled list, so labels are owned by it.
    auto *label = new QLabel(column->parentWidget());
    label->setObjectName(key);
    label->setTextFormat(Qt::PlainText);
    label->setContentsMargins(16, 16, 16, 4);
    followTextStyle(label, [](const ThemeData &theme) { return theme.text.labelLarge.copyWith({}, 700, theme.colors.primary); });
    column->addWidget(label);
    // retranslate sets section texts by index, so the order of addSection calls (account,
    // language, display, reading, help) must match its list.
    m_sections << label;
    return label;
}

ListRow *AppDrawer::addRow(QVBoxLayout *column, const QString &key, const QString &icon)
{
    auto *row = new ListRow(key, icon, QString(), QString(), column->parentWidget());
    column->addWidget(row);
    return row;
}

UiLanguage AppDrawer::menuLanguage() const
{
    // The shown language depends on the admin flag, which is why setAdmin refreshes.
    return m_settings->shownLanguage(m_isAdmin);
}

void AppDrawer::setAdmin(bool isAdmin)
{
    // An unchanged flag refreshes nothing.
    if (isAdmin == m_isAdmin)
        return;
    m_isAdmin = isAdmin;
    refresh();
}

QString AppDrawer::accountLine() const
{
    const std::optional<UserProfile> &profile = m_profiles->activeProfile();
    // No active profile gives an empty line, and refresh then hides the label.
    if (!profile)
        return {};
    // A profile without a linked account shows its name and the unlinked word joined by a middle
    // dot; a linked one shows its email, or its name when the email is absent.
    if (!profile->linkedAccountId)
        return profile->name + QStringLiteral(" \u00b7 ") + AppCopyScope::of(this).unlinked();
    return profile->linkedAccountEmail.value_or(profile->name);
}

void AppDrawer::retranslate(const AppCopy &copy)
{
    m_title->setText(copy.appTitle());
    const QStringList sections{copy.menuAccount(), copy.menuLanguageTranslation(), copy.menuDisplay(),
                               copy.menuReading(), copy.menuHelp()};
    // value(i) gives an empty string for any section beyond the list, rather than reading past its
    // end.
    for (int i = 0; i < m_sections.size(); ++i)
        m_sections[i]->setText(sections.value(i));
    m_account->setTitle(copy.profileSettings());
    m_account->setSubtitle(copy.myPage());
    m_language->setTitle(copy.uiLanguage());
    m_translation->setTitle(copy.translation());
    m_textSize->setTitle(copy.textSize());
    m_theme->setText(themeModeName(ThemeMode::system), copy.themeSystem());
    m_theme->setText(themeModeName(ThemeMode::light), copy.themeLight());
    m_theme->setText(themeModeName(ThemeMode::dark), copy.themeDark());
    m_readingChart->setTitle(copy.readingPlanTitle());
    m_version->setTitle(copy.appVersion());
    // Called last, since refresh sets the titles in the menu language and all the value-dependent
    // subtitles.
    refresh();
}

void AppDrawer::refresh()
{
    const AppCopy copy = AppCopyScope::of(this);
    const DrawerCopy own(menuLanguage());
    const QString line = accountLine();
    m_accountLine->setText(line);
    m_accountLine->setVisible(!line.isEmpty());
    m_language->setSubtitle(copy.languageName(menuLanguage()));
    // The subtitle names the translation actually being read, worked out from the stored choice
    // and the Bible service, so it can differ from the setting.
    m_translation->setSubtitle(translationTitle(readingTranslation(m_settings->bibleTranslation(), *m_bible), *m_bible));
    // The reading font size is rounded to a whole number: 17.6 shows as "18".
    m_textSize->setSubtitle(QString::number(qRound(readingFontSize(m_profiles->activeData().get()))));
    m_theme->setSelected(themeModeName(m_settings->themeMode()));
    m_dailyVerse->setTitle(own.dailyVerse());
    m_copyright->setTitle(own.copyright());
    m_privacy->setTitle(own.privacyPolicy());
    m_support->setTitle(own.support());
}

PageStack *AppDrawer::topLevelStack() const
{
    // Pages given in the options always win over the search below.
    if (m_options.pages)
        return m_options.pages;
    QWidget *window = this->window();
    for (PageStack *stack : window->findChildren<PageStack *>()) {
        // The first stack found with no parent widget, or whose parent lies inside no other stack,
        // is taken as top-level; findChildren's order decides among several.
        if (!stack->parentWidget() || !PageStack::of(stack->parentWidget()))
            return stack;
    }
    return nullptr;
}

void AppDrawer::push(QWidget *page)
{
    PageStack *stack = topLevelStack();
    // The menu is dismissed in every case, even with no page or no stack.
    dismissSideMenu(this);
    if (!page)
        return;
    if (!stack) {
        // Without a stack the page is never shown, so it is deleted rather than left without an
        // owner.
        page->deleteLater();
        return;
    }
    stack->pushPage(menuRoute(page));
}

void AppDrawer::closeThen(const std::function<void()> &action)
{
    dismissSideMenu(this);
    // A null action only closes the menu.
    if (action)
        action();
}

void AppDrawer::open(const QString &address)
{
    UrlLauncher::instance().open(QUrl(address));
}

QCoro::Task<> AppDrawer::chooseLanguage(UiLanguage current)
{
    // Taken before the dialog and used only while building the rows.
    const AppCopy copy = AppCopyScope::of(this);
    QList<RadioChoice> rows;
    for (UiLanguage language : settingsLanguages(m_isAdmin)) {
        const QString code = uiLanguageCode(language);
        rows.append({code, copy.languageName(language), QStringLiteral("drawer-language-") + code});
    }
    // Copied into locals before the wait, so nothing after the co_await reads the drawer, which
    // may be gone by then.
    AppSettings *settings = m_settings;
    const bool isAdmin = m_isAdmin;
    auto dialog = showRadioChoiceDialog(OverlayHost::of(this), copy.uiLanguage(), rows, uiLanguageCode(current));
    const std::optional<QString> chosen = co_await dialog;
    // A cancelled dialog or a code that maps to no language stores nothing.
    const std::optional<UiLanguage> language = chosen ? uiLanguageFromName(*chosen) : std::nullopt;
    if (!language)
        co_return;
    auto store = settings->setLanguage(*language, isAdmin);
    // Awaited so a failure in storing ends this task rather than being dropped.
    co_await store;
}

QCoro::Task<> AppDrawer::chooseTranslation()
{
    const AppCopy copy = AppCopyScope::of(this);
    QList<RadioChoice> rows;
    for (const QString &id : offeredTranslations(*m_bible))
        rows.append({id, translationTitle(id, *m_bible), QStringLiteral("drawer-translation-") + id});
    AppSettings *settings = m_settings;
    BibleService *bible = m_bible;
    // Held as a QPointer, so the snackbar is skipped if the host is destroyed during the waits.
    const QPointer<OverlayHost> host = OverlayHost::of(this);
    // The dialog preselects the translation actually read, the same one the row's subtitle shows.
    const QString current = readingTranslation(m_settings->bibleTranslation(), *m_bible);
    auto dialog = showRadioChoiceDialog(host, copy.translation(), rows, current);
    const std::optional<QString> chosen = co_await dialog;
    if (!chosen)
        co_return;
    auto change = ostrel::chooseTranslation(settings, bible, *chosen);
    const std::optional<QString> failure = co_await change;
    // A failure value shows a snackbar naming the chosen translation and the one the Bible service
    // reads afterwards, using the copy taken before the dialog.
    if (failure && host)
        host->showSnackBar(copy.translationUnreadable(translationTitle(*chosen, *bible),
                                                      translationTitle(bible->translation(), *bible)));
}

} // namespace ostrel
