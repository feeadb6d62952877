#pragma once

// A session store in memory, for the tests of the authentication client. Really suspends.

#include "app/core/async.h"
#include "app/platform/cloud/session_store.h"

namespace ostrel::test {

class MemorySessionStore final : public SessionStore {
public:
    std::optional<StoredSession> session;
    int saves = 0;

    QCoro::Task<std::optional<StoredSession>> load() override
    {
        co_await nextTurn();
        co_return session;
    }
    QCoro::Task<> save(StoredSession stored) override
    {
        ++saves;
        session = std::move(stored);
        co_await nextTurn();
    }
    QCoro::Task<> clear() override
    {
        session.reset();
        co_await nextTurn();
    }
};

} // namespace ostrel::test
