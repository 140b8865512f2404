/*
 * Fills the key table from string literals, first the named members and then the positional list,
 * which is built from those same members so that a name and its position cannot spell a key
 * differently.
 */
#include "BtRequestKeys.h"

// Members are initialised in the order the class declares them, not in the order written here.
// m_keys is declared last, so the strings it copies already exist; declared above them it would
// read unconstructed strings. Positions follow the list: request is 0, ping is 22 and cancel is
// 28. A new key needs a member, a literal, a place in m_keys and a higher count.
BtRequestKeys::BtRequestKeys()
    : request(QStringLiteral("request"))
    , payload(QStringLiteral("payload"))
    , fileTransfer(QStringLiteral("fileTransfer"))
    , shadowState(QStringLiteral("shadowState"))
    , newSettings(QStringLiteral("newSettings"))
    , informationReceived(QStringLiteral("informationReceived"))
    , pairingAccepted(QStringLiteral("pairingAccepted"))
    , database(QStringLiteral("database"))
    , databaseAbe(QStringLiteral("databaseAbe"))
    , databaseKer(QStringLiteral("databaseKer"))
    , databaseOffset(QStringLiteral("databaseOffset"))
    , databaseLimit(QStringLiteral("databaseLimit"))
    , databaseEncoding(QStringLiteral("databaseEncoding"))
    , transferEncoding(QStringLiteral("transferEncoding"))
    , packageCrc32(QStringLiteral("packageCrc32"))
    , totalBytes(QStringLiteral("totalBytes"))
    , transferReady(QStringLiteral("transferReady"))
    , transferChunkAck(QStringLiteral("transferChunkAck"))
    , firmware(QStringLiteral("firmware"))
    , securityResponse(QStringLiteral("securityResponse"))
    , fileImport(QStringLiteral("fileImport"))
    , fileExport(QStringLiteral("fileExport"))
    , ping(QStringLiteral("ping"))
    , id(QStringLiteral("id"))
    , lastId(QStringLiteral("lastId"))
    , messageId(QStringLiteral("messageId"))
    , chunking(QStringLiteral("chunking"))
    , chunkIndex(QStringLiteral("chunkIndex"))
    , cancel(QStringLiteral("cancel"))
    , m_keys{request,          payload,          fileTransfer, shadowState, newSettings,    informationReceived,
             pairingAccepted,  database,         databaseAbe,  databaseKer, databaseOffset, databaseLimit,
             databaseEncoding, transferEncoding, packageCrc32, totalBytes,  transferReady,  transferChunkAck,
             firmware,         securityResponse, fileImport,   fileExport,  ping,           id,
             lastId,           messageId,        chunking,     chunkIndex,  cancel}
{}
