/*
 * Builds the second first-run page in the language passed in. The frame's column gets a
 * left-aligned logo, a title, the body, an offline note, then the create-profile and not-now
 * buttons. All texts come from one AppCopy made for that language at construction, so they stay as
 * built. Each button runs its own callback, which is moved into its connection. showEvent focuses
 * the create button when focus is not already inside the page.
 */
#include "app/screens/first_run/welcome_start_screen.h"

#include "app/l10n/app_copy.h"
#include "app/screens/first_run/start_page_frame.h"
#include "app/theme/app_theme.h"
#include "app/theme/theme_roles.h"
#include "app/widgets/brand_logo.h"
#include "app/widgets/kit/kit_button.h"
#include "app/widgets/wrapped_label.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace ostrel {

WelcomeStartScreen::WelcomeStartScreen(UiLanguage language, std::function<void()> onCreateProfile,
                                       std::function<void()> onSkip, QWidget *parent)
    : QWidget(parent), m_language(language)
{
    setObjectName(QStringLiteral("welcome-start"));
    QVBoxLayout *column = StartPageFrame::install(this);
    QWidget *holder = column->parentWidget();
    const AppCopy copy(language);

    column->addStretch(1);
    // The logo is aligned left, unlike the centred logo on the language page.
    column->addWidget(new BrandLogo(kLogoSize, holder), 0, Qt::AlignLeft);
    column->addSpacing(20);

    QLabel *title = makeWrappedLabel(QStringLiteral("welcome-title"), holder);
    title->setText(copy.welcomeTitle());
    // The small headline: the large one's size at the regular weight.
    followTextStyle(title, [](const ThemeData &theme) { return theme.text.headlineLarge.copyWith({}, 400); });
    column->addWidget(title);
    column->addSpacing(12);

    QLabel *body = makeWrappedLabel(QStringLiteral("welcome-body"), holder);
    body->setText(copy.welcomeBody());
    setTextStyleRole(body, TextStyleRole::bodyLarge);
    column->addWidget(body);
    column->addSpacing(8);

    QLabel *offline = makeWrappedLabel(QStringLiteral("welcome-offline"), holder);
    offline->setText(copy.welcomeOffline());
    // The offline note is muted: bodyMedium in the onSurfaceVariant colour.
    followTextStyle(offline, [](const ThemeData &theme) {
        return theme.text.bodyMedium.copyWith({}, {}, theme.colors.onSurfaceVariant);
    });
    column->addWidget(offline);
    column->addSpacing(28);

    m_create = new PushButton(copy.createProfile(), holder);
    m_create->setObjectName(QStringLiteral("welcome-create-profile"));
    setThemeRole(m_create, ThemeRole::filledButton);
    m_create->setMinimumHeight(48);
    column->addWidget(m_create);
    column->addSpacing(8);

    // This button gets no theme role, so only the create button is drawn filled.
    auto *skip = new PushButton(copy.notNow(), holder);
    skip->setObjectName(QStringLiteral("welcome-skip"));
    column->addWidget(skip);
    column->addStretch(1);

    // Each callback is moved into its lambda, and a null one leaves the press without effect.
    connect(m_create, &QPushButton::clicked, this, [onCreateProfile = std::move(onCreateProfile)] {
        if (onCreateProfile)
            onCreateProfile();
    });
    connect(skip, &QPushButton::clicked, this, [onSkip = std::move(onSkip)] {
        if (onSkip)
            onSkip();
    });
}

void WelcomeStartScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // This uses the same rule as the language page: the create button takes focus only when
    // nothing inside the page has it.
    if (!focusWidget() || !isAncestorOf(focusWidget()))
        m_create->setFocus(Qt::OtherFocusReason);
}

} // namespace ostrel
