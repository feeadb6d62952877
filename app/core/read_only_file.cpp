/*
 * Opens a file by descriptor on Unix and reads it with pread at explicit offsets, so threads share
 * one handle without a shared file position. The descriptor closes when the last shared owner
 * drops the handle. Other systems get no handle, and reads there report -1.
 */
#include "app/core/read_only_file.h"

#include <QFile>

#include <cerrno>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace ostrel {

std::shared_ptr<const ReadOnlyFile> ReadOnlyFile::open([[maybe_unused]] const QString &path)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    return std::shared_ptr<const ReadOnlyFile>(new ReadOnlyFile(fd, path));
#else
    // Elsewhere an open file may keep the next write from replacing it.
    return nullptr;
#endif
}

ReadOnlyFile::~ReadOnlyFile()
{
#ifdef Q_OS_UNIX
    ::close(m_fd);
#endif
}

qint64 ReadOnlyFile::read([[maybe_unused]] qint64 offset, [[maybe_unused]] char *out,
                          [[maybe_unused]] qint64 length) const
{
#ifdef Q_OS_UNIX
    qint64 got = 0;
    // pread may return fewer bytes than asked or be interrupted by a signal, so it loops; zero
    // bytes means the file's end.
    while (got < length) {
        const ssize_t n = ::pread(m_fd, out + got, size_t(length - got), off_t(offset + got));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (n == 0)
            break;
        got += n;
    }
    return got;
#else
    return -1;
#endif
}

} // namespace ostrel
