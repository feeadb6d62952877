/*
 * Shows one profile as a focusable card and turns clicks and keys into its two signals. The
 * constructor builds the row once, and refresh fills every text from the stored profile and an
 * AppCopy, so setProfile and retranslate both end there. A left release inside the card, or
 * Return, Enter or Space, emits activated; the Menu key and the menu button emit menuRequested.
 * The focus events record whether focus came by Tab or Backtab, and paintEvent draws the ring only
 * then.
 */
#include "app/screens/profile_selection/profile_card.h"

#include "app/l10n/app_copy.h"
#include "app/l10n/app_copy_scope.h"
#include "app/theme/app_theme.h"
#include "app/theme/theme_applier.h"
#include "app/theme/theme_roles.h"
#include "app/widgets/elided_label.h"
#include "app/widgets/kit/icons.h"
#include "app/widgets/profile_avatar.h"

#include <QHBoxLayout>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace ostrel {

ProfileCard::ProfileCard(const UserProfile &profile, QWidget *parent)
    : QFrame(parent),
      m_profile(profile),
      m_avatar(new ProfileAvatar(kAvatarRadius, 18, this)),
      m_name(new ElidedLabel(QString(), this)),
      m_linkIcon(makeIconLabel(QStringLiteral("link"), 14, this)),
      m_link(new ElidedLabel(QString(), this)),
      m_menu(makeIconButton(QStringLiteral("profile-card-menu-") + profile.id, QStringLiteral("more_vert"), this))
{
    setObjectName(QStringLiteral("profile-card-") + profile.id);
    setThemeRole(this, ThemeRole::card);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);

    auto *row = new QHBoxLayout(this);
    // The end margin of 4 against 16 at the start keeps the menu button close to the card's edge.
    row->setContentsMargins(16, 10, 4, 10);
    row->setSpacing(16);
    row->addWidget(m_avatar, 0, Qt::AlignVCenter);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    setTextStyleRole(m_name, TextStyleRole::bodyLarge);
    texts->addWidget(m_name);
    auto *linkRow = new QHBoxLayout;
    linkRow->setSpacing(4);
    QPalette muted = m_linkIcon->palette();
    muted.setColor(QPalette::WindowText, argbColor(kMutedColor));
    m_linkIcon->setPalette(muted);
    linkRow->addWidget(m_linkIcon, 0, Qt::AlignVCenter);
    m_link->setObjectName(QStringLiteral("profile-card-link"));
    followTextStyle(m_link,
                    [](const ThemeData &theme) { return theme.text.bodySmall.copyWith(12, {}, theme.colors.faintText); });
    linkRow->addWidget(m_link, 1);
    texts->addLayout(linkRow);
    row->addLayout(texts, 1);
    row->addWidget(m_menu, 0, Qt::AlignVCenter);

    connect(m_menu, &QToolButton::clicked, this, &ProfileCard::menuRequested);
    // Runs last, since refresh writes into every child built above; the name and link labels start
    // empty until here.
    refresh(AppCopyScope::of(this));
}

void ProfileCard::setProfile(const UserProfile &profile)
{
    // An equal profile returns early, so repeated updates with unchanged data redo no texts.
    if (profile == m_profile)
        return;
    m_profile = profile;
    refresh(AppCopyScope::of(this));
}

void ProfileCard::retranslate(const AppCopy &copy)
{
    refresh(copy);
}

QString ProfileCard::linkLine() const
{
    return m_link->text();
}

void ProfileCard::refresh(const AppCopy &copy)
{
    m_avatar->setProfile(m_profile.name, m_profile.avatarColor);
    m_name->setText(m_profile.name);
    setAccessibleName(m_profile.name);
    // Linked means an account id is present, not an e-mail: with an id and no e-mail the line
    // reads copy.linked(), and without an id it reads copy.unlinked() and the icon hides, whatever
    // e-mail is stored.
    const bool linked = m_profile.linkedAccountId.has_value();
    m_linkIcon->setVisible(linked);
    m_link->setText(!linked ? copy.unlinked() : m_profile.linkedAccountEmail.value_or(copy.linked()));
    // The tooltip carries the whole line, for when the label is too narrow to show all of it.
    m_link->setToolTip(m_link->text());
    m_menu->setToolTip(copy.menu());
    m_menu->setAccessibleName(copy.menu());
}

void ProfileCard::mousePressEvent(QMouseEvent *event)
{
    // Accepting the left press keeps it from going on to the parent; the choice itself waits for
    // the release.
    if (event->button() == Qt::LeftButton) {
        event->accept();
        return;
    }
    QFrame::mousePressEvent(event);
}

void ProfileCard::mouseReleaseEvent(QMouseEvent *event)
{
    // A press dragged off the card and released outside its rect chooses nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        event->accept();
        emit activated();
        return;
    }
    QFrame::mouseReleaseEvent(event);
}

void ProfileCard::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        event->accept();
        emit activated();
        return;
    case Qt::Key_Menu:
        event->accept();
        emit menuRequested();
        return;
    default:
        QFrame::keyPressEvent(event);
    }
}

void ProfileCard::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    // A click also focuses the card (StrongFocus), but then m_keyboardFocus is false and no ring
    // is drawn.
    if (!hasFocus() || !m_keyboardFocus)
        return;
    // Where the keyboard is: a ring in the primary colour inside the card's edge.
    const ThemeData &theme = themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(argbColor(theme.colors.primary), 2));
    painter.setBrush(Qt::NoBrush);
    const double radius = theme.card.radius;
    // The 2-wide pen is centred on the path, so a 1 inset keeps the stroke inside the card, and
    // the corner radius shrinks by the same 1: a card radius of 12 gives ring corners of 11.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), radius - 1, radius - 1);
}

} // namespace ostrel

namespace ostrel {

void ProfileCard::focusInEvent(QFocusEvent *event)
{
    // A click brings MouseFocusReason and setFocus calls bring their own reason, so both leave the
    // flag false.
    m_keyboardFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    QFrame::focusInEvent(event);
    update();
}

void ProfileCard::focusOutEvent(QFocusEvent *event)
{
    m_keyboardFocus = false;
    QFrame::focusOutEvent(event);
    update();
}

} // namespace ostrel
