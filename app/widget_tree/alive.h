#pragma once

// Going on after a wait only while a widget (or any object) still exists. A coroutine of a
// widget must not touch the widget after a co_await once it may be gone:
//
//   const Alive alive(this);
//   Chapter chapter = co_await bible.loadChapter(book, n);
//   if (!alive)
//       co_return;
//
// or, for one wait, `guarded`, which answers none when the object went away meanwhile:
//
//   std::optional<Chapter> chapter = co_await guarded(this, bible.loadChapter(book, n));
//   if (!chapter)
//       co_return;                       // gone (a task's error still propagates)

#include <QCoroTask>
#include <QObject>
#include <QPointer>

#include <optional>

namespace ostrel {

class Alive {
public:
    explicit Alive(const QObject *object) : m_object(object) {}
    explicit operator bool() const { return !m_object.isNull(); }

private:
    QPointer<const QObject> m_object;
};

template <class T>
QCoro::Task<std::optional<T>> guarded(const QObject *object, QCoro::Task<T> task)
{
    const Alive alive(object);
    T value = co_await task;
    if (!alive)
        co_return std::nullopt;
    co_return std::optional<T>(std::move(value));
}

// For tasks without a value: true when the object is still there.
inline QCoro::Task<bool> guarded(const QObject *object, QCoro::Task<> task)
{
    const Alive alive(object);
    co_await task;
    co_return bool(alive);
}

} // namespace ostrel
