/*
 * Simulates a measuring device over local TCP, with a UI socket, a database socket and a control
 * port that takes one JSON command per line. The constructor fills a record store from the
 * profile, and listen() then opens the ports. Reports and database answers are built from that
 * store, so changes to records must go through it and be followed by dataSetChanged() to keep the
 * dump file current. Control commands change the state, arm faults or act on a link directly.
 * Traffic and protocol violations are kept in one transcript with a shared clock, and violations
 * also go to the control clients at once.
 */
#include "DeviceSim.h"

#include "SimConnection.h"
#include "SimDataSet.h"
#include "SimDbRoad.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonDocument>
#include <QSaveFile>
#include <QTcpSocket>
#include <QTextStream>
#include <QtEndian>

namespace {
// Names that takeFault() leaves armed after a match, until clearFaults. A fault that is not listed
// here is used up by its first match.
const QStringList kPersistentFaults{"noPairing", "noPong", "silentAfterNewSettings", "ignoreNewSettings"};
}

// The order matters: version, reset index, patient and frame counts are set in the store before
// any record is made. Records then come from the first source that is present: a data set, a
// seeded number of results, or the listed measurements.
DeviceSim::DeviceSim(const Profile &profile, QObject *parent)
    : QObject(parent)
    , m_profile(profile)
    , m_transfers(this)
{
    m_transfers.config() = m_profile.transfers;
    // Transcript times are milliseconds from this point, so the clock must run before the first
    // entry is recorded.
    m_clock.start();
    // The built-in state replaces an empty one only. A profile that gives even a single member
    // gets none of these defaults.
    if (m_profile.state.isEmpty()) {
        m_profile.state = QJsonObject{{"serialNumber", "ZV1-SIM-0001"},
                                      {"model", 1},
                                      {"resetIndex", 1},
                                      {"battery", QJsonObject{{"batteryLevel", 87}, {"isCharging", false}}},
                                      {"settings", QJsonObject{{"language", "EN"}, {"volume", 3}}}};
    }
    // The profile's version wins over one inside its state object, so the reported version agrees
    // with the one answerDatabase() checks.
    m_profile.state.insert("softwareVersion", m_profile.softwareVersion);
    // "resetIndex" and "results" derive from the record store from here on.
    m_store.setSoftwareVersion(m_profile.softwareVersion);
    m_store.setResetIndex(m_profile.state.value("resetIndex").toInt(1));
    // The patient number has to be read before "results" is removed below. From then on state()
    // builds that member from the store, and no second copy can grow stale.
    m_store.setPatientId(m_profile.state.value("results").toObject().value("patientID").toInt(1));
    m_profile.state.remove("results");
    // What a factory reset restores.
    m_factorySettings = m_profile.state.value("settings").toObject();
    // Set before the store is filled, as these are the frame numbers for measurements that name
    // none of their own.
    m_store.setFrameCounts(m_profile.frameCounts);
    QString error;
    if (!m_profile.dataSet.isEmpty()) {
        // A data set that cannot be used gives a warning and the simulator still starts, with
        // whatever the store holds by then.
        if (!SimDataSet::fromJson(m_store, m_profile.dataSet, &error))
            qWarning() << "data set not usable:" << error;
        // A serial number in the data set replaces the profile's, so a reloaded dump reports as
        // the device it was taken from.
        if (!m_profile.dataSet.value("serialNumber").toString().isEmpty())
            m_profile.state.insert("serialNumber", m_profile.dataSet.value("serialNumber").toString());
    } else if (m_profile.results >= 0) {
        // Zero counts as a choice here: it asks for no generated results, and the measurements
        // list is then not read. Only a negative number leads to that list.
        SimDataSet::generate(m_store, m_profile.results, m_profile.seed);
    } else {
        // Starts far enough back that the records lie one minute apart and all in the past. With
        // three measurements the start is 240 seconds ago, and the records fall 240, 180 and 120
        // seconds ago.
        const QDateTime start = QDateTime::currentDateTime().addSecs(-60 * (m_profile.measurements.size() + 1));
        for (int i = 0; i < m_profile.measurements.size(); ++i) {
            const QJsonObject m = m_profile.measurements.at(i).toObject();
            // The overrides are applied only after a measurement was accepted. After a refused
            // one, the last record would be an earlier measurement and would get the wrong values.
            if (m_store.addMeasurement(m.value("eye").toString(), m.value("failed").toBool(), start.addSecs(60 * i),
                                       m.value("errorType").toInt(1)))
                m_store.overrideLast(m.value("record").toObject());
        }
    }
    // Brings the values to what the chosen encoding can carry, whichever source they came from, so
    // a dump and the frames sent agree.
    SimDataSet::quantize(m_store, m_profile.dbEncoding);
    connect(&m_ui, &QTcpServer::newConnection, this, [this] { acceptOn(&m_ui, "ui"); });
    connect(&m_db, &QTcpServer::newConnection, this, [this] { acceptOn(&m_db, "db"); });
    connect(&m_control, &QTcpServer::newConnection, this, [this] {
        // One signal may stand for several waiting connections, so the queue is emptied each time.
        while (QTcpSocket *client = m_control.nextPendingConnection()) {
            client->setParent(this);
            m_controlClients << client;
            connect(client, &QTcpSocket::readyRead, this, [this, client] {
                // A single readyRead can bring several commands or only part of one. Whole lines
                // are taken in turn, and an unfinished line stays in the socket's buffer until the
                // rest arrives.
                while (client->canReadLine())
                    onControlLine(client, client->readLine().trimmed());
            });
            connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
        }
    });
}

// Binds to the loopback address only, and port 0 lets the system pick a free one. It stops at the
// first port that fails and writes the reason through error, which must not be null; servers
// opened before that one go on listening.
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

// Empties an existing file. Entries recorded before this call are in memory only. If the file does
// not open, a warning is given and the in-memory transcript goes on.
void DeviceSim::setTranscriptFile(const QString &path)
{
    m_transcriptFile.setFileName(path);
    if (!m_transcriptFile.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        qWarning() << "transcript file not writable:" << path;
}

// Works on a copy and puts in the two members that derive from the store, so a report shows the
// records as they are now.
QJsonObject DeviceSim::state() const
{
    QJsonObject s = m_profile.state;
    s.insert("resetIndex", m_store.resetIndex());
    s.insert("results", m_store.results());
    return s;
}

// Without a paired UI link the report is dropped, not queued.
void DeviceSim::pushState()
{
    // Unsolicited report, as the device sends after a change of its own.
    if (SimConnection *conn = connection(QStringLiteral("ui")); conn && conn->paired())
        conn->sendMessage(QJsonObject{{"response", "shadowAvailable"}, {"payload", state()}});
}

// Drops both links but leaves the servers listening, so a client can connect again as after a real
// restart.
void DeviceSim::restart()
{
    record("ui", "event", "restart", QByteArray(), "restarting after the firmware update");
    for (const char *name : {"ui", "db"})
        if (SimConnection *conn = connection(QLatin1String(name)))
            conn->close();
}

QJsonObject DeviceSim::dataSet() const
{
    return SimDataSet::toJson(m_store, m_profile.dbEncoding, m_profile.state.value("serialNumber").toString());
}

// Writes the file at once, so it exists before the first change. An empty path turns the dump off.
void DeviceSim::setDumpFile(const QString &path)
{
    m_dumpFile = path;
    dataSetChanged();
}

// To be called after each change to the store, since nothing else refreshes the dump. QSaveFile
// replaces the old file only on commit, so a reader finds the old data set or the new one, never
// half of one.
void DeviceSim::dataSetChanged()
{
    if (m_dumpFile.isEmpty())
        return;
    QSaveFile out(m_dumpFile);
    if (!out.open(QIODevice::WriteOnly) || out.write(QJsonDocument(dataSet()).toJson(QJsonDocument::Compact)) < 0 ||
        !out.commit())
        qWarning() << "data set not writable:" << m_dumpFile;
}

// A request on the wrong socket or to firmware below the database protocol is a violation and gets
// no answer. A request without the bin_v2 encoding is a violation too, but is still answered.
void DeviceSim::answerDatabase(SimConnection *conn, const QString &kind, const QJsonObject &payload)
{
    if (conn->name() != QLatin1String("db")) {
        violation(conn->name(), QStringLiteral("%1 request on the %2 socket").arg(kind, conn->name()));
        return;
    }
    if (!SimDbRoad::supportsDbRoad(m_profile.softwareVersion)) {
        violation(conn->name(), QStringLiteral("%1 request to firmware %2").arg(kind, m_profile.softwareVersion));
        return;
    }
    if (payload.value("databaseEncoding").toString() != QLatin1String("bin_v2"))
        violation(conn->name(), QStringLiteral("%1 request without databaseEncoding bin_v2").arg(kind));
    QString note;
    const QByteArray frame = SimDbRoad::answer(m_store, m_profile.dbEncoding, kind, payload, &note);
    // The note goes into the transcript before the frame is sent, so it stands ahead of the entry
    // for that frame.
    record(conn->name(), "event", "database", QByteArray(), note.toUtf8());
    conn->sendBinary(frame, kind);
}

// Stores the record, fits it to the encoding, writes the dump and pushes the new state, then
// builds the reply. A connected client may therefore see the report before the control client has
// its answer.
QJsonObject DeviceSim::addMeasurement(const QJsonObject &cmd)
{
    const QString eye = cmd.value("eye").toString(QStringLiteral("OD"));
    // The device's clock to the minute, never before its newest record.
    QDateTime when = QDateTime::currentDateTime();
    // Record times are texts without seconds, so the seconds go here too and the comparison below
    // is between whole minutes. With the newest record at 10:15 and the clock at 10:15:40, the
    // time becomes 10:15, is not later, and moves on to 10:16.
    when.setTime(QTime(when.time().hour(), when.time().minute()));
    if (!m_store.entries().isEmpty()) {
        const QDateTime last = QDateTime::fromString(m_store.entries().last().record.value("datetime").toString(),
                                                     QStringLiteral("dd/MM/yyyy HH:mm"));
        if (last.isValid() && when <= last)
            when = last.addSecs(60);
    }
    // A frame count of -1 means that the command gave none. A refused eye leaves the store
    // unchanged, and the function returns before anything is dumped or pushed.
    if (!m_store.addMeasurement(eye, cmd.value("failed").toBool(), when, cmd.value("errorType").toInt(1), nullptr,
                                cmd.value("abeFrames").toInt(-1), cmd.value("kerFrames").toInt(-1)))
        return {{"event", "error"}, {"error", "eye must be OD or OS"}};
    // The earlier entries hold their encoded values already: quantizing them all again made a
    // measurement cost as much as every result on the device.
    SimDataSet::quantize(m_store, m_profile.dbEncoding, m_store.entries().size() - 1);
    dataSetChanged();
    pushState();
    // The new entry is the last one, so its index gives both the state element and the record for
    // the reply.
    const qsizetype at = m_store.entries().size() - 1;
    const SimRecordStore::Entry &e = m_store.entries().at(at);
    if (e.failed()) // no record: only the state element
        return {{"event", "ok"}, {"element", m_store.elementOf(at)}};
    return {{"event", "ok"},
            {"id", e.record.value("id")},
            {"element", m_store.elementOf(at)},
            {"record", SimDataSet::encodedRecord(e, m_profile.dbEncoding)}};
}

// Takes a payload in two steps: members are first filtered by type, then the commands among them
// are separated from real settings. An accepted erase comes last and also empties the store.
void DeviceSim::applyNewSettings(const QJsonObject &payload, const QString &socket)
{
    // Only a payload with this single member replaces the screening configuration. Together with
    // other members it is handled as an ordinary setting.
    if (payload.size() == 1 && payload.contains("screening_cfg")) {
        m_profile.state.insert("screening_cfg", payload.value("screening_cfg").toObject());
        return;
    }
    const QJsonObject current = m_profile.state.value("settings").toObject();
    QJsonObject settings;
    for (auto it = payload.begin(); it != payload.end(); ++it) {
        // The device keeps each setting in one type; a member of another type is refused.
        const auto held = current.constFind(it.key());
        // JSON has one number type, so 3 and 3.5 pass for each other, while the text "3" against a
        // held number does not. A key the device does not hold yet has nothing to compare with and
        // is taken. A refused member is skipped and the rest still apply.
        if (held != current.constEnd() && held->type() != it.value().type()) {
            violation(socket, QStringLiteral("newSettings member %1 is %2, the device holds %3")
                                  .arg(it.key(), jsonTypeName(it.value()), jsonTypeName(*held)));
            continue;
        }
        settings.insert(it.key(), it.value());
    }
    // Read from the filtered settings, so a member of the wrong type cannot start an erase. A
    // factory reset counts only together with eraseData.
    const bool erase = settings.value("eraseData").toBool();
    const bool factoryReset = erase && settings.value("factoryReset").toBool();
    // Both are commands, not settings: the device never reports them as set.
    settings.remove("factoryReset");
    // Stored as false so that a later report shows the command as done. A payload without the key
    // does not add it.
    if (settings.contains("eraseData"))
        settings.insert("eraseData", false);
    // A factory reset puts back the whole starting object, and other members of the same payload
    // are lost. Otherwise the accepted members are laid over the held ones.
    if (factoryReset)
        m_profile.state.insert("settings", m_factorySettings);
    else
        mergeSettings(settings);
    if (erase) {
        // Results and reset index need no change in the state object, because state() reads them
        // from the store.
        m_store.erase();
        dataSetChanged();
    }
}

// With the fault armed the payload is discarded without a violation, so the state reported
// afterwards is the unchanged one. An empty object from takeFault() means that no such fault is
// armed.
void DeviceSim::receiveNewSettings(const QJsonObject &payload, const QString &socket)
{
    if (takeFault(QStringLiteral("ignoreNewSettings"), socket).isEmpty())
        applyNewSettings(payload, socket);
}

// The names carry their article because they are placed straight into the violation sentence, as
// in "member volume is a text, the device holds a number".
QString DeviceSim::jsonTypeName(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return QStringLiteral("a boolean");
    case QJsonValue::Double:
        return QStringLiteral("a number");
    case QJsonValue::String:
        return QStringLiteral("a text");
    case QJsonValue::Array:
        return QStringLiteral("an array");
    case QJsonValue::Object:
        return QStringLiteral("an object");
    case QJsonValue::Null:
        return QStringLiteral("null");
    default:
        return QStringLiteral("undefined");
    }
}

// Merges one level deep: members that are not named stay, while a nested object replaces the held
// one as a whole.
void DeviceSim::mergeSettings(const QJsonObject &settings)
{
    QJsonObject current = m_profile.state.value("settings").toObject();
    for (auto it = settings.begin(); it != settings.end(); ++it)
        current.insert(it.key(), it.value());
    m_profile.state.insert("settings", current);
}

// Finds the first armed fault that fits and returns its object, with parameters such as ms or how.
// Two armed faults of one name are used in the order they were armed.
QJsonObject DeviceSim::takeFault(const QString &name, const QString &socket, const QString &kind)
{
    for (int i = 0; i < m_faults.size(); ++i) {
        const QJsonObject f = m_faults.at(i).toObject();
        const QString on = f.value("socket").toString();
        const QString of = f.value("kind").toString();
        // An empty socket or kind in the fault fits everything. A fault that names a kind fits
        // only a caller that passes the same kind, so one armed for "database" waits while other
        // frames go by.
        if (f.value("fault").toString() != name || (!on.isEmpty() && on != socket) || (!of.isEmpty() && of != kind))
            continue;
        if (!kPersistentFaults.contains(name))
            m_faults.removeAt(i);
        return f;
    }
    return {};
}

// Keeps one live link per name, the newest one.
void DeviceSim::acceptOn(QTcpServer *server, const QString &name)
{
    while (QTcpSocket *socket = server->nextPendingConnection()) {
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1); // as RFCOMM: no coalescing delay
        // TCP has already accepted the connection at this point, so a refused client sees its link
        // open and then break off. With a count of 2, the next two connections end this way and
        // the third is kept.
        if (m_refuse.value(name) > 0) {
            m_refuse[name] -= 1;
            record(name, "event", "refused", QByteArray(), "connection refused");
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // The old link is closed before the new one takes its name, because connection() would
        // find the new one afterwards.
        if (SimConnection *old = connection(name))
            old->close();
        auto *conn = new SimConnection(this, socket, name);
        m_connections.insert(name, conn);
        record(name, "event", "accepted", QByteArray(), "connection accepted");
        connect(conn, &SimConnection::closed, this,
                [this, name] { record(name, "event", "closed", QByteArray(), "connection closed"); });
    }
}

// Gives null when no link has this name, so callers have to test the result before using it.
SimConnection *DeviceSim::connection(const QString &name) const
{
    return m_connections.value(name).data();
}

// Appends one transcript entry. The bytes are the raw data as base64, and the payload goes under
// "json", "binary" or "text" by its first character and the direction. Empty parts are left out.
void DeviceSim::record(const QString &socket, const QString &direction, const QString &framing, const QByteArray &bytes,
                       const QByteArray &payload)
{
    QJsonObject entry{{"t", m_clock.elapsed()}, {"socket", socket}, {"dir", direction}, {"framing", framing}};
    if (!bytes.isEmpty())
        entry.insert("bytes", QString::fromLatin1(bytes.toBase64()));
    // The payload stays a string inside the entry and is not parsed, so the transcript shows its
    // exact text.
    if (payload.startsWith('{'))
        entry.insert("json", QString::fromUtf8(payload));
    else if (!payload.isEmpty() && direction != QLatin1String("event")) {
        // The tag is the first four bytes in hex, so a ZVDB frame shows 5a564442. The message id
        // is eight little-endian bytes from byte 6, which is why a frame needs at least 14 bytes
        // before it is read.
        entry.insert(
            "binary",
            QStringLiteral("%1 bytes, tag %2").arg(payload.size()).arg(QString::fromLatin1(payload.left(4).toHex())));
        // Database and transfer frames both carry their message id at byte 6.
        if (payload.size() >= 14 && (payload.startsWith("ZVDB") || payload.startsWith("ZVTF")))
            entry.insert("messageId", qFromLittleEndian<qint64>(payload.constData() + 6));
    } else if (!payload.isEmpty())
        entry.insert("text", QString::fromUtf8(payload));
    m_transcript.append(entry);
    if (m_transcriptFile.isOpen()) {
        m_transcriptFile.write(QJsonDocument(entry).toJson(QJsonDocument::Compact) + "\n");
        // Flushed after each entry, so another process can follow the file and little is lost if
        // the run is cut off.
        m_transcriptFile.flush();
    }
}

// Shares the transcript and clock with record(), so a violation stands among the messages around
// it. It does not close the link or stop the exchange.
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

// Goes to every control client, asked for or not, and can arrive between a command and its reply.
// Clients tell the two apart by the "event" value or by their own tag.
void DeviceSim::emitEvent(const QJsonObject &event)
{
    const QByteArray line = QJsonDocument(event).toJson(QJsonDocument::Compact) + "\n";
    // Entries stay in the list after a client has left, so each is tested before it is written to.
    for (const auto &client : m_controlClients)
        if (client)
            client->write(line);
}

// Answers each non-empty line with exactly one line, malformed ones included, so a client can
// count its replies.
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
    // The tag comes back unchanged, whatever its JSON type, so a client can match replies to
    // commands.
    if (doc.isObject() && doc.object().contains("tag"))
        reply.insert("tag", doc.object().value("tag"));
    client->write(QJsonDocument(reply).toJson(QJsonDocument::Compact) + "\n");
    // The quit is queued and not called directly, so this handler ends first. The flush before it
    // hands the reply to the system while the socket is still there.
    if (doc.object().value("cmd").toString() == QLatin1String("quit")) {
        client->flush();
        QMetaObject::invokeMethod(qApp, "quit", Qt::QueuedConnection);
    }
}

// Compares the name with each command in turn and returns the reply object; onControlLine() adds
// the tag and sends it. Commands for a link use the UI socket unless they name another.
QJsonObject DeviceSim::runCommand(const QJsonObject &cmd)
{
    const QString name = cmd.value("cmd").toString();
    const QString socket = cmd.value("socket").toString(QStringLiteral("ui"));
    // Adds the "ok" event to the members given, and on its own makes a bare confirmation.
    auto ok = [](QJsonObject extra = {}) {
        extra.insert("event", "ok");
        return extra;
    };
    if (name == QLatin1String("getState"))
        return ok({{"state", state()}});
    // Members are replaced one by one and those not named stay.
    if (name == QLatin1String("setState")) {
        const QJsonObject s = cmd.value("state").toObject();
        bool push = false;
        for (auto it = s.begin(); it != s.end(); ++it) {
            if (it.key() == QLatin1String("results"))
                continue; // derived from the record store
            // Kept in the store, not in the state object. A value that is not a whole number
            // leaves the index as it is.
            if (it.key() == QLatin1String("resetIndex")) {
                m_store.setResetIndex(it.value().toInt(m_store.resetIndex()));
                continue;
            }
            // Only a changed value in one of these members causes a report; setting the same value
            // again stays silent. The report waits until the loop is done, so it holds all the new
            // members.
            static const QStringList pushed{"battery", "temperature", "currentState"};
            if (pushed.contains(it.key()) && m_profile.state.value(it.key()) != it.value())
                push = true;
            m_profile.state.insert(it.key(), it.value());
        }
        if (push)
            pushState();
        // Tells whether a watched member changed. pushState() itself still sends only over a
        // paired UI link.
        return ok({{"pushed", push}});
    }
    if (name == QLatin1String("newMeasurement"))
        return addMeasurement(cmd);
    if (name == QLatin1String("newPatient")) {
        m_store.newPatient();
        dataSetChanged();
        pushState();
        return ok({{"patientID", m_store.patientId()}});
    }
    // Unlike pushState(), this does not ask whether the link is paired, so a test can send a
    // report out of turn.
    if (name == QLatin1String("pushShadow") || name == QLatin1String("send")) {
        SimConnection *conn = connection(socket);
        if (!conn)
            return {{"event", "error"}, {"error", "no connection on " + socket}};
        // An undefined messageId tells sendMessage() that the command gave none; a given one is
        // passed on as it stands.
        if (name == QLatin1String("pushShadow"))
            conn->sendMessage(QJsonObject{{"response", "shadowAvailable"}, {"payload", state()}});
        else
            conn->sendMessage(cmd.value("message").toObject(), true,
                              cmd.contains("messageId") ? cmd.value("messageId") : QJsonValue(QJsonValue::Undefined));
        return ok();
    }
    if (name == QLatin1String("flood")) {
        SimConnection *conn = connection(socket);
        if (!conn)
            return {{"event", "error"}, {"error", "no connection on " + socket}};
        // The connection gets a function and not a finished message, so each report can show the
        // state of its own moment.
        conn->flood(
            [this] {
                return QJsonObject{{"response", "shadowAvailable"}, {"payload", state()}};
            },
            cmd.value("ms").toInt(5000));
        return ok();
    }
    // Without a link the answer is not running and 0 sent, not an error, so a client can go on
    // asking after a disconnect.
    if (name == QLatin1String("floodStatus")) {
        SimConnection *conn = connection(socket);
        return ok({{"running", conn && conn->flooding()}, {"sent", conn ? double(conn->floodSent()) : 0.0}});
    }
    // Without a file the data set comes back inside the reply. With one it is written through
    // QSaveFile, and a relative path counts from the simulator's working folder.
    if (name == QLatin1String("dump")) {
        if (!cmd.contains("file"))
            return ok({{"dataSet", dataSet()}});
        QSaveFile out(cmd.value("file").toString());
        if (!out.open(QIODevice::WriteOnly) || out.write(QJsonDocument(dataSet()).toJson(QJsonDocument::Compact)) < 0 ||
            !out.commit())
            return {{"event", "error"}, {"error", "not writable: " + cmd.value("file").toString()}};
        return ok({{"file", cmd.value("file")}, {"results", int(m_store.entries().size())}});
    }
    if (name == QLatin1String("transfers"))
        return ok({{"transfers", m_transfers.status(cmd.value("bytes").toBool())}});
    if (name == QLatin1String("transferConfig")) {
        const QString error = m_transfers.configure(cmd);
        if (!error.isEmpty())
            return {{"event", "error"}, {"error", error}};
        return ok();
    }
    // The stored values are fitted to the new encoding as well, since the dump and later frames
    // are both made from them. An unknown name is answered with an error before the store is
    // touched.
    if (name == QLatin1String("encoding")) {
        if (!SimDbEncoder::encodingFrom(cmd.value("encoding").toString(), &m_profile.dbEncoding))
            return {{"event", "error"}, {"error", "encoding must be compact or full"}};
        SimDataSet::quantize(m_store, m_profile.dbEncoding);
        dataSetChanged();
        return ok();
    }
    // This branch must stay ahead of the general one for faults, because it changes the record now
    // and arms nothing. With neither count given, 10 frames of each kind are held back; with only
    // "abe" given as 5, it is 5 and 0.
    if (name == QLatin1String("fault") && cmd.value("fault").toString() == QLatin1String("fewerFrames")) {
        const bool both = !cmd.contains("abe") && !cmd.contains("ker");
        const int id = cmd.value("id").toInt(int(m_store.lastRecordId()));
        if (!m_store.holdFewer(id, both ? 10 : cmd.value("abe").toInt(), both ? 10 : cmd.value("ker").toInt()))
            return {{"event", "error"}, {"error", QStringLiteral("no record %1").arg(id)}};
        dataSetChanged();
        return ok({{"id", id}});
    }
    if (name == QLatin1String("fault")) {
        // Only the presence of a name is checked here, so a misspelt one is not reported by this
        // test.
        if (cmd.value("fault").toString().isEmpty())
            return {{"event", "error"}, {"error", "fault needs a name"}};
        armFault(cmd);
        return ok();
    }
    if (name == QLatin1String("clearFaults")) {
        m_faults = QJsonArray();
        return ok();
    }
    // Succeeds with no link open as well, so a test can use it to reach a known start.
    if (name == QLatin1String("close")) {
        if (SimConnection *conn = connection(socket))
            conn->close();
        return ok();
    }
    // Sets the counter and does not add to it, so a count of 0 takes back an earlier refusal.
    if (name == QLatin1String("refuse")) {
        m_refuse[socket] = cmd.value("count").toInt(1);
        return ok();
    }
    if (name == QLatin1String("sendRaw")) {
        SimConnection *conn = connection(socket);
        if (!conn)
            return {{"event", "error"}, {"error", "no connection on " + socket}};
        // The bytes go out as decoded, without framing by this command. A client that expects the
        // other side to acknowledge them has to say so with expectAck.
        conn->sendRaw(QByteArray::fromBase64(cmd.value("base64").toString().toLatin1()), "raw");
        if (cmd.contains("expectAck"))
            conn->expectAck(cmd.value("expectAck"));
        return ok();
    }
    // Notes the index the next entry will have. After 12 entries the mark is 12, and a transcript
    // since that mark begins with the thirteenth. Using a name again moves its mark.
    if (name == QLatin1String("mark")) {
        m_marks.insert(cmd.value("name").toString(), int(m_transcript.size()));
        return ok({{"index", int(m_transcript.size())}});
    }
    if (name == QLatin1String("transcript")) {
        // A missing or unknown mark reads as 0 and returns the whole transcript.
        const int from = m_marks.value(cmd.value("since").toString(), 0);
        QJsonArray out;
        for (int i = from; i < m_transcript.size(); ++i)
            out << m_transcript.at(i);
        return ok({{"entries", out}});
    }
    // Only confirms; onControlLine() ends the program once this reply is written.
    if (name == QLatin1String("quit"))
        return ok();
    return {{"event", "error"}, {"error", "unknown command: " + name}};
}

// The defaults named in this text are set elsewhere, such as the 10 held-back frames and the 5000
// ms flood in runCommand(), so both have to be changed together. The raw string ends at the first
// closing parenthesis followed directly by a double quote, so that pair must not occur in the
// text.
QString DeviceSim::helpText()
{
    return QStringLiteral(R"(Profile keys (JSON file of --profile; flags override):
  softwareVersion  text, default 8.1.0 (8.1.0 and later answer database requests on the DB port)
  framing          raw | legacy | legacy-l4 | compressed (default raw)
  pairingKey       64-bit key, "0x" and hex digits (default: the test value)
  cipherFlags      0..7: 1 compressed, 2 checksum (default), 4 SHA-1
  securityCode     code asked on the UI socket (default none)
  state            object answered to "shadowState"
  ackTimeoutMs     wait for an acknowledgement before a violation (default 5000)
  measurements     [{eye "OD"|"OS", failed?}] stored at start; "results" of the state derive
                   from the store (the current patient's records), "resetIndex" too; a
                   failed measurement is no record (no id, no measurement_number): it shows
                   only in the state
  results, seed    a data set of that many seeded measurements instead of "measurements"
  dataSet          a data set object (the dump format below) instead of "measurements"
  abeFrames, kerFrames  frames per measurement: N or "MIN-MAX" (default 80 and 170)
  dbEncoding       compact | full: encoding of the database frames (default compact)
  exportLogFile, exportLogSize  the device log the export sends: a file, or a synthetic
                   text of that many bytes (default 20000)
  exportPath, exportFilename    its folder and name (default /var/log/zenvara, deviceLogs.tar)
  readyAnswer      empty | transferReady: the answer to a transfer handshake (default empty,
                   {"response":"fileTransfer","payload":{}})
  restartAfterFirmware  true: both links close once "firmwareUpdateResult" "OK" is acknowledged

Profiles (tools/device-sim/profiles/): modern (8.1.0), legacy (8.0.9), base-n, kerato-k,
fw-7.9.9 (screening on) and fw-8.0.0 (screening on, below the database protocol).

"newSettings" (answered with a fresh state): each member of the settings object replaces the
one held; a member whose JSON type differs from the held one's is a violation and is not
taken. "eraseData" true empties the record store and both result arrays and raises
"resetIndex"; with "factoryReset" true too the profile's settings come back. Neither is kept
("eraseData" reads false, "factoryReset" is absent). {"screening_cfg": ...} alone replaces
the screening configuration.

Data set: records with ids from 1, patients from 1 with one to three measurements per eye,
16-character date-times "dd/MM/yyyy HH:mm" minutes apart, "temporal_rxs_count" and
"temporal_ker_count" announcing the frames; the newest patient is the current one
("patientID" of the state) and its records make the state's "results".
Dump format (--dump, "dump"; also read by --dataset), values as the encoding carries them:
  {"serialNumber", "resetIndex", "patientID", "encoding",
   "results": [{"record": {id, patient_id, datetime, eye, ... all record keys},
                "errorType": 0 | the failed element's errorType (its record only
                             {patient_id, datetime, eye}, no frames),
                "aberrometry_frames": [{nframe, pupil, ...}],   the frames the device holds
                "keratometry_frames": [{nframe, distance, ...}]}]}

DB socket answers (database frames "ZVDB", each with its own messageId, acknowledged in turn):
  database {id}                 one record, the first with a higher id, hasMore while others
                                follow; none left: count 0, hasMore false
  databaseAbe|databaseKer {patient_id, eye, measurement_number, databaseOffset, databaseLimit}
                                frames [offset, offset + limit) of that measurement (limit at
                                most 80 and 170), hasMore while more remain; an unknown
                                measurement: count 0

Transfers (on the socket they come on; checks failing are violations):
  firmware {transferEncoding "bin_v1", chunking true, packageCrc32, totalBytes}
                               ready answer, then each ZVTF frame is checked (tag, version,
                               CRC-32, chunkIndex the one asked for, sentBytes, totalBytes,
                               totalChunks, more, messageId -1, "../" "ZV_One_update.tar") and
                               answered {"response":"fileTransfer","payload":{"transferChunkAck":
                               true, "transferChunkIndex": next, "transferProgressPercent",
                               "eof"}}; a refused chunk is asked for again; after eof the size
                               and packageCrc32 decide "firmwareUpdateResult": "OK" or
                               "ERROR: ..."
  firmware {payload base64, package_checksum}   legacy: decoded, CRC-16/X-25 compared, result
  fileImport {transferEncoding, chunking true}  the same chunks (path and name kept), then
                               "fileResult" "OK" or "ERROR: ..."
  fileImport (no payload)      legacy: empty "fileTransfer"; then fileTransfer {object,
                               package_checksum over its compact JSON} -> "fileResult"
  fileExport {chunking true, chunkIndex k}      ZVTF chunk k (8192 bytes) of the log
  fileExport {chunking false}  legacy: {"files":[{path, filename, content base64}]} in one
                               "fileTransfer"
  fileImport|fileExport {chunking true, cancel true}  the transfer ends (queued chunks dropped)

Faults ({"cmd":"fault","fault":NAME, "socket":"ui"|"db" optional, ...}):
  noPairing                    no pairing message (until clearFaults)
  latePairing {ms}             pairing message after ms
  corruptChallenge {how}       how = bitflip (default) | version2
  noPong                       pings go unanswered (until clearFaults)
  silentAfterNewSettings       no answer to "newSettings" (until clearFaults)
  ignoreNewSettings            "newSettings" answered with the unchanged state (until clearFaults)
  drop:KIND                    the next message of that kind is not sent
  delay:KIND {ms}              the next message of that kind waits ms
  duplicate:KIND               the next message of that kind goes out twice, each copy with its
                               own messageId
  corrupt:KIND {how}           the next database frame of that kind: how = tag (default; not a
                               frame any more, no acknowledgement owed) | size (a count beyond
                               its bytes: refused by the decoder, still acknowledged)
  fewerFrames {id?, abe?, ker?} record id (default the newest) holds that many fewer frames
                               than it announces (default 10 of each); acts at once
  Frame faults (halfFrame, stall, trickle, invalidLength, otherFraming) act on the next frame,
  or with {"kind": KIND} on the next frame of that kind (the pairing messages are frames too)
  halfFrame                    half of the next frame, then nothing
  stall {bytes?}               the first bytes of the next frame (default half), then nothing
  trickle {bytes, everyMs}     the next frame a few bytes at a time
  invalidLength                the next frame with the length word 00000000
  otherFraming                 the next frame in the other framing
  KIND is a response kind (database, databaseAbe, databaseKer, shadowAvailable, ...) or a
  transfer label: transferReady (handshake answer), transferAck (chunk acknowledgement),
  exportChunk (ZVTF export chunk; corrupt how = crc (default) | tag), fileTransfer (legacy
  export), fileResult, firmwareUpdateResult
  skipIndex:transferAck | repeatIndex:transferAck   the next chunk acknowledgement asks for
                               the index after the next one | the chunk just received again
  skipIndex:exportChunk | repeatIndex:exportChunk   the next export chunk is the one after |
                               before the one asked for
  falseSentBytes:exportChunk | falseTotalBytes:exportChunk   the next export chunk's header
                               says one byte more
  rejectFirmware {text?} | rejectImport {text?}     the result is that text (default
                               "ERROR: rejected")
  closeMidTransfer {after}     the next transfer's link closes once that many chunks arrived
                               (firmware, import) or went out (export)
  A frame cut short or corrupted is owed no acknowledgement; a late one is accepted.

Control commands (JSON lines on the control port; replies {"event":"ok"|"error",...}):
  getState | setState {state} | pushShadow {socket} | send {socket, message, messageId?}
  newMeasurement {eye, failed?, errorType?, abeFrames?, kerFrames?}
                               a record at the device's clock (after the newest), its frames,
                               the state element; replies {id, element, record} (a failed one:
                               {element} alone, it is no record)
  newPatient                   (both push "shadowAvailable", as does a setState that changes
                               battery, temperature or currentState)
  flood {ms?, socket?}         "shadowAvailable" reports of the current state for ms (default
                               5000), as fast as the link takes them, each with its own
                               messageId and not waiting for its acknowledgement (the flood of
                               a misbehaving device; the acknowledgements are taken silently)
  floodStatus {socket?}        {running, sent}: the flood under way or the last one
  dump {file?}                 the data set: {dataSet} or written to file ({file, results})
  encoding {encoding}          compact | full for the next database frames
  transfers {bytes?}           what the transfers received: {"transfers": {"firmware":
                               {form, active, cancelled, handshake, totalBytes, chunks,
                               bytesReceived, crc32, path, filename, result, violations,
                               base64 with bytes}, "import": {the same, object (legacy)},
                               "export": {form, requested, chunksSent, cancelled, totalBytes,
                               crc32, path, filename, base64 of the log with bytes}}}
  transferConfig {exportLogBase64? | exportLogSize?, exportPath?, exportFilename?,
                  readyAnswer?, restartAfterFirmware?}
  fault {...} | clearFaults | close {socket} | refuse {socket, count}
  sendRaw {socket, base64, expectAck?} | mark {name} | transcript {since} | quit
)");
}
