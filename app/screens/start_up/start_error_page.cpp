/*
 * Builds the page shown when start-up fails: a centred column of icon, title, the caller's error
 * text and a retry button, with stretches above and below. The retry button runs the caller's
 * callback. Each time the page is shown, the button takes the keyboard focus.
 */
#include "app/screens/start_up/start_error_page.h"

#include "app/l10n/app_copy.h"
#include "app/theme/app_theme.h"
#include "app/theme/theme_roles.h"
#include "app/widgets/kit/icons.h"
#include "app/widgets/kit/kit_button.h"
#include "app/widgets/wrapped_label.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ostrel {

StartErrorPage::StartErrorPage(const QString &error, std::function<void()> onRetry, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("start-error"));
    const AppCopy english(UiLanguage::en);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);
    column->addStretch(1);

    QLabel *icon = makeIconLabel(QStringLiteral("error_outline"), 64, this);
    icon->setObjectName(QStringLiteral("start-error-icon"));
    // The icon is tinted by overriding its palette's WindowText with kIconColor directly, rather
    // than through a theme role.
    QPalette palette = icon->palette();
    palette.setColor(QPalette::WindowText, argbColor(kIconColor));
    icon->setPalette(palette);
    column->addWidget(icon, 0, Qt::AlignHCenter);
    column->addSpacing(16);

    QLabel *title = makeWrappedLabel(QStringLiteral("start-error-title"), this, Qt::AlignHCenter);
    title->setText(english.initError());
    followTextStyle(title, [](const ThemeData &theme) { return makeTextStyle(20, 600, theme.colors.onSurface); });
    column->addWidget(title);
    column->addSpacing(8);

    QLabel *message = makeWrappedLabel(QStringLiteral("start-error-message"), this, Qt::AlignHCenter);
    message->setText(error);
    // The failure text can be selected with the mouse, so the user can copy it.
    message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    followTextStyle(message, [](const ThemeData &theme) {
        return theme.text.bodyMedium.copyWith({}, {}, theme.colors.onSurfaceVariant);
    });
    column->addWidget(message);
    column->addSpacing(24);

    m_retry = new PushButton(english.retry(), this);
    m_retry->setObjectName(QStringLiteral("start-error-retry"));
    setThemeRole(m_retry, ThemeRole::filledButton);
    m_retry->setMinimumHeight(48);
    column->addWidget(m_retry, 0, Qt::AlignHCenter);
    column->addStretch(1);

    // The callback is moved into the connection. An empty std::function is checked first, so a
    // page made without a callback ignores the click.
    connect(m_retry, &QPushButton::clicked, this, [onRetry = std::move(onRetry)] {
        if (onRetry)
            onRetry();
    });
}

void StartErrorPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Focus moves only after the base show handling has run, and it moves on every show, not only
    // the first.
    m_retry->setFocus(Qt::OtherFocusReason);
}

} // namespace ostrel
