#pragma once

// Registers a text field with the nearest IosKeyboardAccessoryScope above it, or with a
// scope of its own when there is none, so a lone field always has one. It follows the field
// when the field moves under another scope, and unregisters when it goes.

#include "app/widgets/ios_keyboard_accessory_scope.h"

#include <QObject>
#include <QPointer>

class QWidget;

namespace ostrel {

class IosKeyboardField : public QObject {
    Q_OBJECT
public:
    // `focusNode` is the field widget (the focus holder); the registrar lives as its child
    // unless given another parent.
    IosKeyboardField(QWidget *focusNode, int order, QObject *parent = nullptr);
    ~IosKeyboardField() override;

    QWidget *focusNode() const { return m_focusNode; }
    int order() const { return m_order; }
    // Another focus holder: the old one is unregistered before the new one registers.
    void setFocusNode(QWidget *focusNode);
    void setOrder(int order);

    // The scope the field is registered with.
    IosKeyboardAccessoryScope *scope() const { return m_scope; }

private:
    void follow(QWidget *node);
    void resolve();

    QPointer<QWidget> m_focusNode;
    int m_order;
    QPointer<IosKeyboardAccessoryScope> m_scope;
    IosKeyboardAccessoryScope *m_ownScope = nullptr;
};

} // namespace ostrel
