/*
 * Delivers a tapped reminder's payload as one newline-ended line over the running app's local
 * socket. It waits at most two seconds for the connection and for each wait on pending bytes. If
 * any step fails, or no socket path is given, it starts the app program detached with
 * launchArgument(payload) instead. It logs only when that start also fails or no program is known.
 */
#include "host/reminders/tap_forwarder.h"

#include "app/core/debug_log.h"
#include "app/platform/notifications/reminder_schedule.h"

#include <QCoroLocalSocket>
#include <QLocalSocket>
#include <QProcess>

#include <chrono>

namespace ostrel {

namespace {
constexpr std::chrono::milliseconds kSocketTimeout{2000};

QCoro::Task<bool> sendToRunningApp(QString payload, QString socketPath)
{
    const QByteArray line = payload.toUtf8() + '\n';
    // The newline ends the message, so a payload holding one would split it into two. The size
    // limit allows one byte more than kMaxPayloadBytes for that added newline.
    if (socketPath.isEmpty() || line.size() > kMaxPayloadBytes + 1 || payload.contains(u'\n'))
        co_return false;
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    const bool connected = co_await qCoro(socket).waitForConnected(kSocketTimeout);
    if (!connected)
        co_return false;
    if (socket.write(line) != line.size())
        co_return false;
    socket.flush();
    // flush() may leave bytes queued. The loop keeps waiting until the socket reports nothing left
    // to write, and gives up on the first wait that times out.
    while (socket.bytesToWrite() > 0) {
        const std::optional<qint64> written = co_await qCoro(socket).waitForBytesWritten(kSocketTimeout);
        if (!written)
            co_return false;
    }
    socket.disconnectFromServer();
    co_return true;
}
} // namespace

QCoro::Task<> forwardTap(QString payload, QString socketPath, QString appProgram)
{
    const bool sent = co_await sendToRunningApp(payload, socketPath);
    if (sent)
        co_return;
    if (appProgram.isEmpty() || !QProcess::startDetached(appProgram, {launchArgument(payload)}))
        debugLog(QStringLiteral("Reminders: could not start Ostrel: ") + appProgram);
}

} // namespace ostrel
