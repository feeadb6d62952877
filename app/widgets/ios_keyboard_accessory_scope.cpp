/*
 * Keeps the registered fields and tracks where the focus is among them. Every application focus
 * change, registration and unregistration runs recompute at once and again on the next event-loop
 * pass; a flag merges repeated requests into one deferred pass. recompute sorts the live entries
 * by order and finds the one that holds or contains the focus. It emits stateChanged only when the
 * index or a flag differs. provide attaches one scope per holder through the marker scope, and
 * maybeOf finds the nearest one.
 */
#include "app/widgets/ios_keyboard_accessory_scope.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace ostrel {

namespace {

bool holdsFocus(const QWidget *node)
{
    const QWidget *focus = QApplication::focusWidget();
    // A field counts as focused when the focus is on the field itself or on any of its
    // descendants.
    return node && focus && (node == focus || node->isAncestorOf(focus));
}

} // namespace

IosKeyboardAccessoryScope *IosKeyboardAccessoryScope::provide(QWidget *holder)
{
    // An existing scope is reused, so calling provide twice on the same holder returns the same
    // object.
    if (const AccessoryMarkerScope *held = AccessoryMarkerScope::heldBy(holder))
        return held->value().state;
    // The scope is parented to the holder, so it is destroyed along with the holder.
    auto *state = new IosKeyboardAccessoryScope(holder);
    AccessoryMarkerScope::provide(holder, AccessoryMarker{state});
    return state;
}

IosKeyboardAccessoryScope *IosKeyboardAccessoryScope::maybeOf(const QWidget *widget)
{
    const AccessoryMarkerScope *scope = AccessoryMarkerScope::maybeOf(widget);
    return scope ? scope->value().state : nullptr;
}

IosKeyboardAccessoryScope::IosKeyboardAccessoryScope(QObject *parent) : QObject(parent)
{
    // Any focus change may move the focus into, out of or between the fields.
    m_focusConnection = connect(qApp, &QApplication::focusChanged, this, [this] {
        // A scope with no fields skips the work for focus changes anywhere else in the
        // application.
        if (!m_fields.isEmpty())
            onFocus();
    });
}

IosKeyboardAccessoryScope::~IosKeyboardAccessoryScope()
{
    disconnect(m_focusConnection);
    m_fields.clear();
}

void IosKeyboardAccessoryScope::registerField(QWidget *focusNode, int order)
{
    if (!focusNode)
        return;
    // Matching by widget keeps at most one entry per widget; registering it again just replaces
    // its order.
    const auto it = std::find_if(m_fields.begin(), m_fields.end(),
                                 [focusNode](const FieldEntry &e) { return e.focusNode == focusNode; });
    if (it != m_fields.end())
        it->order = order;
    else
        m_fields.append({focusNode, order});
    // State is recomputed at once because the field may already hold the focus when it registers.
    onFocus();
}

void IosKeyboardAccessoryScope::unregisterField(QWidget *focusNode)
{
    const auto it = std::find_if(m_fields.begin(), m_fields.end(),
                                 [focusNode](const FieldEntry &e) { return e.focusNode == focusNode; });
    if (it == m_fields.end())
        return;
    m_fields.erase(it);
    onFocus();
}

void IosKeyboardAccessoryScope::move(int delta)
{
    // Positions count only live entries in sorted order. With orders 0, 1, 2 and focus at position
    // 1, move(+1) focuses position 2; move(+1) from position 2 does nothing.
    const QList<FieldEntry> entries = sorted();
    const int position = focusedPosition(entries);
    if (position < 0)
        return;
    const int target = position + delta;
    if (target < 0 || target >= entries.size())
        return;
    if (QWidget *node = entries[target].focusNode)
        node->setFocus(Qt::OtherFocusReason);
}

void IosKeyboardAccessoryScope::dismiss()
{
    if (QWidget *focus = QApplication::focusWidget())
        focus->clearFocus();
}

void IosKeyboardAccessoryScope::onFocus()
{
    recompute();
    schedule();
}

void IosKeyboardAccessoryScope::recompute()
{
    const QList<FieldEntry> entries = sorted();
    const int position = focusedPosition(entries);
    const bool back = position > 0;
    // With 3 entries and the focus at position 2, back is true and forward is false; with no
    // focused field (-1), both are false.
    const bool forward = position >= 0 && position < entries.size() - 1;
    if (position == m_focusedIndex && back == m_canGoBack && forward == m_canGoForward)
        return;
    m_focusedIndex = position;
    m_canGoBack = back;
    m_canGoForward = forward;
    emit stateChanged();
}

// Once more after the frame, when focus moves that the change itself started have settled.
// There is no bar to bring up to date here.
void IosKeyboardAccessoryScope::schedule()
{
    if (m_scheduled)
        return;
    m_scheduled = true;
    // The timer is tied to this object, so it does not fire once the scope is destroyed.
    QTimer::singleShot(0, this, [this] {
        m_scheduled = false;
        recompute();
    });
}

QList<IosKeyboardAccessoryScope::FieldEntry> IosKeyboardAccessoryScope::sorted() const
{
    QList<FieldEntry> entries;
    for (const FieldEntry &entry : m_fields) {
        // A QPointer becomes null when its widget is destroyed. Such entries are skipped here but
        // stay in m_fields, so fieldCount still counts them.
        if (entry.focusNode)
            entries.append(entry);
    }
    // A stable sort keeps registration order among entries with equal orders.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const FieldEntry &a, const FieldEntry &b) { return a.order < b.order; });
    return entries;
}

int IosKeyboardAccessoryScope::focusedPosition(const QList<FieldEntry> &entries) const
{
    for (int i = 0; i < entries.size(); ++i) {
        if (holdsFocus(entries[i].focusNode))
            return i;
    }
    return -1;
}

} // namespace ostrel
