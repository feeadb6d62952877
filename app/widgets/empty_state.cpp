/*
 * Builds a scroll area whose resizable content column holds an icon, a title and a body between
 * two equal stretches. The stretches centre the group vertically when there is room; otherwise the
 * column scrolls. The column and viewport do not fill their backgrounds, so the page behind shows
 * through. setTexts fills the labels later. setButton creates a filled button once, just before
 * the closing stretch, and later calls only update it.
 */
#include "app/widgets/empty_state.h"

#include "app/theme/theme_roles.h"
#include "app/theme/text_style.h"
#include "app/theme/theme_applier.h"
#include "app/widgets/kit/icons.h"
#include "app/widgets/kit/kit_button.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ostrel {

namespace {
constexpr qint64 kIconColor = 0xFF7D8797;
constexpr int kIconSize = 64;
constexpr int kPadding = 24;
} // namespace

EmptyState::EmptyState(const QString &icon, QWidget *parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("empty-state"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Turning off background filling here and on the column lets the page's background show
    // through.
    viewport()->setAutoFillBackground(false);

    m_column = new QWidget;
    m_column->setAutoFillBackground(false);
    auto *layout = new QVBoxLayout(m_column);
    layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    layout->setSpacing(0);
    // This stretch and the closing one split any spare height equally, which centres the content.
    layout->addStretch(1);

    QLabel *mark = makeIconLabel(icon, kIconSize, m_column);
    mark->setObjectName(QStringLiteral("empty-state-icon"));
    QPalette palette = mark->palette();
    // The icon label's window-text colour is set to the fixed icon colour.
    palette.setColor(QPalette::WindowText, argbColor(kIconColor));
    mark->setPalette(palette);
    layout->addWidget(mark, 0, Qt::AlignHCenter);
    layout->addSpacing(16);

    m_title = new QLabel(m_column);
    m_title->setObjectName(QStringLiteral("empty-state-title"));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    // The title style is rebuilt from the current theme: size 18, weight 500, in the theme's
    // on-surface colour.
    followTextStyle(m_title, [](const ThemeData &theme) { return makeTextStyle(18, 500, theme.colors.onSurface); });
    layout->addWidget(m_title);
    layout->addSpacing(8);

    m_body = new QLabel(m_column);
    m_body->setObjectName(QStringLiteral("empty-state-body"));
    m_body->setTextFormat(Qt::PlainText);
    m_body->setAlignment(Qt::AlignCenter);
    m_body->setWordWrap(true);
    // The theme's muted text colour (#4A5568 in the light theme) stays readable in the dark one.
    followTextStyle(m_body, [](const ThemeData &theme) {
        return makeTextStyle(14, 400, theme.colors.onSurfaceVariant);
    });
    layout->addWidget(m_body);
    layout->addStretch(1);
    setWidget(m_column);
}

void EmptyState::setTexts(const QString &title, const QString &body)
{
    m_title->setText(title);
    m_body->setText(body);
}

QPushButton *EmptyState::setButton(const QString &key, const QString &icon, const QString &label)
{
    if (!m_button) {
        // The cast holds because the constructor installed a QVBoxLayout on m_column.
        auto *layout = static_cast<QVBoxLayout *>(m_column->layout());
        m_button = new PushButton(m_column);
        setThemeRole(m_button, ThemeRole::filledButton);
        m_button->setIcon(materialIcon(icon, QPalette::HighlightedText));
        // Before the closing stretch.
        layout->insertSpacing(layout->count() - 1, 24);
        layout->insertWidget(layout->count() - 1, m_button, 0, Qt::AlignHCenter);
    }
    // Later calls only rename and relabel the button; the icon from the first call stays.
    m_button->setObjectName(key);
    m_button->setText(label);
    return m_button;
}

} // namespace ostrel
