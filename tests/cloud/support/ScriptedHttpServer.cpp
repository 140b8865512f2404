/*
 * A small local HTTP server that answers requests from a prepared script and records them for
 * later checks. Each connection collects bytes in its own buffer until tryParse finds a complete
 * request; that is recorded, matched by method and path to a responder or a scripted reply,
 * announced by requestReceived and answered. One connection serves one request. Replies can also
 * be delayed, withheld, or broken off or stalled halfway through the body, to exercise a client's
 * failure handling. Call listen() before using port() or baseUrl().
 */
#include "ScriptedHttpServer.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {

// Names match in any letter case and the first match wins. An absent header and an empty one both
// give an empty array; hasHeader() tells them apart.
QByteArray headerOf(const QList<QPair<QByteArray, QByteArray>> &headers, const QByteArray &name)
{
    for (const auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    return QByteArray();
}

QList<QPair<QByteArray, QByteArray>> parseHeaderLines(const QList<QByteArray> &lines)
{
    QList<QPair<QByteArray, QByteArray>> headers;
    for (const QByteArray &line : lines) {
        const int colon = line.indexOf(':');
        if (colon > 0)
            headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    return headers;
}

// The value of a parameter (name="value") inside a header value.
QByteArray parameter(const QByteArray &value, const QByteArray &name)
{
    const QByteArray key = name + "=";
    int at = 0;
    while ((at = value.indexOf(key, at)) >= 0) {
        // Keeps name= from matching inside filename=: there the character before it is e, not a
        // semicolon or space, so the search moves on.
        const bool startsWord = at == 0 || value.at(at - 1) == ';' || value.at(at - 1) == ' ';
        if (!startsWord) {
            at += key.size();
            continue;
        }
        int from = at + key.size();
        if (from < value.size() && value.at(from) == '"') {
            QByteArray out;
            for (int i = from + 1; i < value.size(); ++i) {
                // A backslash makes the next character literal, so an escaped quote does not end
                // the value.
                if (value.at(i) == '\\' && i + 1 < value.size()) {
                    out += value.at(++i);
                } else if (value.at(i) == '"') {
                    return out;
                } else {
                    out += value.at(i);
                }
            }
            return out;
        }
        const int end = value.indexOf(';', from);
        return value.mid(from, end < 0 ? -1 : end - from).trimmed();
    }
    return QByteArray();
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

} // namespace

ScriptedHttpServer::Reply ScriptedHttpServer::Reply::json(const QByteArray &body, int status)
{
    Reply r;
    r.status = status;
    r.body = body;
    r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
    return r;
}

ScriptedHttpServer::Reply ScriptedHttpServer::Reply::bytes(const QByteArray &body, int status)
{
    Reply r;
    r.status = status;
    r.body = body;
    r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/octet-stream")));
    return r;
}

ScriptedHttpServer::Reply ScriptedHttpServer::Reply::silent()
{
    Reply r;
    r.mode = Mode::NeverAnswer;
    return r;
}

// Announces the whole length but sends half the body and closes, so the client sees a transfer
// that ended early.
ScriptedHttpServer::Reply ScriptedHttpServer::Reply::cutOff(const QByteArray &body)
{
    Reply r = bytes(body);
    r.mode = Mode::CloseMidBody;
    return r;
}

// Like cutOff, but the connection stays open, so only a timeout or abort on the client's side ends
// the wait.
ScriptedHttpServer::Reply ScriptedHttpServer::Reply::stalled(const QByteArray &body)
{
    Reply r = bytes(body);
    r.mode = Mode::StallMidBody;
    return r;
}

QByteArray ScriptedHttpServer::Part::header(const QByteArray &name) const
{
    return headerOf(headers, name);
}

QByteArray ScriptedHttpServer::Request::header(const QByteArray &name) const
{
    return headerOf(headers, name);
}

bool ScriptedHttpServer::Request::hasHeader(const QByteArray &name) const
{
    for (const auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

ScriptedHttpServer::ScriptedHttpServer(QObject *parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &ScriptedHttpServer::onNewConnection);
}

ScriptedHttpServer::~ScriptedHttpServer() = default;

bool ScriptedHttpServer::listen()
{
    // Port 0 lets the system choose a free port, so servers running side by side do not collide.
    return m_server->listen(QHostAddress::LocalHost, 0);
}

quint16 ScriptedHttpServer::port() const
{
    return m_server->serverPort();
}

QString ScriptedHttpServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

void ScriptedHttpServer::script(const QByteArray &method, const QByteArray &path, const Reply &reply)
{
    // Repeated calls for one method and path build a sequence, used up in order. The path is
    // matched without its query string.
    m_script[method + ' ' + path].append(reply);
}

void ScriptedHttpServer::respond(const QByteArray &method, const QByteArray &path,
                                 std::function<Reply(const Request &)> responder)
{
    // Replaces an earlier responder for the same key and takes precedence over scripted replies.
    m_responders.insert(method + ' ' + path, std::move(responder));
}

void ScriptedHttpServer::clearScript()
{
    m_responders.clear();
    m_script.clear();
    // The counters have to go with the script; otherwise a new sequence would begin partway
    // through. Recorded requests are kept.
    m_used.clear();
}

QList<ScriptedHttpServer::Request> ScriptedHttpServer::requestsTo(const QByteArray &path) const
{
    QList<Request> out;
    for (const Request &r : m_requests) {
        if (r.path == path)
            out.append(r);
    }
    return out;
}

void ScriptedHttpServer::onNewConnection()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        // The entry must exist before readyRead is connected, because onReadyRead ignores sockets
        // it does not find here.
        m_connections.insert(socket, Connection());
        connect(socket, &QTcpSocket::readyRead, this, [this, socket]() { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket]() {
            m_connections.remove(socket);
            socket->deleteLater();
        });
    }
}

void ScriptedHttpServer::onReadyRead(QTcpSocket *socket)
{
    auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return;
    it->buffer += socket->readAll();
    // After the request is answered, further bytes are buffered but not parsed.
    if (!it->answered)
        tryParse(socket, *it);
}

// Returns false while the request is incomplete and changes nothing, so the next readyRead simply
// parses the longer buffer again from its start.
bool ScriptedHttpServer::tryParse(QTcpSocket *socket, Connection &c)
{
    const int headEnd = c.buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return false;
    QList<QByteArray> lines = c.buffer.left(headEnd).split('\n');
    for (QByteArray &l : lines)
        l = l.trimmed();
    const QList<QByteArray> requestLine = lines.takeFirst().split(' ');
    if (requestLine.size() < 2)
        return false;

    Request request;
    request.method = requestLine.at(0);
    const QByteArray target = requestLine.at(1);
    const int q = target.indexOf('?');
    request.path = q < 0 ? target : target.left(q);
    request.query = q < 0 ? QByteArray() : target.mid(q + 1);
    request.headers = parseHeaderLines(lines);

    const QByteArray rest = c.buffer.mid(headEnd + 4);
    if (request.header("Transfer-Encoding").toLower().contains("chunked")) {
        QByteArray body;
        int at = 0;
        while (true) {
            const int lineEnd = rest.indexOf("\r\n", at);
            if (lineEnd < 0)
                return false;
            bool ok = false;
            // The size is hexadecimal and may be followed by an extension: 1a;x gives 26.
            const int size = rest.mid(at, lineEnd - at).split(';').first().trimmed().toInt(&ok, 16);
            if (!ok)
                return false;
            if (size == 0)
                break;
            // Waits for the data and its closing CRLF. For a chunk of hello, lineEnd is 1, the
            // data starts at 3 and the next size line at 1 + 2 + 5 + 2 = 10.
            if (rest.size() < lineEnd + 2 + size + 2)
                return false;
            body += rest.mid(lineEnd + 2, size);
            at = lineEnd + 2 + size + 2;
        }
        request.body = body;
    } else {
        // A missing Content-Length reads as 0, so a plain GET is complete at the end of its
        // headers.
        const int length = request.header("Content-Length").toInt();
        if (rest.size() < length)
            return false;
        request.body = rest.left(length);
    }
    const QByteArray contentType = request.header("Content-Type");
    if (contentType.startsWith("multipart/"))
        request.parts = parseMultipart(contentType, request.body);

    // Set before the responder and the signal run, so bytes arriving in a nested event loop cannot
    // get the same request answered twice.
    c.answered = true;
    m_requests.append(request);
    const int index = m_requests.size() - 1;

    const QByteArray key = request.method + ' ' + request.path;
    Reply reply;
    if (m_responders.contains(key)) {
        reply = m_responders.value(key)(request);
    } else if (m_script.contains(key)) {
        const QList<Reply> &sequence = m_script.value(key);
        const int used = m_used.value(key);
        // The last reply repeats once the sequence is used up: with two replies, the requests get
        // entries 0, 1, 1 and so on. The list has at least one entry, since script() creates it by
        // appending.
        reply = sequence.at(qMin(used, sequence.size() - 1));
        m_used[key] = used + 1;
    } else {
        reply.status = 404;
    }
    // Emitted before anything is written, so a directly connected receiver runs before the client
    // can see the answer.
    emit requestReceived(index);

    // The client may disconnect during the delay, which deletes the socket; the guarded pointer is
    // then null and the answer is dropped.
    QPointer<QTcpSocket> guard(socket);
    if (reply.delayMs > 0) {
        QTimer::singleShot(reply.delayMs, this, [this, guard, reply]() {
            if (guard)
                answer(guard, reply);
        });
    } else {
        answer(socket, reply);
    }
    return true;
}

void ScriptedHttpServer::answer(QTcpSocket *socket, const Reply &reply)
{
    if (reply.mode == Reply::Mode::NeverAnswer)
        return;
    QByteArray body = reply.body;
    // Lets a scripted body link back to this server although its port is unknown until it listens.
    // Done before the length is taken below, or Content-Length would not fit the replaced text.
    // Headers are not replaced.
    body.replace("{{BASE}}", baseUrl().toUtf8());
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    for (const auto &h : reply.headers)
        head += h.first + ": " + h.second + "\r\n";
    // The full length is stated in the broken modes too: of a 10-byte body they send 5 while
    // announcing 10, which is how the client can notice.
    head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head);
    if (reply.mode == Reply::Mode::StallMidBody) {
        socket->write(body.left(body.size() / 2));
        socket->flush();
        return;
    }
    if (reply.mode == Reply::Mode::CloseMidBody) {
        socket->write(body.left(body.size() / 2));
        socket->flush();
        socket->disconnectFromHost();
        return;
    }
    socket->write(body);
    // Closes only after the pending bytes are written, so the body is not cut.
    socket->disconnectFromHost();
}

QList<ScriptedHttpServer::Part> ScriptedHttpServer::parseMultipart(const QByteArray &contentType,
                                                                   const QByteArray &body)
{
    QList<Part> parts;
    const QByteArray boundary = parameter(contentType, "boundary");
    if (boundary.isEmpty())
        return parts;
    const QByteArray delimiter = "--" + boundary;
    int at = body.indexOf(delimiter);
    while (at >= 0) {
        at += delimiter.size();
        if (body.mid(at, 2) == "--")
            break; // closing delimiter
        at += 2;   // CRLF after the delimiter
        // The CRLF before a delimiter belongs to the delimiter, so a part that ends in its own
        // line break keeps it. If no further delimiter follows, the unfinished part is left out.
        const int next = body.indexOf("\r\n" + delimiter, at);
        if (next < 0)
            break;
        const QByteArray raw = body.mid(at, next - at);
        const int headEnd = raw.indexOf("\r\n\r\n");
        Part part;
        if (headEnd >= 0) {
            part.headers = parseHeaderLines(raw.left(headEnd).split('\n'));
            part.body = raw.mid(headEnd + 4);
        } else {
            // Without a blank line there are no headers to split off, so everything counts as body
            // and the name stays empty.
            part.body = raw;
        }
        const QByteArray disposition = part.header("Content-Disposition");
        part.name = parameter(disposition, "name");
        part.filename = parameter(disposition, "filename");
        parts.append(part);
        // Steps over that CRLF so that at points to the next delimiter, as the top of the loop
        // expects.
        at = next + 2;
    }
    return parts;
}
