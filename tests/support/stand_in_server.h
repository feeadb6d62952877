#pragma once

// A stand-in for the cloud's REST services on loopback, started by the test itself. It
// records every request and answers each with the next queued reply (or what the handler
// says); a reply marked `hang` never answers, as a dead connection would.

#include "app/core/json.h"

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include <functional>

namespace ostrel::test {

struct StandInRequest {
    QByteArray method;
    QString path; // as sent, percent-encoding kept
    QUrlQuery query;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    QByteArray header(const QByteArray &name) const;
    Json json() const { return json::parse(body); }
};

struct StandInReply {
    int status = 200;
    QByteArray body = "{}";
    bool hang = false;

    static StandInReply ofJson(const char *text, int status = 200) { return {status, QByteArray(text), false}; }
    static StandInReply never() { return {0, {}, true}; }
};

class StandInServer : public QAbstractHttpServer {
public:
    using Handler = std::function<StandInReply(const StandInRequest &)>;

    StandInServer();

    // http://127.0.0.1:<port>
    QUrl url() const { return m_url; }
    void reply(StandInReply reply) { m_replies.append(std::move(reply)); }
    // Answers every request for which no reply is queued.
    void setHandler(Handler handler) { m_handler = std::move(handler); }
    const QList<StandInRequest> &requests() const { return m_requests; }
    // Waits (on the event loop) until `count` requests have arrived; false after 5 s.
    bool waitForRequests(int count);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &, QTcpSocket *) override {}

private:
    QUrl m_url;
    QList<StandInReply> m_replies;
    Handler m_handler;
    QList<StandInRequest> m_requests;
};

} // namespace ostrel::test
