#pragma once

// A value read from its stored text only when first used. A profile's note ink and photos are
// most of its stored text and none of its first screen: they stay in the preferences file until
// someone looks at them. Copies share the stored text and the read; changing a copy gives it a
// value of its own. While a value is not changed, its stored text is written back as it is.

#include "app/core/text_pieces.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace ostrel {

// Logs that a stored part could not be read; its stored text is kept and written back as is.
void logUnreadableStoredPart(const QString &what, const std::exception &error);

template <class T>
class Deferred {
public:
    // Reads the value from its JSON text (UTF-8); throws on text that does not fit.
    using Read = std::function<T(const QByteArray &)>;

    Deferred() = default;
    Deferred(T value) : m_state(std::make_shared<State>()) { m_state->value = std::move(value); } // NOLINT

    // A value left in its stored text, read on first use; `what` names it in the log.
    static Deferred stored(EscapedSpan text, Read read, QString what)
    {
        Deferred out;
        out.m_state = std::make_shared<State>();
        out.m_state->text = std::move(text);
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
                state.value = state.read(readUnescaped(*state.text));
            } catch (const std::exception &error) {
                // Shown as empty; the stored text is still what is written back.
                logUnreadableStoredPart(state.what, error);
                state.value = T{};
            }
            state.read = nullptr;
        });
        return *state.value;
    }

    // The value to change in place: from now on this copy has a value of its own.
    T &edit()
    {
        if (m_state && m_state.use_count() == 1 && !m_state->text) {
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

    // The stored text this value still stands for, or none once it was changed (or was never
    // stored).
    const EscapedSpan *storedText() const { return m_state && m_state->text ? &*m_state->text : nullptr; }
    // Whether both are the same value without reading it.
    bool sameAs(const Deferred &other) const { return m_state == other.m_state; }

    bool operator==(const Deferred &other) const { return sameAs(other) || get() == other.get(); }

private:
    struct State {
        std::once_flag once;
        std::optional<T> value;
        std::optional<EscapedSpan> text;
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
