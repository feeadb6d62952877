/*
 * Builds the start-up splash as one centred column. The stretches above and below keep the logo,
 * title, spinner and loading text in the middle at any window height, with fixed gaps between
 * them. The two labels take their text styles through followTextStyle, so they restyle when the
 * theme changes; the other widgets are set up once.
 */
#include "app/screens/start_up/splash_screen.h"

#include "app/l10n/app_copy.h"
#include "app/theme/app_theme.h"
#include "app/theme/theme_roles.h"
#include "app/widgets/brand_logo.h"
#include "app/widgets/kit/progress_spinner.h"

#include <QLabel>
#include <QVBoxLayout>

namespace ostrel {

SplashScreen::SplashScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("splash"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);
    column->addStretch(1);
    column->addWidget(new BrandLogo(kLogoSize, this), 0, Qt::AlignHCenter);
    column->addSpacing(24);

    // The title's copy is built for UiLanguage::nw, not for any chosen language, so no settings
    // are read to show it.
    auto *word = new QLabel(AppCopy(UiLanguage::nw).bible(), this);
    word->setObjectName(QStringLiteral("splash-title"));
    word->setAlignment(Qt::AlignHCenter);
    followTextStyle(word, [](const ThemeData &theme) {
        TextStyle style = makeTextStyle(28, 300, theme.colors.onSurface);
        style.letterSpacing = 2;
        return style;
    });
    column->addWidget(word);
    column->addSpacing(24);

    auto *spinner = new ProgressSpinner(kSpinnerSize, 2, this);
    spinner->setObjectName(QStringLiteral("splash-spinner"));
    column->addWidget(spinner, 0, Qt::AlignHCenter);
    column->addSpacing(12);

    auto *loading = new QLabel(kLoadingText, this);
    loading->setObjectName(QStringLiteral("splash-loading"));
    loading->setAlignment(Qt::AlignHCenter);
    followTextStyle(loading, [](const ThemeData &theme) {
        return theme.text.bodyMedium.copyWith({}, {}, theme.colors.onSurfaceVariant);
    });
    column->addWidget(loading);
    column->addStretch(1);
}

} // namespace ostrel
