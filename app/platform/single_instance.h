#pragma once

// One running Ostrel per data folder (so, per user): the first start holds a lock in the
// user's runtime folder for its whole life and listens at a user-only socket beside it. A
// later start hands its arguments (a clicked reminder's payload, for one) to it over that
// socket, and ends once it has answered; when it does not answer in time, the later start
// ends without having touched the data folder. A start that finds the first one quitting
// waits for it to end and then starts in its place.
//
//   SingleInstance instance(SingleInstance::socketPathFor(dataFolder));
//   switch (instance.claim(arguments)) { ... }   // before the application object exists
//   QApplication app(argc, argv);
//   instance.serve();                            // handed-over arguments arrive from now on
//
// The protocol: one line of a JSON array of the arguments; the answer "ok" and a newline once
// the running one has taken them.

#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>

namespace ostrel {

class LocalLineServer;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Claim {
        primary,    // this process is the running Ostrel
        handedOver, // the running one took the arguments
        noAnswer,   // the running one did not answer in time
    };
    static constexpr std::chrono::milliseconds kAnswerTimeout{5000};

    explicit SingleInstance(QString socketPath, QObject *parent = nullptr);
    ~SingleInstance() override;

    // The socket of the data folder's running Ostrel; the lock is the same path with ".lock".
    static QString socketPathFor(const QString &dataFolder);

    // Makes this process the running one, or hands the arguments to the one that runs. Needs
    // no application object. When locking or listening fails for another reason than a
    // running Ostrel, this process runs (and says so in the debug log).
    Claim claim(const QStringList &arguments, std::chrono::milliseconds timeout = kAnswerTimeout);
    bool isPrimary() const { return m_lock >= 0 || m_unguarded; }

    // The running one, once the application object exists: takes handed-over arguments and
    // stops taking them as the application quits.
    void serve();
    // Stops taking arguments and removes the socket file; the lock stays until the process ends.
    void stopServing();

signals:
    void argumentsReceived(const QStringList &arguments);

private:
    bool tryLock();
    // Sends the arguments; true once the answer came.
    bool handOver(const QByteArray &request, std::chrono::steady_clock::time_point deadline) const;
    QByteArray answer(const QByteArray &line);

    QString m_socketPath;
    int m_lock = -1;
    int m_listening = -1; // bound and listening, until serve() hands it to the server
    bool m_unguarded = false;
    LocalLineServer *m_server = nullptr;
};

} // namespace ostrel
