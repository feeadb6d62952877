/*
 * Builds alert dialog content in a vertical column with 24 margins: a title, a body column that
 * can take extra widgets below the body text, and a row of actions. Labels with empty text are
 * hidden, so the layout skips them. Actions are added after a leading stretch, so they sit at the
 * right edge in call order, each running its optional callback when clicked.
 */
#include "app/widgets/kit/alert_dialog.h"

#include "app/theme/theme_roles.h"
#include "app/widgets/kit/kit_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ostrel {

namespace {
QLabel *textLabel(const QString &text, const QString &key, const char *role, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(key);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    setThemeRole(label, role);
    // Hiding an empty label makes the layout skip it, so a dialog without a title or body leaves
    // no blank line.
    label->setVisible(!text.isEmpty());
    return label;
}
} // namespace

AlertDialog::AlertDialog(const QString &title, const QString &body, QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);

    m_title = textLabel(title, QStringLiteral("alert-dialog-title"), ThemeRole::dialogTitle, this);
    layout->addWidget(m_title);

    m_bodyLayout = new QVBoxLayout;
    m_bodyLayout->setSpacing(8);
    m_body = textLabel(body, QStringLiteral("alert-dialog-body"), ThemeRole::dialogBody, this);
    m_bodyLayout->addWidget(m_body);
    layout->addLayout(m_bodyLayout);

    m_actions = new QHBoxLayout;
    m_actions->setSpacing(8);
    // The leading stretch pushes every action button to the right edge.
    m_actions->addStretch(1);
    // Extra space is added before the action row, on top of the column's usual spacing.
    layout->addSpacing(8);
    layout->addLayout(m_actions);
}

void AlertDialog::addBodyWidget(QWidget *widget)
{
    m_bodyLayout->addWidget(widget);
}

QPushButton *AlertDialog::addAction(const QString &text, const QString &key, ActionKind kind,
                                    std::function<void()> onPressed)
{
    auto *button = new PushButton(text, this);
    button->setObjectName(key);
    // Any other kind gets no theme role and keeps the default button look.
    if (kind == ActionKind::filled)
        setThemeRole(button, ThemeRole::filledButton);
    else if (kind == ActionKind::outlined)
        setThemeRole(button, ThemeRole::outlinedButton);
    // A missing callback is allowed; the button is still added and clicking it does nothing.
    connect(button, &QPushButton::clicked, this, [onPressed = std::move(onPressed)]() {
        if (onPressed)
            onPressed();
    });
    // Buttons go after the stretch in the order addAction is called, from left to right.
    m_actions->addWidget(button);
    return button;
}

} // namespace ostrel
