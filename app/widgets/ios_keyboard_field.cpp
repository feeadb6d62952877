/*
 * Keeps one field widget registered with a scope. resolve takes the nearest scope above the
 * widget, or creates a private scope when there is none. When the scope changes, it moves the
 * registration from the old scope to the new one. follow subscribes to marker changes at the
 * widget, so moving the widget under another scope resolves again.
 */
#include "app/widgets/ios_keyboard_field.h"

#include "app/widgets/ios_keyboard_accessory_scope.h"

#include <QWidget>

namespace ostrel {

IosKeyboardField::IosKeyboardField(QWidget *focusNode, int order, QObject *parent)
    : QObject(parent ? parent : focusNode), m_focusNode(focusNode), m_order(order)
{
    follow(focusNode);
    resolve();
}

IosKeyboardField::~IosKeyboardField()
{
    // The field is unregistered only when both the scope and the field widget are still alive.
    if (m_scope && m_focusNode)
        m_scope->unregisterField(m_focusNode);
}

void IosKeyboardField::setFocusNode(QWidget *focusNode)
{
    if (focusNode == m_focusNode)
        return;
    if (m_scope && m_focusNode)
        m_scope->unregisterField(m_focusNode);
    m_focusNode = focusNode;
    follow(focusNode);
    resolve();
}

void IosKeyboardField::setOrder(int order)
{
    m_order = order;
    resolve();
}

void IosKeyboardField::follow(QWidget *node)
{
    if (!node)
        return;
    const QPointer<IosKeyboardField> self(this);
    const QPointer<QWidget> watched(node);
    // The callback holds guarded pointers and acts only while this object lives and still follows
    // the same widget, so subscriptions left from an earlier focus node do nothing.
    AccessoryMarkerScope::depend(node, [self, watched](const AccessoryMarker &) {
        if (self && self->m_focusNode == watched)
            self->resolve();
    });
}

void IosKeyboardField::resolve()
{
    IosKeyboardAccessoryScope *found = m_focusNode ? IosKeyboardAccessoryScope::maybeOf(m_focusNode) : nullptr;
    if (!found) {
        if (!m_ownScope)
            m_ownScope = new IosKeyboardAccessoryScope(this);
        found = m_ownScope;
    }
    if (found != m_scope) {
        if (m_scope && m_focusNode)
            m_scope->unregisterField(m_focusNode);
        m_scope = found;
    }
    // Registering again updates the order, which is how setOrder takes effect.
    if (m_focusNode)
        m_scope->registerField(m_focusNode, m_order);
    // The private scope is deleted only after the field has registered with another scope.
    if (m_ownScope && m_ownScope != found) {
        delete m_ownScope;
        m_ownScope = nullptr;
    }
}

} // namespace ostrel
