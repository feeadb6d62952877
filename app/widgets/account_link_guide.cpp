/*
 * Builds a card that invites the user to link an account. It shows a title, body and offline note
 * in the UI language, and below them the Norvan title and body in muted text for readers of other
 * languages. Connect and later buttons appear only as its Options ask. retranslate refills every
 * text on each language change and hides the Norvan lines when Norvan is the UI language.
 */
#include "app/widgets/account_link_guide.h"

#include "app/l10n/app_copy.h"
#include "app/l10n/app_copy_scope.h"
#include "app/theme/app_theme.h"
#include "app/theme/theme_roles.h"
#include "app/widgets/account_link_texts.h"
#include "app/widgets/kit/kit_button.h"
#include "app/widgets/kit/wrap_layout.h"
#include "app/widgets/wrapped_label.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ostrel {

// With default Options, buttons exist only if the defaults ask for them.
AccountLinkGuide::AccountLinkGuide(QWidget *parent) : AccountLinkGuide(Options(), parent) {}

AccountLinkGuide::AccountLinkGuide(Options options, QWidget *parent) : QFrame(parent), m_options(std::move(options))
{
    setObjectName(QStringLiteral("accountLinkGuide"));
    setThemeRole(this, ThemeRole::card);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);

    m_title = makeWrappedLabel(QStringLiteral("account-link-guide-title"), this);
    followTextStyle(m_title, [](const ThemeData &theme) { return theme.text.titleMedium.copyWith({}, 700); });
    column->addWidget(m_title);

    m_body = makeWrappedLabel(QStringLiteral("account-link-guide-body"), this);
    setTextStyleRole(m_body, TextStyleRole::bodyLarge);
    column->addWidget(m_body);

    m_offline = makeWrappedLabel(QStringLiteral("account-link-guide-offline"), this);
    setTextStyleRole(m_offline, TextStyleRole::bodyMedium);
    column->addWidget(m_offline);

    // Readers of the other languages see the Norvan wording too.
    const auto muted = [](const ThemeData &theme) {
        return theme.text.bodyMedium.copyWith({}, {}, theme.colors.onSurfaceVariant);
    };
    m_norvanTitle = makeWrappedLabel(QStringLiteral("account-link-guide-norvan-title"), this);
    followTextStyle(m_norvanTitle, muted);
    column->addWidget(m_norvanTitle);
    m_norvanBody = makeWrappedLabel(QStringLiteral("account-link-guide-norvan-body"), this);
    followTextStyle(m_norvanBody, muted);
    column->addWidget(m_norvanBody);

    // Connect needs both the permission and a handler; canConnect without onConnect gives no
    // connect button.
    const bool connects = m_options.canConnect && m_options.onConnect;
    // The row is made when canConnect or onLater is set. With canConnect set but neither handler
    // present, an empty row is still added.
    if (m_options.canConnect || m_options.onLater) {
        auto *buttons = new QWidget(this);
        auto *row = new WrapLayout(8, 8, buttons);
        row->setContentsMargins(0, 8, 0, 0);
        if (connects) {
            m_connect = new PushButton(buttons);
            m_connect->setObjectName(QStringLiteral("accountLinkConnect"));
            setThemeRole(m_connect, ThemeRole::filledButton);
            // The handler is called through the copy held in m_options, so it lives as long as the
            // guide does.
            connect(m_connect, &QPushButton::clicked, this, [this] { m_options.onConnect(); });
            row->addWidget(m_connect);
        }
        if (m_options.onLater) {
            m_later = new PushButton(buttons);
            m_later->setObjectName(QStringLiteral("accountLinkLater"));
            connect(m_later, &QPushButton::clicked, this, [this] { m_options.onLater(); });
            row->addWidget(m_later);
        }
        column->addWidget(buttons);
    }

    AppCopyScope::depend(this, [this](const AppCopy &copy) { retranslate(copy); });
    retranslate(AppCopyScope::of(this));
}

void AccountLinkGuide::retranslate(const AppCopy &copy)
{
    const UiLanguage language = copy.language();
    m_title->setText(AccountLinkTexts::title(language));
    m_body->setText(copy.welcomeBody());
    m_offline->setText(copy.welcomeOffline());
    // In Norvan itself the second copy would repeat the first, so it is hidden.
    const bool norvan = language == UiLanguage::nw;
    m_norvanTitle->setVisible(!norvan);
    m_norvanBody->setVisible(!norvan);
    // The Norvan texts are refreshed only while they are shown.
    if (!norvan) {
        m_norvanTitle->setText(AccountLinkTexts::title(UiLanguage::nw));
        m_norvanBody->setText(AppCopy(UiLanguage::nw).welcomeBody());
    }
    // The buttons are null when Options did not ask for them.
    if (m_connect)
        m_connect->setText(copy.connectAccount());
    if (m_later)
        m_later->setText(AccountLinkTexts::notNow(language));
}

} // namespace ostrel
