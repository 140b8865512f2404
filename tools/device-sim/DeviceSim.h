#pragma once

#include "SimDbEncoder.h"
#include "SimRecordStore.h"
#include "SimTransfers.h"
#include "SimWire.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>

class SimConnection;
class QTcpSocket;

// The simulated Zenvara One: UI, DB and control ports on the loopback interface.
class DeviceSim : public QObject
{
    Q_OBJECT
public:
    struct Profile
    {
        QString softwareVersion = QStringLiteral("8.1.0");
        SimWire::Framing framing = SimWire::Framing::Raw;
        quint64 pairingKey = 0x0123456789ABCDEFull; // test value
        int cipherFlags = 2;
        QString securityCode;
        QJsonObject state;
        int ackTimeoutMs = 5000;
        QJsonArray measurements; // {eye, failed?} added to the store at start
        // The measurement data set: `results` seeded ones, or a data-set JSON (either replaces
        // `measurements`), frames per new measurement, the encoding of the database frames.
        int results = -1;
        quint32 seed = 1;
        QJsonObject dataSet;
        SimRecordStore::FrameCounts frameCounts;
        SimDbEncoder::Encoding dbEncoding = SimDbEncoder::Compact;
        SimTransfers::Config transfers;
    };

    explicit DeviceSim(const Profile &profile, QObject *parent = nullptr);

    bool listen(quint16 uiPort, quint16 dbPort, quint16 controlPort, QString *error);
    quint16 uiPort() const { return m_ui.serverPort(); }
    quint16 dbPort() const { return m_db.serverPort(); }
    quint16 controlPort() const { return m_control.serverPort(); }
    void setTranscriptFile(const QString &path);

    const Profile &profile() const { return m_profile; }
    QJsonObject state() const;
    qint64 nextMessageId() { return ++m_lastMessageId; }

    // Faults, armed by flags or the control channel. One-shot faults are consumed by the
    // socket they act on; "noPairing", "noPong", "silentAfterNewSettings" and
    // "ignoreNewSettings" stay until cleared.
    void armFault(const QJsonObject &fault) { m_faults.append(fault); }
    // A fault with "kind" matches only a message of that kind (label).
    QJsonObject takeFault(const QString &name, const QString &socket, const QString &kind = QString());

    void record(const QString &socket, const QString &direction, const QString &framing, const QByteArray &bytes,
                const QByteArray &payload);
    void violation(const QString &socket, const QString &what);
    void mergeSettings(const QJsonObject &settings);
    // A "newSettings" payload: the settings object, or {"screening_cfg": ...} alone. A member
    // whose JSON type differs from the one held is a violation on `socket` and is not taken;
    // "eraseData" true empties the record store, with "factoryReset" the profile's settings
    // come back too.
    void applyNewSettings(const QJsonObject &payload, const QString &socket = QStringLiteral("ui"));
    static QString jsonTypeName(const QJsonValue &value);
    // A "newSettings" request as it arrives: applied unless "ignoreNewSettings" is armed.
    void receiveNewSettings(const QJsonObject &payload, const QString &socket);
    const SimRecordStore &store() const { return m_store; }
    // The data set as JSON, values as encoded.
    QJsonObject dataSet() const;
    // Rewritten after every change of the data set.
    void setDumpFile(const QString &path);
    // A "database", "databaseAbe" or "databaseKer" request on a connection.
    void answerDatabase(SimConnection *conn, const QString &kind, const QJsonObject &payload);
    SimTransfers &transfers() { return m_transfers; }
    // A restart after a firmware update: both links close.
    void restart();

    static QString helpText();
    // One control command, as the control port runs it.
    QJsonObject runCommand(const QJsonObject &cmd);

private:
    void acceptOn(QTcpServer *server, const QString &name);
    void onControlLine(QTcpSocket *client, const QByteArray &line);
    void emitEvent(const QJsonObject &event);
    SimConnection *connection(const QString &name) const;
    void pushState();
    void dataSetChanged();
    QJsonObject addMeasurement(const QJsonObject &cmd);

    Profile m_profile;
    SimRecordStore m_store;
    SimTransfers m_transfers;
    QTcpServer m_ui, m_db, m_control;
    QHash<QString, QPointer<SimConnection>> m_connections;
    QList<QPointer<QTcpSocket>> m_controlClients;
    QHash<QString, int> m_refuse;
    QJsonArray m_faults;
    QJsonObject m_factorySettings;
    qint64 m_lastMessageId = 0;
    QElapsedTimer m_clock;
    QJsonArray m_transcript;
    QHash<QString, int> m_marks;
    QFile m_transcriptFile;
    QString m_dumpFile;
};
