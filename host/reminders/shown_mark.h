#pragma once

// How far the reminders have been handled: the instant of the latest slot shown or dropped,
// kept in a small file so that a restarted reminder program never shows a slot again.

#include <QString>

namespace ostrel {

class ShownMark {
public:
    explicit ShownMark(QString path) : m_path(std::move(path)) {}

    // Milliseconds since the epoch; 0 when nothing was handled yet or the file is unreadable.
    qint64 load() const;
    // Returns false when the file could not be written.
    bool save(qint64 atMs) const;

private:
    QString m_path;
};

} // namespace ostrel
