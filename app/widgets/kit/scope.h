#pragma once

// A value handed down a widget subtree. An ancestor widget holds it (in a child QObject);
// any descendant finds the nearest one by walking up the parent chain, and can follow its
// changes through the changed() signal.
//
//   Scope<KeyboardState>::provide(homeScreen, {visible, inset});
//   auto *scope = Scope<KeyboardState>::maybeOf(this);          // nearest, or nullptr
//   Scope<KeyboardState>::depend(this, [this](const KeyboardState &s) { relayout(s); });
//
// Scopes that the whole app shares (texts, text scale, theme) are held by the top-level
// window, so that the overlays of that window (sheets, dialogs, snack bars) see them too.
// A dependant finds its scope when it connects: connect after the widget is in its tree.

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <concepts>
#include <functional>
#include <stdexcept>

namespace ostrel {

class ScopeBase : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void changed();
};

template <class T>
class Scope : public ScopeBase {
public:
    // Whether dependants hear of a change from `previous` to `next`. Without one, every
    // change to an unequal value notifies (every change at all when T has no ==).
    using ShouldNotify = std::function<bool(const T &previous, const T &next)>;

    // Hands `value` down from `holder`: makes the holder's scope of this type, or sets the
    // value of the one it holds (notifying dependants as its rule says).
    static Scope *provide(QWidget *holder, T value, ShouldNotify shouldNotify = {})
    {
        if (Scope *held = heldBy(holder)) {
            if (shouldNotify)
                held->m_shouldNotify = std::move(shouldNotify);
            held->set(std::move(value));
            return held;
        }
        return new Scope(holder, std::move(value), std::move(shouldNotify));
    }

    // The scope of this type that the widget itself holds, if any.
    static Scope *heldBy(const QWidget *holder)
    {
        if (!holder)
            return nullptr;
        for (QObject *child : holder->children()) {
            if (auto *scope = dynamic_cast<Scope *>(child))
                return scope;
        }
        return nullptr;
    }

    // The nearest scope held by the widget or one of its ancestors, or nullptr.
    static Scope *maybeOf(const QWidget *widget)
    {
        for (const QWidget *w = widget; w; w = w->parentWidget()) {
            if (Scope *scope = heldBy(w))
                return scope;
        }
        return nullptr;
    }

    // As maybeOf, for places that cannot work without the scope: throws when there is none.
    static Scope &of(const QWidget *widget)
    {
        Scope *scope = maybeOf(widget);
        if (!scope)
            throw std::logic_error("no scope of this type above the widget");
        return *scope;
    }

    // Finds the nearest scope and calls `onChange` with its value on each notified change
    // while `dependant` lives. Returns the scope, or nullptr (and connects nothing).
    static Scope *depend(QWidget *dependant, std::function<void(const T &)> onChange)
    {
        Scope *scope = maybeOf(dependant);
        if (scope) {
            QPointer<Scope> guard(scope);
            QObject::connect(scope, &ScopeBase::changed, dependant, [guard, onChange]() {
                if (guard)
                    onChange(guard->value());
            });
        }
        return scope;
    }

    const T &value() const { return m_value; }

    void set(T next)
    {
        const bool notify = shouldNotify(m_value, next);
        m_value = std::move(next);
        if (notify)
            emit changed();
    }

private:
    Scope(QWidget *holder, T value, ShouldNotify shouldNotify)
        : ScopeBase(holder), m_value(std::move(value)), m_shouldNotify(std::move(shouldNotify))
    {
        setObjectName(QStringLiteral("ostrel-scope"));
    }

    bool shouldNotify(const T &previous, const T &next) const
    {
        if (m_shouldNotify)
            return m_shouldNotify(previous, next);
        if constexpr (std::equality_comparable<T>)
            return !(previous == next);
        else
            return true;
    }

    T m_value;
    ShouldNotify m_shouldNotify;
};

} // namespace ostrel
