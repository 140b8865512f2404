#include "DeviceSim.h"

#include "SimConnection.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonDocument>
#include <QTcpSocket>
#include <QTextStream>

namespace {
const QStringList kPersistentFaults{"noPairing", "noPong", "silentAfterNewSettings"};
}

DeviceSim::DeviceSim(const Profile &profile, QObject *parent)
    : QObject(parent)
    , m_profile(profile)
{
    m_clock.start();
    if (m_profile.state.isEmpty()) {
        m_profile.state = QJsonObject{{"serialNumber", "ZV1-SIM-0001"},
                                      {"model", 1},
                                      {"resetIndex", 1},
                                      {"battery", QJsonObject{{"batteryLevel", 87}, {"isCharging", false}}},
                                      {"settings", QJsonObject{{"language", "EN"}, {"volume", 3}}}};
    }
    m_profile.state.insert("softwareVersion", m_profile.softwareVersion);
    // "resetIndex" and "results" derive from the record store from here on.
    m_store.setSoftwareVersion(m_profile.softwareVersion);
    m_store.setResetIndex(m_profile.state.value("resetIndex").toInt(1));
    m_store.setPatientId(m_profile.state.value("results").toObject().value("patientID").toInt(1));
    m_profile.state.remove("results");
    for (const QJsonValue &v : std::as_const(m_profile.measurements)) {
        const QJsonObject m = v.toObject();
        m_store.addMeasurement(m.value("eye").toString(), m.value("failed").toBool(),
                               QDateTime::currentDateTime().addSecs(-60 * (m_profile.measurements.size())),
                               m.value("errorType").toInt(1));
    }
    connect(&m_ui, &QTcpServer::newConnection, this, [this] { acceptOn(&m_ui, "ui"); });
    connect(&m_db, &QTcpServer::newConnection, this, [this] { acceptOn(&m_db, "db"); });
    connect(&m_control, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *client = m_control.nextPendingConnection()) {
            client->setParent(this);
            m_controlClients << client;
            connect(client, &QTcpSocket::readyRead, this, [this, client] {
                while (client->canReadLine())
                    onControlLine(client, client->readLine().trimmed());
            });
            connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
        }
    });
}

bool DeviceSim::listen(quint16 uiPort, quint16 dbPort, quint16 controlPort, QString *error)
{
    for (auto [server, port] :
         {std::pair{&m_ui, uiPort}, std::pair{&m_db, dbPort}, std::pair{&m_control, controlPort}}) {
        if (!server->listen(QHostAddress::LocalHost, port)) {
            *error = server->errorString();
            return false;
        }
    }
    return true;
}

void DeviceSim::setTranscriptFile(const QString &path)
{
    m_transcriptFile.setFileName(path);
    if (!m_transcriptFile.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        qWarning() << "transcript file not writable:" << path;
}

QJsonObject DeviceSim::state() const
{
    QJsonObject s = m_profile.state;
    s.insert("resetIndex", m_store.resetIndex());
    s.insert("results", m_store.results());
    return s;
}

void DeviceSim::pushState()
{
    // Unsolicited report, as the device sends after a change of its own.
    if (SimConnection *conn = connection(QStringLiteral("ui")); conn && conn->paired())
        conn->sendMessage(QJsonObject{{"response", "shadowAvailable"}, {"payload", state()}});
}

void DeviceSim::applyNewSettings(const QJsonObject &payload)
{
    if (payload.size() == 1 && payload.contains("screening_cfg")) {
        m_profile.state.insert("screening_cfg", payload.value("screening_cfg").toObject());
        return;
    }
    QJsonObject settings = payload;
    const bool erase = settings.value("eraseData").toBool() && settings.value("factoryReset").toBool();
    // Both are commands, not settings: the device never reports them as set.
    settings.remove("factoryReset");
    if (settings.contains("eraseData"))
        settings.insert("eraseData", false);
    mergeSettings(settings);
    if (erase)
        m_store.erase();
}

void DeviceSim::mergeSettings(const QJsonObject &settings)
{
    QJsonObject current = m_profile.state.value("settings").toObject();
    for (auto it = settings.begin(); it != settings.end(); ++it)
        current.insert(it.key(), it.value());
    m_profile.state.insert("settings", current);
}

QJsonObject DeviceSim::takeFault(const QString &name, const QString &socket)
{
    for (int i = 0; i < m_faults.size(); ++i) {
        const QJsonObject f = m_faults.at(i).toObject();
        const QString on = f.value("socket").toString();
        if (f.value("fault").toString() != name || (!on.isEmpty() && on != socket))
            continue;
        if (!kPersistentFaults.contains(name))
            m_faults.removeAt(i);
        return f;
    }
    return {};
}

void DeviceSim::acceptOn(QTcpServer *server, const QString &name)
{
    while (QTcpSocket *socket = server->nextPendingConnection()) {
        if (m_refuse.value(name) > 0) {
            m_refuse[name] -= 1;
            record(name, "event", "refused", QByteArray(), "connection refused");
            socket->abort();
            socket->deleteLater();
            continue;
        }
        if (SimConnection *old = connection(name))
            old->close();
        auto *conn = new SimConnection(this, socket, name);
        m_connections.insert(name, conn);
        record(name, "event", "accepted", QByteArray(), "connection accepted");
        connect(conn, &SimConnection::closed, this,
                [this, name] { record(name, "event", "closed", QByteArray(), "connection closed"); });
    }
}

SimConnection *DeviceSim::connection(const QString &name) const
{
    return m_connections.value(name).data();
}

void DeviceSim::record(const QString &socket, const QString &direction, const QString &framing, const QByteArray &bytes,
                       const QByteArray &payload)
{
    QJsonObject entry{{"t", m_clock.elapsed()}, {"socket", socket}, {"dir", direction}, {"framing", framing}};
    if (!bytes.isEmpty())
        entry.insert("bytes", QString::fromLatin1(bytes.toBase64()));
    if (payload.startsWith('{'))
        entry.insert("json", QString::fromUtf8(payload));
    else if (!payload.isEmpty() && direction != QLatin1String("event"))
        entry.insert(
            "binary",
            QStringLiteral("%1 bytes, tag %2").arg(payload.size()).arg(QString::fromLatin1(payload.left(4).toHex())));
    else if (!payload.isEmpty())
        entry.insert("text", QString::fromUtf8(payload));
    m_transcript.append(entry);
    if (m_transcriptFile.isOpen()) {
        m_transcriptFile.write(QJsonDocument(entry).toJson(QJsonDocument::Compact) + "\n");
        m_transcriptFile.flush();
    }
}

void DeviceSim::violation(const QString &socket, const QString &what)
{
    QJsonObject entry{{"t", m_clock.elapsed()}, {"socket", socket}, {"violation", what}};
    m_transcript.append(entry);
    if (m_transcriptFile.isOpen()) {
        m_transcriptFile.write(QJsonDocument(entry).toJson(QJsonDocument::Compact) + "\n");
        m_transcriptFile.flush();
    }
    emitEvent(QJsonObject{{"event", "violation"}, {"socket", socket}, {"what", what}});
}

void DeviceSim::emitEvent(const QJsonObject &event)
{
    const QByteArray line = QJsonDocument(event).toJson(QJsonDocument::Compact) + "\n";
    for (const auto &client : m_controlClients)
        if (client)
            client->write(line);
}

void DeviceSim::onControlLine(QTcpSocket *client, const QByteArray &line)
{
    if (line.isEmpty())
        return;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(line, &error);
    QJsonObject reply;
    if (!doc.isObject())
        reply = QJsonObject{{"event", "error"}, {"error", "malformed control line"}};
    else
        reply = runCommand(doc.object());
    if (doc.isObject() && doc.object().contains("tag"))
        reply.insert("tag", doc.object().value("tag"));
    client->write(QJsonDocument(reply).toJson(QJsonDocument::Compact) + "\n");
    if (doc.object().value("cmd").toString() == QLatin1String("quit")) {
        client->flush();
        QMetaObject::invokeMethod(qApp, "quit", Qt::QueuedConnection);
    }
}

QJsonObject DeviceSim::runCommand(const QJsonObject &cmd)
{
    const QString name = cmd.value("cmd").toString();
    const QString socket = cmd.value("socket").toString(QStringLiteral("ui"));
    auto ok = [](QJsonObject extra = {}) {
        extra.insert("event", "ok");
        return extra;
    };
    if (name == QLatin1String("getState"))
        return ok({{"state", state()}});
    if (name == QLatin1String("setState")) {
        const QJsonObject s = cmd.value("state").toObject();
        bool push = false;
        for (auto it = s.begin(); it != s.end(); ++it) {
            if (it.key() == QLatin1String("results"))
                continue; // derived from the record store
            if (it.key() == QLatin1String("resetIndex")) {
                m_store.setResetIndex(it.value().toInt(m_store.resetIndex()));
                continue;
            }
            static const QStringList pushed{"battery", "temperature", "currentState"};
            if (pushed.contains(it.key()) && m_profile.state.value(it.key()) != it.value())
                push = true;
            m_profile.state.insert(it.key(), it.value());
        }
        if (push)
            pushState();
        return ok({{"pushed", push}});
    }
    if (name == QLatin1String("newMeasurement")) {
        const QString eye = cmd.value("eye").toString(QStringLiteral("OD"));
        if (!m_store.addMeasurement(eye, cmd.value("failed").toBool(), QDateTime::currentDateTime(),
                                    cmd.value("errorType").toInt(1)))
            return {{"event", "error"}, {"error", "eye must be OD or OS"}};
        pushState();
        return ok({{"element", SimRecordStore::element(m_store.entries().last())}});
    }
    if (name == QLatin1String("newPatient")) {
        m_store.newPatient();
        pushState();
        return ok({{"patientID", m_store.patientId()}});
    }
    if (name == QLatin1String("pushShadow") || name == QLatin1String("send")) {
        SimConnection *conn = connection(socket);
        if (!conn)
            return {{"event", "error"}, {"error", "no connection on " + socket}};
        if (name == QLatin1String("pushShadow"))
            conn->sendMessage(QJsonObject{{"response", "shadowAvailable"}, {"payload", state()}});
        else
            conn->sendMessage(cmd.value("message").toObject(), true,
                              cmd.contains("messageId") ? cmd.value("messageId") : QJsonValue(QJsonValue::Undefined));
        return ok();
    }
    if (name == QLatin1String("fault")) {
        if (cmd.value("fault").toString().isEmpty())
            return {{"event", "error"}, {"error", "fault needs a name"}};
        armFault(cmd);
        return ok();
    }
    if (name == QLatin1String("clearFaults")) {
        m_faults = QJsonArray();
        return ok();
    }
    if (name == QLatin1String("close")) {
        if (SimConnection *conn = connection(socket))
            conn->close();
        return ok();
    }
    if (name == QLatin1String("refuse")) {
        m_refuse[socket] = cmd.value("count").toInt(1);
        return ok();
    }
    if (name == QLatin1String("sendRaw")) {
        SimConnection *conn = connection(socket);
        if (!conn)
            return {{"event", "error"}, {"error", "no connection on " + socket}};
        conn->sendRaw(QByteArray::fromBase64(cmd.value("base64").toString().toLatin1()), "raw");
        if (cmd.contains("expectAck"))
            conn->expectAck(cmd.value("expectAck"));
        return ok();
    }
    if (name == QLatin1String("mark")) {
        m_marks.insert(cmd.value("name").toString(), int(m_transcript.size()));
        return ok({{"index", int(m_transcript.size())}});
    }
    if (name == QLatin1String("transcript")) {
        const int from = m_marks.value(cmd.value("since").toString(), 0);
        QJsonArray out;
        for (int i = from; i < m_transcript.size(); ++i)
            out << m_transcript.at(i);
        return ok({{"entries", out}});
    }
    if (name == QLatin1String("quit"))
        return ok();
    return {{"event", "error"}, {"error", "unknown command: " + name}};
}

QString DeviceSim::helpText()
{
    return QStringLiteral(R"(Profile keys (JSON file of --profile; flags override):
  softwareVersion  text, default 8.1.0
  framing          raw | legacy | legacy-l4 | compressed (default raw)
  pairingKey       64-bit key, "0x" and hex digits (default: the test value)
  cipherFlags      0..7: 1 compressed, 2 checksum (default), 4 SHA-1
  securityCode     code asked on the UI socket (default none)
  state            object answered to "shadowState"
  ackTimeoutMs     wait for an acknowledgement before a violation (default 5000)
  measurements     [{eye "OD"|"OS", failed?}] stored at start; "results" of the state derive
                   from the store (the current patient's records), "resetIndex" too

Faults ({"cmd":"fault","fault":NAME, "socket":"ui"|"db" optional, ...}):
  noPairing                    no pairing message (until clearFaults)
  latePairing {ms}             pairing message after ms
  corruptChallenge {how}       how = bitflip (default) | version2
  noPong                       pings go unanswered (until clearFaults)
  silentAfterNewSettings       no answer to "newSettings" (until clearFaults)
  drop:KIND                    the next message of that kind is not sent
  delay:KIND {ms}              the next message of that kind waits ms
  halfFrame                    half of the next frame, then nothing
  trickle {bytes, everyMs}     the next frame a few bytes at a time
  invalidLength                the next frame with the length word 00000000
  otherFraming                 the next frame in the other framing

Control commands (JSON lines on the control port; replies {"event":"ok"|"error",...}):
  getState | setState {state} | pushShadow {socket} | send {socket, message, messageId?}
  newMeasurement {eye, failed?, errorType?} | newPatient   (both push "shadowAvailable", as
                               does a setState that changes battery, temperature or currentState)
  fault {...} | clearFaults | close {socket} | refuse {socket, count}
  sendRaw {socket, base64, expectAck?} | mark {name} | transcript {since} | quit
)");
}
