#pragma once

// A stand-in for the cloud's REST services on loopback, started by the test itself. It
// records every request and answers each with the next queued reply (or what the handler
// says); a reply marked `hang` never answers, as a dead connection would. Hostile or broken
// answers are written by hand: cut off before their announced length, ended only by the
// connection closing, or streamed on and on.

#include "app/core/json.h"

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include <functional>
#include <memory>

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
    enum class Form {
        whole,          // the body with its length, through the HTTP server
        cutOff,         // announces `length` bytes, sends the body, then closes the connection
        closeDelimited, // no length: the body ends where the connection closes
        stream,         // `length` filler bytes, announced or not, written as the client reads
    };

    int status = 200;
    QByteArray body = "{}";
    bool hang = false;
    Form form = Form::whole;
    qint64 length = 0;
    bool announce = true; // a streamed answer gives its length up front

    static StandInReply ofJson(const char *text, int status = 200) { return {status, QByteArray(text), false}; }
    static StandInReply never() { return {0, {}, true}; }
    static StandInReply cutOff(QByteArray body, qint64 announced) { return {200, std::move(body), false, Form::cutOff, announced}; }
    static StandInReply closeDelimited(QByteArray body) { return {200, std::move(body), false, Form::closeDelimited}; }
    static StandInReply stream(qint64 bytes, bool announce) { return {200, {}, false, Form::stream, bytes, announce}; }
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
    // The next request that `matches` gets this reply, before any queued one or the handler.
    void replyToNext(std::function<bool(const StandInRequest &)> matches, StandInReply reply)
    {
        m_targeted.append({std::move(matches), std::move(reply)});
    }
    const QList<StandInRequest> &requests() const { return m_requests; }
    // Bytes of streamed answers handed to the connection so far.
    qint64 streamedBytes() const { return *m_streamed; }
    // Waits (on the event loop) until `count` requests have arrived; false after 5 s.
    bool waitForRequests(int count);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &, QTcpSocket *) override {}

private:
    void writeByHand(const StandInReply &reply, QTcpSocket *socket);

    QUrl m_url;
    QList<StandInReply> m_replies;
    QList<std::pair<std::function<bool(const StandInRequest &)>, StandInReply>> m_targeted;
    Handler m_handler;
    QList<StandInRequest> m_requests;
    std::shared_ptr<qint64> m_streamed = std::make_shared<qint64>(0);
};

} // namespace ostrel::test
