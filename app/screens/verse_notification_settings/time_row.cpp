/*
 * Implements one reminder-time row as a KitButton, so the whole row is clickable and focusable. A
 * plain-text time label fills the row and lets mouse events through to it. A close icon button at
 * the end emits removeRequested instead of clicked. The row paints only a translucent wash on
 * hover, press or focus, and reads the colour from the current theme each time.
 */
#include "app/screens/verse_notification_settings/time_row.h"

#include "app/theme/theme_applier.h"
#include "app/theme/theme_roles.h"
#include "app/widgets/kit/icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

namespace ostrel {

TimeRow::TimeRow(QWidget *parent) : KitButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // Children of a button take its button colours unless told: the time is plain text.
    setBackgroundRole(QPalette::Window);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 0, 4, 0);
    layout->setSpacing(8);
    m_time = new QLabel(this);
    m_time->setTextFormat(Qt::PlainText);
    // Mouse events pass through the label, so a click on the time text counts as a click on the
    // row.
    m_time->setAttribute(Qt::WA_TransparentForMouseEvents);
    setTextStyleRole(m_time, TextStyleRole::bodyLarge);
    m_remove = makeIconButton(QString(), QStringLiteral("close"), this);
    connect(m_remove, &QToolButton::clicked, this, &TimeRow::removeRequested);
    layout->addWidget(m_time, 1);
    layout->addWidget(m_remove);
    // Repaints on a theme change because paintEvent reads onSurface from the theme on every paint.
    ThemeScope::depend(this, [this](const ThemeData &) { update(); });
}

void TimeRow::setIndex(int index)
{
    setObjectName(QStringLiteral("verse-time-%1").arg(index));
    m_remove->setObjectName(QStringLiteral("verse-remove-%1").arg(index));
}

void TimeRow::setTime(int hour, int minute)
{
    // Both parts are zero-padded to two digits, so hour 7 and minute 5 give "07:05". The same text
    // becomes the row's accessible name.
    const QString text = QStringLiteral("%1:%2").arg(hour, 2, 10, QLatin1Char('0')).arg(minute, 2, 10, QLatin1Char('0'));
    m_time->setText(text);
    setAccessibleName(text);
}

void TimeRow::setRemoveTooltip(const QString &tooltip)
{
    m_remove->setToolTip(tooltip);
    m_remove->setAccessibleName(tooltip);
}

QSize TimeRow::sizeHint() const
{
    return {240, 52};
}

void TimeRow::paintEvent(QPaintEvent *)
{
    // At rest nothing is painted, so the parent's background shows through. A press takes priority
    // over hover or focus and gives alpha 0.12 instead of 0.08.
    if (!hovered() && !isDown() && !hasFocus())
        return;
    QPainter painter(this);
    QColor wash = argbColor(themeOf(this).colors.onSurface);
    wash.setAlphaF(isDown() ? 0.12 : 0.08);
    painter.fillRect(rect(), wash);
}

} // namespace ostrel
