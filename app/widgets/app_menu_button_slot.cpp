/*
 * Holds the app-menu button, made lazily. Scopes are looked up at the first show rather than at
 * construction. The button is created on the first update with showButton true, and after that it
 * is only shown or hidden and given a new tooltip.
 */
#include "app/widgets/app_menu_button_slot.h"

#include "app/l10n/app_copy_scope.h"
#include "app/widgets/app_menu_scope.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace ostrel {

AppMenuButtonSlot::AppMenuButtonSlot(QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QToolButton *AppMenuButtonSlot::button() const
{
    // A hidden button counts as none.
    return m_button && !m_button->isHidden() ? m_button : nullptr;
}

void AppMenuButtonSlot::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    follow();
}

void AppMenuButtonSlot::follow()
{
    // The QPointer makes this subscribe once; if the scope object goes away, the next show
    // subscribes again.
    if (!m_menuScope) {
        m_menuScope = AppMenuScope::depend(this, [this](const AppMenu &menu) { update(menu.showButton); });
        // The subscription reports only later changes, so the current value is applied now.
        if (AppMenuScope::Holder *scope = AppMenuScope::maybeOf(this))
            update(scope->value().showButton);
    }
    if (!m_copyScope) {
        m_copyScope = AppCopyScope::depend(this, [this](const AppCopy &copy) {
            if (m_button)
                m_button->setToolTip(copy.menu());
        });
    }
}

void AppMenuButtonSlot::update(bool showButton)
{
    // appMenuButton can still return null when no scope exists.
    if (showButton && !m_button) {
        m_button = appMenuButton(this);
        if (m_button) {
            layout()->addWidget(m_button);
            // Made after the page, the button would come last to Tab: it goes where the slot
            // is, after the tab stop before it.
            QWidget *before = previousInFocusChain();
            // Walks back past widgets that take no focus, stopping at the window. When only such
            // widgets precede the slot, the tab order is left alone.
            while (before != window() && before->focusPolicy() == Qt::NoFocus)
                before = before->previousInFocusChain();
            if (before != window())
                QWidget::setTabOrder(before, m_button);
        }
    }
    if (m_button) {
        m_button->setToolTip(AppCopyScope::of(this).menu());
        // Hiding keeps the button, so a later true shows the same one.
        m_button->setVisible(showButton);
    }
}

} // namespace ostrel
