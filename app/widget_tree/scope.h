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
// A lookup costs one hash probe per ancestor. A dependant that moves (or whose ancestor
// moves) under another holder follows the new nearest scope and hears its value at once;
// so does one that a scope provided later comes to cover.

#include <QHash>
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

// One dependant's tie to its nearest scope of one type; a child of the dependant widget.
class ScopeLinkBase : public QObject {
    Q_OBJECT
public:
    explicit ScopeLinkBase(QWidget *dependant);
    // Finds the nearest scope again after the widget tree changed.
    virtual void resolve() = 0;

protected:
    QWidget *dependant() const { return static_cast<QWidget *>(parent()); }
};

template <class T>
class Scope : public ScopeBase {
public:
    // Whether dependants hear of a change from `previous` to `next`. Without one, every
    // change to an unequal value notifies (every change at all when T has no ==).
    using ShouldNotify = std::function<bool(const T &previous, const T &next)>;

    ~Scope() override { held().remove(m_holder); }

    // Hands `value` down from `holder`: makes the holder's scope of this type, or sets the
    // value of the one it holds (notifying dependants as its rule says).
    static Scope *provide(QWidget *holder, T value, ShouldNotify shouldNotify = {})
    {
        if (Scope *existing = heldBy(holder)) {
            if (shouldNotify)
                existing->m_shouldNotify = std::move(shouldNotify);
            existing->set(std::move(value));
            return existing;
        }
        auto *scope = new Scope(holder, std::move(value), std::move(shouldNotify));
        // Dependants already below the holder now have this scope, or a nearer one, above them.
        const auto links = holder->template findChildren<ScopeLinkBase *>();
        for (ScopeLinkBase *base : links) {
            if (auto *link = dynamic_cast<Link *>(base))
                link->resolve();
        }
        return scope;
    }

    // The scope of this type that the widget itself holds, if any.
    static Scope *heldBy(const QWidget *holder)
    {
        if (!holder)
            return nullptr;
        return held().value(holder, nullptr);
    }

    // The nearest scope held by the widget or one of its ancestors, or nullptr.
    static Scope *maybeOf(const QWidget *widget)
    {
        const auto &map = held();
        if (map.isEmpty())
            return nullptr;
        for (const QWidget *w = widget; w; w = w->parentWidget()) {
            if (Scope *scope = map.value(w, nullptr))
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
    // while `dependant` lives, and with the new scope's value when the dependant comes under
    // another scope. Returns the scope found now, or nullptr.
    static Scope *depend(QWidget *dependant, std::function<void(const T &)> onChange)
    {
        auto *link = new Link(dependant, std::move(onChange));
        return link->scope();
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
    class Link : public ScopeLinkBase {
    public:
        Link(QWidget *dependant, std::function<void(const T &)> onChange)
            : ScopeLinkBase(dependant), m_onChange(std::move(onChange))
        {
            attach(Scope::maybeOf(dependant));
        }

        Scope *scope() const { return m_scope.data(); }

        void resolve() override
        {
            Scope *next = Scope::maybeOf(dependant());
            if (next == m_scope.data())
                return;
            attach(next);
            if (next)
                m_onChange(next->value());
        }

    private:
        void attach(Scope *scope)
        {
            QObject::disconnect(m_connection);
            m_scope = scope;
            if (scope) {
                m_connection = QObject::connect(scope, &ScopeBase::changed, this, [this] {
                    if (m_scope)
                        m_onChange(m_scope->value());
                });
            }
        }

        std::function<void(const T &)> m_onChange;
        QPointer<Scope> m_scope;
        QMetaObject::Connection m_connection;
    };

    Scope(QWidget *holder, T value, ShouldNotify shouldNotify)
        : ScopeBase(holder), m_holder(holder), m_value(std::move(value)), m_shouldNotify(std::move(shouldNotify))
    {
        setObjectName(QStringLiteral("ostrel-scope"));
        held().insert(holder, this);
    }

    // The scopes of this type by holder.
    static QHash<const QWidget *, Scope *> &held()
    {
        static QHash<const QWidget *, Scope *> map;
        return map;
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

    const QWidget *m_holder;
    T m_value;
    ShouldNotify m_shouldNotify;
};

} // namespace ostrel
