#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

class DeviceSim;
class SimConnection;

// The device's side of the priority transfers on the socket they come on: firmware update and
// configuration import (chunked or legacy, every chunk checked and acknowledged), device-log
// export (chunks of a configured log, or the whole log at once), with the faults of each step.
class SimTransfers
{
public:
    struct Config
    {
        QByteArray exportLog = SimTransfers::syntheticLog(20000); // the device log the export sends
        QString exportPath = QStringLiteral("/var/log/zenvara");
        QString exportFilename = QStringLiteral("deviceLogs.tar");
        bool readyAsTransferReady = false; // the ready answer {"transferReady": true} instead of {}
        bool restartAfterFirmware = false; // both links close after "firmwareUpdateResult" "OK"
    };

    explicit SimTransfers(DeviceSim *sim);

    Config &config() { return m_config; }
    // A synthetic log of `size` bytes, the same for the same size.
    static QByteArray syntheticLog(int size);

    bool handles(const QString &kind) const;
    void onRequest(SimConnection *conn, const QJsonObject &message);
    void onFrame(SimConnection *conn, const QByteArray &frame);

    // What arrived and went, for tests; the bytes received in base64 with `withBytes`.
    QJsonObject status(bool withBytes) const;
    // The "transferConfig" command; an error text or "".
    QString configure(const QJsonObject &cmd);

private:
    struct Incoming
    {
        QString form; // "modern" | "legacy"
        bool active = false;
        bool awaitingContent = false; // legacy import: the empty "fileTransfer" went out
        bool cancelled = false;
        QJsonObject handshake;
        qint64 totalBytes = -1;
        QString packageCrc32;
        int expectedIndex = 0;
        int chunks = 0;
        int closeAfter = 0; // close the link when that many chunks arrived
        QByteArray bytes;
        QString path, filename;
        QJsonObject legacyObject;
        QString result;
        QStringList violations;
    };

    void firmwareRequest(SimConnection *conn, const QJsonObject &message);
    void importRequest(SimConnection *conn, const QJsonObject &message);
    void legacyImportContent(SimConnection *conn, const QJsonObject &message);
    void exportRequest(SimConnection *conn, const QJsonObject &message);
    void sendReady(SimConnection *conn);
    void sendExportChunk(SimConnection *conn, int index);
    void finish(SimConnection *conn, Incoming &t, bool firmware, const QString &error);
    void violation(SimConnection *conn, Incoming *t, const QString &what);
    static QJsonObject incomingStatus(const Incoming &t, bool withBytes);

    DeviceSim *m_sim;
    Config m_config;
    Incoming m_firmware, m_import;
    struct
    {
        QString form;
        QJsonArray requested;
        int chunksSent = 0;
        int closeAfter = 0;
        bool cancelled = false;
    } m_export;
};
