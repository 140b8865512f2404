#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include <functional>

class QTcpServer;
class QTcpSocket;

// A scripted HTTP/1.1 server on 127.0.0.1 (port chosen by the system) for the tests of the cloud
// client. It answers per method and path from a script, in sequence per path, and records every
// request it receives. Nothing else is ever contacted: base URLs point here.
class ScriptedHttpServer : public QObject
{
    Q_OBJECT

public:
    struct Reply
    {
        enum class Mode {
            Normal,       // status, headers, body
            NeverAnswer,  // reads the request and stays silent
            CloseMidBody, // announces the whole body, sends half of it, closes
            StallMidBody  // announces the whole body, sends half of it, stays silent and open
        };
        int status = 200;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body; // "{{BASE}}" becomes the server's base URL (download addresses)
        int delayMs = 0;
        Mode mode = Mode::Normal;

        static Reply json(const QByteArray &body, int status = 200);
        static Reply bytes(const QByteArray &body, int status = 200);
        static Reply silent();
        static Reply cutOff(const QByteArray &body);
        static Reply stalled(const QByteArray &body);
    };

    struct Part
    {
        QByteArray name;
        QByteArray filename;
        QList<QPair<QByteArray, QByteArray>> headers; // as sent
        QByteArray body;
        QByteArray header(const QByteArray &name) const;
    };

    struct Request
    {
        QByteArray method;
        QByteArray path;  // raw, as on the request line
        QByteArray query; // raw, without "?"
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        QList<Part> parts;                               // of a multipart/form-data body
        QByteArray header(const QByteArray &name) const; // case-insensitive, empty when absent
        bool hasHeader(const QByteArray &name) const;
    };

    explicit ScriptedHttpServer(QObject *parent = nullptr);
    ~ScriptedHttpServer() override;

    bool listen();
    quint16 port() const;
    QString baseUrl() const; // "http://127.0.0.1:<port>"

    // Appends a reply to the sequence of method + path. When a sequence is used up its last reply
    // repeats; an unscripted path gets 404 with an empty body.
    void script(const QByteArray &method, const QByteArray &path, const Reply &reply);
    // Answers every request of method + path with what `responder` makes of it (and of the
    // requests received before), in place of a script: a stand-in with a state of its own.
    void respond(const QByteArray &method, const QByteArray &path, std::function<Reply(const Request &)> responder);
    void clearScript();

    const QList<Request> &requests() const { return m_requests; }
    QList<Request> requestsTo(const QByteArray &path) const;
    void clearRequests() { m_requests.clear(); }

signals:
    void requestReceived(int index);

private:
    struct Connection
    {
        QByteArray buffer;
        bool answered = false;
    };

    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);
    bool tryParse(QTcpSocket *socket, Connection &c);
    void answer(QTcpSocket *socket, const Reply &reply);
    static QList<Part> parseMultipart(const QByteArray &contentType, const QByteArray &body);

    QTcpServer *m_server = nullptr;
    QHash<QByteArray, QList<Reply>> m_script;
    QHash<QByteArray, std::function<Reply(const Request &)>> m_responders;
    QHash<QByteArray, int> m_used;
    QHash<QTcpSocket *, Connection> m_connections;
    QList<Request> m_requests;
};
