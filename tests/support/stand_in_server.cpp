/*
 * Listens on a loopback port chosen by the system. Each request is recorded, then answered by the
 * first of these that applies: a targeted reply whose matcher accepts it (used once), the oldest
 * queued reply, the handler, or a 500 JSON error. Whole replies go through the HTTP server's
 * responder; the other forms write raw HTTP to the socket. Requests are served only while the
 * event loop runs, for example inside waitForRequests.
 */
#include "tests/support/stand_in_server.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QMetaEnum>
#include <QTcpSocket>

#include <algorithm>

namespace ostrel::test {

namespace {
constexpr qint64 kStreamChunk = 256 * 1024;
} // namespace

QByteArray StandInRequest::header(const QByteArray &name) const
{
    // Header names compare case-insensitively; the first match wins, and a missing header gives an
    // empty array.
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

StandInServer::StandInServer()
{
    // Port 0 lets the system choose; listen returns the port it bound, which the url then carries.
    const quint16 port = listen(QHostAddress::LocalHost, 0);
    m_url = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port));
}

bool StandInServer::waitForRequests(int count)
{
    QElapsedTimer timer;
    timer.start();
    while (m_requests.size() < count) {
        if (timer.elapsed() > 5000)
            return false;
        // Sleeps until an event arrives or 10 ms pass, so the 5 s limit is checked at least that
        // often.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    }
    return true;
}

bool StandInServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    StandInRequest recorded;
    // Upper-cases the method enum's key name, so Get becomes GET, which is the form handlers
    // compare against.
    recorded.method = QByteArray(QMetaEnum::fromType<QHttpServerRequest::Method>().valueToKey(int(request.method()))).toUpper();
    recorded.path = request.url().path(QUrl::FullyEncoded);
    recorded.query = request.query();
    recorded.headers = request.headers();
    recorded.body = request.body();
    // Recorded before a reply is chosen, so even a hanging request counts for waitForRequests.
    m_requests.append(recorded);

    StandInReply reply;
    const auto targeted = std::find_if(m_targeted.begin(), m_targeted.end(),
                                       [&recorded](const auto &rule) { return rule.first(recorded); });
    if (targeted != m_targeted.end()) {
        reply = targeted->second;
        // A targeted reply is used once; a later request that matches falls through to the queue
        // or the handler.
        m_targeted.erase(targeted);
    } else if (!m_replies.isEmpty())
        reply = m_replies.takeFirst();
    else if (m_handler)
        reply = m_handler(recorded);
    else
        reply = StandInReply::ofJson(R"({"error": {"code": 500, "message": "no reply queued", "status": "INTERNAL"}})", 500);
    // Leaves the connection open and unanswered; returning true still marks the request as
    // handled.
    if (reply.hang)
        return true;
    if (reply.form != StandInReply::Form::whole) {
        writeByHand(reply, socket);
        return true;
    }
    QHttpServerResponder responder = makeResponder(request, socket);
    responder.write(reply.body, {{"Content-Type", "application/json"}},
                    QHttpServerResponder::StatusCode(reply.status));
    return true;
}

void StandInServer::writeByHand(const StandInReply &reply, QTcpSocket *socket)
{
    QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n";
    // cutOff always announces its length, which may exceed the body. closeDelimited never does. A
    // stream announces only when announce is set.
    if (reply.form == StandInReply::Form::cutOff || (reply.form == StandInReply::Form::stream && reply.announce))
        head += "Content-Length: " + QByteArray::number(reply.length) + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head);
    if (reply.form != StandInReply::Form::stream) {
        socket->write(reply.body);
        socket->disconnectFromHost(); // after what was written has gone out
        return;
    }
    // Writes on while the client reads, a little ahead of it, until all is sent or the
    // client hangs up.
    auto left = std::make_shared<qint64>(reply.length);
    // The lambda holds shared pointers to the remaining count and to the server's counter rather
    // than to this.
    std::shared_ptr<qint64> streamed = m_streamed;
    auto more = [socket, left, streamed] {
        // Adds a chunk whenever less than kStreamChunk is waiting in the socket. A 600 KiB stream
        // goes out as 256, 256 and 88 KiB.
        while (*left > 0 && socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < kStreamChunk) {
            const qint64 bytes = std::min(kStreamChunk, *left);
            socket->write(QByteArray(bytes, ' '));
            *left -= bytes;
            *streamed += bytes;
        }
        // Closes once every byte is queued. A client hang-up stops the loop through the state
        // check, and the remaining bytes are never sent.
        if (*left == 0)
            socket->disconnectFromHost();
    };
    // Each bytesWritten tops the buffer up again; the connection's context is the socket itself.
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, more);
    more();
}

} // namespace ostrel::test
