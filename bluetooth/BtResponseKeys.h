/*
 * Keeps each key under a name and at a position, both fixed after construction because the members
 * are const.
 */
#pragma once

#include <QString>
#include <QStringList>

// Kind names and keys the device sends, addressed by position.
class BtResponseKeys
{
public:
    // Matches the 16 entries of m_keys, so valid positions run from 0 to 15.
    static constexpr int count = 16;

    BtResponseKeys();

    const QString &at(int index) const { return m_keys.at(index); }
    int size() const { return int(m_keys.size()); }

    const QString response, payload, fileTransfer, fileResult, firmwareUpdateResult, shadowAvailable,
        logMessagesAvailable, pairingRequested, pairingAccepted, database, databaseAbe, databaseKer, securityRequest,
        pairingRejected, pong, eof;

private:
    const QStringList m_keys;
};
