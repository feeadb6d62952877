#include "app/platform/quit_signals.h"

#include "app/core/debug_log.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <sys/socket.h>
#include <unistd.h>

namespace ostrel {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

// All a signal handler may reach: the write end of the object's socket pair.
volatile std::sig_atomic_t writeEnd = -1;

extern "C" void writeSignalNumber(int signalNumber)
{
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(writeEnd, &number, 1);
    errno = savedErrno;
}

} // namespace

QuitSignals::QuitSignals(QObject *parent) : QObject(parent)
{
    if (writeEnd >= 0)
        throw std::logic_error("QuitSignals: one per process");
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, ends) != 0) {
        debugLog(QStringLiteral("Quit signals not handled: ") + QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    writeEnd = ends[0];
    m_readEnd = ends[1];
    m_notifier = new QSocketNotifier(qintptr(m_readEnd), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &QuitSignals::onReadable);

    struct sigaction action {};
    action.sa_handler = writeSignalNumber;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < 3; ++i) {
        ::sigaction(kSignals[i], &action, &m_previous[i]);
        // A signal the starter chose to ignore (nohup, a background job) stays ignored.
        if (m_previous[i].sa_handler == SIG_IGN)
            ::sigaction(kSignals[i], &m_previous[i], nullptr);
    }
}

QuitSignals::~QuitSignals()
{
    if (m_readEnd < 0)
        return;
    for (int i = 0; i < 3; ++i)
        ::sigaction(kSignals[i], &m_previous[i], nullptr);
    const int end = writeEnd;
    writeEnd = -1;
    ::close(end);
    delete m_notifier;
    ::close(m_readEnd);
}

void QuitSignals::onReadable()
{
    unsigned char numbers[16];
    ssize_t got = 0;
    int first = 0;
    while ((got = ::read(m_readEnd, numbers, sizeof(numbers))) > 0) {
        if (first == 0)
            first = numbers[0];
    }
    if (first == 0 || m_quitting)
        return;
    m_quitting = true;
    emit received(first);
    // As closing the window: every window is asked to close, then the loop ends. One that
    // refuses (it would ask a question no one is there to answer) goes as the app ends.
    QCoreApplication::quit();
    QCoreApplication::exit(0);
}

} // namespace ostrel
