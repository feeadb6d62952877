#include "tests/support/stand_in_server.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QMetaEnum>

namespace ostrel::test {

QByteArray StandInRequest::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

StandInServer::StandInServer()
{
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
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    }
    return true;
}

bool StandInServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    StandInRequest recorded;
    recorded.method = QByteArray(QMetaEnum::fromType<QHttpServerRequest::Method>().valueToKey(int(request.method()))).toUpper();
    recorded.path = request.url().path(QUrl::FullyEncoded);
    recorded.query = request.query();
    recorded.headers = request.headers();
    recorded.body = request.body();
    m_requests.append(recorded);

    StandInReply reply;
    if (!m_replies.isEmpty())
        reply = m_replies.takeFirst();
    else if (m_handler)
        reply = m_handler(recorded);
    else
        reply = StandInReply::ofJson(R"({"error": {"code": 500, "message": "no reply queued", "status": "INTERNAL"}})", 500);
    if (reply.hang)
        return true;
    QHttpServerResponder responder = makeResponder(request, socket);
    responder.write(reply.body, {{"Content-Type", "application/json"}},
                    QHttpServerResponder::StatusCode(reply.status));
    return true;
}

} // namespace ostrel::test
