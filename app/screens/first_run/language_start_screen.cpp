/*
 * Builds the first-run language choice page. StartPageFrame::install gives a centred, scrolling
 * column, which is filled from top to bottom with the logo, the product name, the Norvan title, a
 * two-line prompt and one filled button per language. Two AppCopy objects, fixed to English and to
 * Norvan, supply every text, so nothing here reads the language scope. A press passes that
 * button's language to the stored callback. showEvent moves the first focus to the English button.
 */
#include "app/screens/first_run/language_start_screen.h"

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

namespace {

// The shared look of both language buttons is the filled theme role with a minimum height of 48,
// so the two buttons match.
QPushButton *languageButton(const QString &key, const QString &text, QWidget *parent)
{
    auto *button = new PushButton(text, parent);
    button->setObjectName(key);
    setThemeRole(button, ThemeRole::filledButton);
    button->setMinimumHeight(48);
    return button;
}

} // namespace

LanguageStartScreen::LanguageStartScreen(std::function<void(UiLanguage)> onChosen, QWidget *parent)
    : QWidget(parent), m_onChosen(std::move(onChosen))
{
    setObjectName(QStringLiteral("language-start"));
    QVBoxLayout *column = StartPageFrame::install(this);
    // The column's parent widget is the width-capped holder inside the scroll area, and every
    // child is parented to it rather than to the page.
    QWidget *holder = column->parentWidget();
    const AppCopy english(UiLanguage::en);
    const AppCopy norvan(UiLanguage::nw);

    // This stretch and the one after the last button take equal shares of any spare height, which
    // centres the content vertically.
    column->addStretch(1);
    column->addWidget(new BrandLogo(kLogoSize, holder), 0, Qt::AlignHCenter);
    column->addSpacing(20);

    QLabel *name = makeWrappedLabel(QStringLiteral("language-start-name"), holder, Qt::AlignHCenter);
    name->setText(QStringLiteral("Ostrel"));
    // The style is worked out from the theme passed in. Dark brightness picks kNameColorDark and
    // anything else picks kNameColorLight, on headlineMedium at weight 600.
    followTextStyle(name, [](const ThemeData &theme) {
        const qint64 color = theme.brightness == Brightness::dark ? kNameColorDark : kNameColorLight;
        return theme.text.headlineMedium.copyWith({}, 600, color);
    });
    column->addWidget(name);

    QLabel *nativeName = makeWrappedLabel(QStringLiteral("language-start-native-name"), holder, Qt::AlignHCenter);
    nativeName->setText(norvan.appTitle());
    followTextStyle(nativeName, [](const ThemeData &theme) {
        return theme.text.titleMedium.copyWith({}, {}, theme.colors.onSurfaceVariant);
    });
    column->addWidget(nativeName);
    column->addSpacing(12);

    QLabel *prompt = makeWrappedLabel(QStringLiteral("language-start-title"), holder, Qt::AlignHCenter);
    // Both prompts go in one label, English on the first line and Norvan on the second.
    prompt->setText(english.languageTitle() + u'\n' + norvan.languageTitle());
    setTextStyleRole(prompt, TextStyleRole::titleMedium);
    column->addWidget(prompt);
    column->addSpacing(28);

    m_english = languageButton(QStringLiteral("choose-english"), QStringLiteral("English"), holder);
    column->addWidget(m_english);
    column->addSpacing(12);
    // The language's own name, the same in every UI language.
    m_norvan = languageButton(QStringLiteral("choose-norvan"), english.languageName(UiLanguage::nw), holder);
    column->addWidget(m_norvan);
    column->addStretch(1);

    // With a null callback a press does nothing.
    connect(m_english, &QPushButton::clicked, this, [this] {
        if (m_onChosen)
            m_onChosen(UiLanguage::en);
    });
    connect(m_norvan, &QPushButton::clicked, this, [this] {
        if (m_onChosen)
            m_onChosen(UiLanguage::nw);
    });
}

void LanguageStartScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Return chooses English, Tab reaches Norvan.
    if (!focusWidget() || !isAncestorOf(focusWidget()))
        m_english->setFocus(Qt::OtherFocusReason);
}

} // namespace ostrel
