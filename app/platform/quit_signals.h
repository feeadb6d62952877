#pragma once

// SIGTERM (a logout, a shutdown), SIGHUP (the terminal went) and SIGINT (Ctrl+C) end the app
// the way closing its window does: the application is asked to quit, so every window closes,
// whatever waits to be saved is saved as the app quits, the preferences store finishes its
// writes as the application object goes, and the process ends with status 0.
//
// The handler only writes the signal's number to a socket pair; a notifier on the other end
// runs the quit on the UI thread. One object per process, made once the application object
// exists; the previous handlers come back when it goes.

#include <QObject>

#include <csignal>

class QSocketNotifier;

namespace ostrel {

class QuitSignals : public QObject {
    Q_OBJECT
public:
    explicit QuitSignals(QObject *parent = nullptr);
    ~QuitSignals() override;

signals:
    // A quit signal came; the quit follows at once.
    void received(int signalNumber);

private:
    void onReadable();

    int m_readEnd = -1;
    QSocketNotifier *m_notifier = nullptr;
    struct sigaction m_previous[3] = {};
    bool m_quitting = false;
};

} // namespace ostrel
