#pragma once

// A value read from its stored text only when first used. A profile's note ink and photos are
// most of its stored data and none of its first screen: they stay in the preferences store until
// someone looks at them. Copies share the stored text and the read; changing a copy gives it a
// value of its own. While a value is not changed, what is stored for it stays as it is.

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace ostrel {

// Logs that a stored part could not be read; what is stored for it stays as it is.
void logUnreadableStoredPart(const QString &what, const std::exception &error);

template <class T>
class Deferred {
public:
    // Reads the value from its JSON text (UTF-8); throws on text that does not fit.
    using Read = std::function<T(const QByteArray &)>;
    // Gives the stored JSON text; throws when it cannot be had.
    using Fetch = std::function<QByteArray()>;

    Deferred() = default;
    Deferred(T value) : m_state(std::make_shared<State>()) { m_state->value = std::move(value); } // NOLINT

    // A value left in its stored text, read on first use; `what` names it in the log.
    static Deferred stored(Fetch fetch, Read read, QString what)
    {
        Deferred out;
        out.m_state = std::make_shared<State>();
        out.m_state->stored = true;
        out.m_state->fetch = std::move(fetch);
        out.m_state->read = std::move(read);
        out.m_state->what = std::move(what);
        return out;
    }

    const T &get() const
    {
        if (!m_state)
            return empty();
        State &state = *m_state;
        std::call_once(state.once, [&state] {
            if (state.value)
                return;
            try {
                state.value = state.read(state.fetch());
            } catch (const std::exception &error) {
                // Shown as empty; what is stored for it stays as it is.
                logUnreadableStoredPart(state.what, error);
                state.value = T{};
            }
            state.read = nullptr;
            state.fetch = nullptr;
        });
        return *state.value;
    }

    // The value to change in place: from now on this copy has a value of its own.
    T &edit()
    {
        if (m_state && m_state.use_count() == 1 && !m_state->stored) {
            get();
            return *m_state->value; // its own already
        }
        T value = get();
        m_state = std::make_shared<State>();
        m_state->value = std::move(value);
        return *m_state->value;
    }

    void set(T value)
    {
        m_state = std::make_shared<State>();
        m_state->value = std::move(value);
    }

    // Whether this still stands for what is stored (read or not); false once it was changed, or
    // when it was never stored.
    bool isStored() const { return m_state && m_state->stored; }
    // Whether both are the same value without reading it.
    bool sameAs(const Deferred &other) const { return m_state == other.m_state; }

    bool operator==(const Deferred &other) const { return sameAs(other) || get() == other.get(); }

private:
    struct State {
        std::once_flag once;
        std::optional<T> value;
        bool stored = false;
        Fetch fetch;
        Read read;
        QString what;
    };
    static const T &empty()
    {
        static const T value{};
        return value;
    }

    std::shared_ptr<State> m_state; // none: T{}
};

} // namespace ostrel
