#include "app/screens/profile_selection/profile_card_menu.h"

#include "app/l10n/app_copy.h"
#include "app/models/user_profile.h"
#include "app/screens/profile_selection/profile_selection_session.h"
#include "app/theme/app_theme.h"
#include "app/theme/theme_applier.h"

#include <QPaintEvent>
#include <QPainter>

namespace ostrel {

ProfileCardMenu::ProfileCardMenu(const UserProfile &profile, bool cloudConfigured, const AppCopy &copy,
                                 QWidget *parent)
    : QMenu(parent)
{
    setObjectName(QStringLiteral("profile-card-menu"));
    setAttribute(Qt::WA_DeleteOnClose);
    for (const QString &value : ProfileSelectionSession::menuEntries(profile, cloudConfigured)) {
        QAction *action = addAction(label(value, copy));
        action->setObjectName(QStringLiteral("profile-menu-") + value);
        action->setData(value);
    }
}

QString ProfileCardMenu::label(const QString &value, const AppCopy &copy)
{
    if (value == ProfileSelectionSession::kEdit)
        return copy.rename();
    if (value == ProfileSelectionSession::kLink)
        return copy.connectAccount();
    if (value == ProfileSelectionSession::kDelete)
        return copy.deleteLabel();
    return value;
}

void ProfileCardMenu::paintEvent(QPaintEvent *event)
{
    QMenu::paintEvent(event);
    // The kit's menu look gives every entry one text colour (a style option's own colour does
    // not survive it), so "Delete" is drawn again in the error colour, on the entry's own
    // background and within the kit's item padding (16 at the start, 24 at the end).
    const ThemeData &theme = themeOf(this);
    QPainter painter(this);
    for (QAction *action : actions()) {
        if (action->data().toString() != ProfileSelectionSession::kDelete)
            continue;
        const QRect row = actionGeometry(action);
        if (!event->rect().intersects(row))
            continue;
        const bool active = activeAction() == action;
        painter.fillRect(row, argbColor(active ? theme.colors.surfaceContainerHighest : theme.colors.surface));
        painter.setFont(font());
        painter.setPen(argbColor(theme.colors.error));
        painter.drawText(row.adjusted(16, 0, -24, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         action->text());
    }
}

} // namespace ostrel
