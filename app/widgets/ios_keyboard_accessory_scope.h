#pragma once

// The text fields of a screen that an on-screen keyboard serves, in a fixed order, and where
// the focus is among them: whether Previous and Next could move it, moving it, and Done
// taking it away. The bar that would offer these above an on-screen keyboard belongs to a
// platform this build does not run on, so it is never shown; the fields still register and
// the state still follows every focus change.
//
//   auto *scope = IosKeyboardAccessoryScope::provide(page);   // fields below page use it
//   new IosKeyboardField(titleEdit, 0);
//   new IosKeyboardField(bodyEdit, 1);
//   scope->move(+1);

#include "app/widget_tree/scope.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

namespace ostrel {

class IosKeyboardAccessoryScope;

// What a scope hands down to the fields below its holder.
struct AccessoryMarker {
    IosKeyboardAccessoryScope *state = nullptr;
    bool operator==(const AccessoryMarker &) const = default;
};
using AccessoryMarkerScope = Scope<AccessoryMarker>;

class IosKeyboardAccessoryScope : public QObject {
    Q_OBJECT
public:
    // The scope held by `holder`, made on first use; fields below it register with it.
    static IosKeyboardAccessoryScope *provide(QWidget *holder);
    // The nearest scope held by the widget or an ancestor, or nullptr.
    static IosKeyboardAccessoryScope *maybeOf(const QWidget *widget);

    // A scope of one lone field, handed down to no one.
    explicit IosKeyboardAccessoryScope(QObject *parent = nullptr);
    ~IosKeyboardAccessoryScope() override;

    // `register` and `unregister`: a field's focus holder (the field widget), ordered by
    // `order` (equal orders keep their registration order). Registering again updates the
    // order.
    void registerField(QWidget *focusNode, int order);
    void unregisterField(QWidget *focusNode);

    // Moves the focus to the previous (-1) or next (+1) field; nothing at either end or when
    // no registered field has the focus.
    void move(int delta);
    // Takes the focus away from the fields and from whatever else holds it.
    void dismiss();

    int focusedIndex() const { return m_focusedIndex; }
    bool canGoBack() const { return m_canGoBack; }
    bool canGoForward() const { return m_canGoForward; }
    int fieldCount() const { return int(m_fields.size()); }

signals:
    // The focused index or the back/forward flags changed.
    void stateChanged();

private:
    struct FieldEntry {
        QPointer<QWidget> focusNode;
        int order = 0;
    };

    void onFocus();
    void recompute();
    void schedule();
    QList<FieldEntry> sorted() const;
    int focusedPosition(const QList<FieldEntry> &entries) const;

    QList<FieldEntry> m_fields;
    bool m_scheduled = false;
    int m_focusedIndex = -1;
    bool m_canGoBack = false;
    bool m_canGoForward = false;
    QMetaObject::Connection m_focusConnection;
};

} // namespace ostrel
