/*
 * Holds each key as a named constant and again in a list, so that callers can use a name or loop
 * over positions.
 */
#pragma once

#include <QString>
#include <QStringList>

// Kind names and payload keys the application writes and reads, addressed by position.
class BtRequestKeys
{
public:
    // Has to equal the number of entries the constructor puts in m_keys.
    static constexpr int count = 29;

    BtRequestKeys();

    // The index must lie between 0 and size() - 1.
    const QString &at(int index) const { return m_keys.at(index); }
    int size() const { return int(m_keys.size()); }

    const QString request, payload, fileTransfer, shadowState, newSettings, informationReceived, pairingAccepted,
        database, databaseAbe, databaseKer, databaseOffset, databaseLimit, databaseEncoding, transferEncoding,
        packageCrc32, totalBytes, transferReady, transferChunkAck, firmware, securityResponse, fileImport, fileExport,
        ping, id, lastId, messageId, chunking, chunkIndex, cancel;

private:
    const QStringList m_keys;
};
