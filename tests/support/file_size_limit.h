#pragma once

// Makes every file write of this process beyond a size fail ("File too large") while it
// lives. Tests run as root, whom chmod cannot stop, so this stands in for a full disk or a
// refused write: it fails the same way for root too.

#include <csignal>
#include <sys/resource.h>

namespace ostrel::test {

class FileSizeLimit {
public:
    explicit FileSizeLimit(long long bytes)
    {
        m_ok = getrlimit(RLIMIT_FSIZE, &m_saved) == 0;
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN); // fail the write instead of ending the process
        rlimit limit = m_saved;
        limit.rlim_cur = rlim_t(bytes);
        m_ok = m_ok && setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool active() const { return m_ok; }

private:
    rlimit m_saved{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_ok = false;
};

} // namespace ostrel::test
