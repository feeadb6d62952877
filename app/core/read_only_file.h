#pragma once

// A file opened for reading at any offset. A file that is never written in place (a new file is
// renamed over it) reads, through this handle, what it held when it was opened, for as long as
// the handle lives, even after it has been replaced.

#include <QString>

#include <memory>

namespace ostrel {

class ReadOnlyFile {
public:
    // None when the file cannot be opened (or on a system where a replaced file cannot be kept open).
    static std::shared_ptr<const ReadOnlyFile> open(const QString &path);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile &) = delete;
    ReadOnlyFile &operator=(const ReadOnlyFile &) = delete;

    // Up to `length` bytes at `offset` into `out`; how many were read (fewer at the file's end,
    // -1 on an error). Safe from several threads at once.
    qint64 read(qint64 offset, char *out, qint64 length) const;
    const QString &path() const { return m_path; }

private:
    ReadOnlyFile(int fd, QString path) : m_fd(fd), m_path(std::move(path)) {}
    int m_fd;
    QString m_path;
};

} // namespace ostrel
