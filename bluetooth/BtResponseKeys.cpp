/*
 * Builds the table of incoming keys from literals, first as named members and then as a list over
 * the same strings.
 */
#include "BtResponseKeys.h"

// The list copies the named members, so it relies on being declared after them in the class. A
// position is the place in this list: response is 0, pairingRequested 7 and eof 15. Inserting in
// the middle shifts the later positions, which matters to callers of at().
BtResponseKeys::BtResponseKeys()
    : response(QStringLiteral("response"))
    , payload(QStringLiteral("payload"))
    , fileTransfer(QStringLiteral("fileTransfer"))
    , fileResult(QStringLiteral("fileResult"))
    , firmwareUpdateResult(QStringLiteral("firmwareUpdateResult"))
    , shadowAvailable(QStringLiteral("shadowAvailable"))
    , logMessagesAvailable(QStringLiteral("logMessagesAvailable"))
    , pairingRequested(QStringLiteral("pairingRequested"))
    , pairingAccepted(QStringLiteral("pairingAccepted"))
    , database(QStringLiteral("database"))
    , databaseAbe(QStringLiteral("databaseAbe"))
    , databaseKer(QStringLiteral("databaseKer"))
    , securityRequest(QStringLiteral("securityRequest"))
    , pairingRejected(QStringLiteral("pairingRejected"))
    , pong(QStringLiteral("pong"))
    , eof(QStringLiteral("eof"))
    , m_keys{response,
             payload,
             fileTransfer,
             fileResult,
             firmwareUpdateResult,
             shadowAvailable,
             logMessagesAvailable,
             pairingRequested,
             pairingAccepted,
             database,
             databaseAbe,
             databaseKer,
             securityRequest,
             pairingRejected,
             pong,
             eof}
{}
