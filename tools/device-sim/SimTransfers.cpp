/*
 * Plays the device's part in file transfers: firmware and import packages come in, a log goes out.
 * JSON requests enter through onRequest; in the modern form a handshake opens an incoming
 * transfer, onFrame takes its binary chunks and acknowledges each with the index wanted next, and
 * finish sends the result. An export is pulled instead, one chunk per request. The legacy form
 * carries the whole content in one JSON message. Firmware, import and export have one state each,
 * whatever the connection. Breaches of the protocol are noted as violations, mostly without
 * stopping the transfer, and faults taken from the simulator bend the answers.
 */
#include "SimTransfers.h"

#include "DeviceSim.h"
#include "SimConnection.h"
#include "SimDbRoad.h"
#include "SimTransferFrame.h"
#include "SimWire.h"

#include <QRegularExpression>

namespace {

int percentOf(qint64 sent, qint64 total)
{
    // Cut down, not rounded: 8192 of 20000 bytes is 40. A total that is zero or not yet known
    // (negative) counts as 100, which also avoids dividing by zero.
    return total <= 0 ? 100 : int(double(sent) * 100.0 / double(total));
}

qint64 chunksOf(qint64 bytes)
{
    // Rounds up: 8192 bytes make one chunk and 8193 make two. An empty file still takes one,
    // empty, chunk.
    return qMax<qint64>(1, (bytes + SimTransferFrame::chunkSize - 1) / SimTransferFrame::chunkSize);
}

} // namespace

SimTransfers::SimTransfers(DeviceSim *sim)
    : m_sim(sim)
{}

QByteArray SimTransfers::syntheticLog(int size)
{
    QByteArray log;
    log.reserve(size + 64);
    // Whole lines are added until the size is reached and the surplus is cut off, so the last line
    // may be incomplete. The text depends on nothing but the size, so the same size gives the same
    // bytes.
    for (int line = 1; log.size() < size; ++line)
        log += QStringLiteral("2026-12-21 09:%1:%2 [zv-one] log line %3\n")
                   .arg((line / 60) % 60, 2, 10, QLatin1Char('0'))
                   .arg(line % 60, 2, 10, QLatin1Char('0'))
                   .arg(line)
                   .toLatin1();
    return log.left(size);
}

bool SimTransfers::handles(const QString &kind) const
{
    return kind == QLatin1String("firmware") || kind == QLatin1String("fileImport") ||
           kind == QLatin1String("fileExport") || kind == QLatin1String("fileTransfer");
}

// Whatever is not one of the three kinds named here is treated as an export, so ask handles()
// first.
void SimTransfers::onRequest(SimConnection *conn, const QJsonObject &message)
{
    const QString kind = message.value("request").toString();
    if (kind == QLatin1String("firmware"))
        firmwareRequest(conn, message);
    else if (kind == QLatin1String("fileImport"))
        importRequest(conn, message);
    else if (kind == QLatin1String("fileTransfer"))
        legacyImportContent(conn, message);
    else
        exportRequest(conn, message);
}

void SimTransfers::violation(SimConnection *conn, Incoming *t, const QString &what)
{
    // `t` is null where no incoming transfer is concerned; the breach then appears in the
    // simulator's record but not in a transfer's status.
    if (t)
        t->violations << what;
    m_sim->violation(conn->name(), what);
}

// Answers a chunked handshake in one of two configured shapes. The label is the same for both, so
// whatever goes by the label need not know the shape.
void SimTransfers::sendReady(SimConnection *conn)
{
    conn->sendLabelled(
        {{"response", "fileTransfer"},
         {"payload", m_config.readyAsTransferReady ? QJsonObject{{"transferReady", true}} : QJsonObject{}}},
        QStringLiteral("transferReady"));
}

void SimTransfers::firmwareRequest(SimConnection *conn, const QJsonObject &message)
{
    const QJsonValue body = message.value("payload");
    const bool modernDevice = SimDbRoad::supportsDbRoad(m_sim->profile().softwareVersion);
    // A new request replaces the earlier firmware transfer, including one still under way with its
    // bytes and violations.
    m_firmware = Incoming();
    m_firmware.active = true;
    // The shape of the payload decides the form, not the firmware version; a form that does not
    // suit the version is noted and still served.
    if (body.isObject() && body.toObject().value("chunking").toBool()) {
        const QJsonObject h = body.toObject();
        m_firmware.form = QStringLiteral("modern");
        m_firmware.handshake = h;
        if (!modernDevice)
            violation(conn, &m_firmware, QStringLiteral("chunked firmware handshake to firmware below 8.1.0"));
        if (h.value("transferEncoding").toString() != QLatin1String("bin_v1"))
            violation(conn, &m_firmware, QStringLiteral("firmware handshake without transferEncoding bin_v1"));
        m_firmware.packageCrc32 = h.value("packageCrc32").toString();
        // The text is later compared with a CRC printed in hex, so "0a1b" or upper-case digits
        // could never match. A lone "0" is allowed.
        static const QRegularExpression hex(QStringLiteral("^(0|[1-9a-f][0-9a-f]{0,7})$"));
        if (!hex.match(m_firmware.packageCrc32).hasMatch())
            violation(conn, &m_firmware,
                      QStringLiteral("packageCrc32 not lower-case hex without leading zeros: %1")
                          .arg(m_firmware.packageCrc32));
        // Every chunk is checked against this size. A missing value becomes -1 and is noted as a
        // violation.
        m_firmware.totalBytes = h.value("totalBytes").toInteger(-1);
        if (!h.value("totalBytes").isDouble() || m_firmware.totalBytes <= 0)
            violation(conn, &m_firmware, QStringLiteral("firmware handshake without a package size"));
        // Zero, also the result when no fault is set, means that the link is not closed.
        m_firmware.closeAfter =
            m_sim->takeFault(QStringLiteral("closeMidTransfer"), conn->name()).value("after").toInt(0);
        sendReady(conn);
        return;
    }
    m_firmware.form = QStringLiteral("legacy");
    if (modernDevice)
        violation(conn, &m_firmware, QStringLiteral("whole-package firmware message to firmware 8.1.0 or later"));
    // Decoding stops at a foreign character instead of skipping it, so a damaged package is
    // reported as such.
    const auto decoded =
        QByteArray::fromBase64Encoding(body.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    m_firmware.bytes = decoded.decoded;
    m_firmware.totalBytes = m_firmware.bytes.size();
    const QString checksum = message.value("package_checksum").toString();
    QString error;
    if (!body.isString() || !decoded)
        error = QStringLiteral("ERROR: package not base64");
    else if (checksum != QString::number(SimWire::crc16X25(m_firmware.bytes)))
        error = QStringLiteral("ERROR: package checksum mismatch");
    finish(conn, m_firmware, true, error);
}

void SimTransfers::importRequest(SimConnection *conn, const QJsonObject &message)
{
    const QJsonValue body = message.value("payload");
    const QJsonObject p = body.toObject();
    // Bytes received so far stay visible in the status. No answer is sent, and later chunks or
    // content no longer find this import open.
    if (p.value("cancel").toBool()) {
        m_import.active = false;
        m_import.awaitingContent = false;
        m_import.cancelled = true;
        m_sim->record(conn->name(), "event", "transfer", QByteArray(), "import cancelled");
        return;
    }
    m_import = Incoming();
    m_import.active = true;
    const bool modernDevice = SimDbRoad::supportsDbRoad(m_sim->profile().softwareVersion);
    if (p.value("chunking").toBool()) {
        m_import.form = QStringLiteral("modern");
        // An import handshake is not asked for a size; onFrame adopts it from the first chunk it
        // accepts.
        m_import.handshake = p;
        if (!modernDevice)
            violation(conn, &m_import, QStringLiteral("chunked import handshake to firmware below 8.1.0"));
        m_import.closeAfter =
            m_sim->takeFault(QStringLiteral("closeMidTransfer"), conn->name()).value("after").toInt(0);
        sendReady(conn);
        return;
    }
    m_import.form = QStringLiteral("legacy");
    if (message.contains("payload"))
        violation(conn, &m_import, QStringLiteral("legacy fileImport with a payload"));
    if (modernDevice)
        violation(conn, &m_import, QStringLiteral("legacy fileImport to firmware 8.1.0 or later"));
    // The legacy import takes two messages: this request, then a "fileTransfer" message with the
    // content.
    m_import.awaitingContent = true;
    conn->sendLabelled({{"response", "fileTransfer"}, {"payload", QJsonObject{}}}, QStringLiteral("transferReady"));
}

void SimTransfers::legacyImportContent(SimConnection *conn, const QJsonObject &message)
{
    if (!m_import.awaitingContent) {
        violation(conn, nullptr, QStringLiteral("fileTransfer content without a fileImport"));
        return;
    }
    // Cleared at once, so a second content message needs a new fileImport.
    m_import.awaitingContent = false;
    const QJsonObject content = message.value("payload").toObject();
    m_import.legacyObject = content;
    // The first file of the list is the one taken; an empty list gives an empty path and no bytes.
    const QJsonObject file = content.value("files").toArray().at(0).toObject();
    m_import.path = file.value("path").toString();
    m_import.filename = file.value("filename").toString();
    m_import.bytes = QByteArray::fromBase64(file.value("content").toString().toLatin1());
    m_import.totalBytes = m_import.bytes.size();
    QString error;
    // Unlike the firmware's, this checksum covers the JSON text of the whole content object as
    // SimWire::json writes it, so key order and spacing matter to the sender.
    if (!message.value("payload").isObject())
        error = QStringLiteral("ERROR: content not an object");
    else if (message.value("package_checksum").toString() != QString::number(SimWire::crc16X25(SimWire::json(content))))
        error = QStringLiteral("ERROR: package checksum mismatch");
    finish(conn, m_import, false, error);
}

void SimTransfers::onFrame(SimConnection *conn, const QByteArray &frame)
{
    // A frame is not matched by connection or file here: while both transfers are open, it goes to
    // the firmware.
    Incoming *t = m_firmware.active && m_firmware.form == QLatin1String("modern") ? &m_firmware
                  : m_import.active && m_import.form == QLatin1String("modern")   ? &m_import
                                                                                  : nullptr;
    if (!t) {
        violation(conn, nullptr, QStringLiteral("transfer frame with no transfer open"));
        return;
    }
    const bool firmware = t == &m_firmware;
    SimTransferFrame::Header h;
    QByteArray payload;
    QString error;
    QStringList wrong;
    // When the frame cannot be read, that is the one reason given. Otherwise all checks run, so
    // that one violation lists everything wrong with the chunk.
    if (!SimTransferFrame::decode(frame, &h, &payload, &error)) {
        wrong << error;
    } else {
        if (SimTransferFrame::crc32(payload) != h.crc)
            wrong << QStringLiteral("CRC-32 mismatch");
        if (h.chunkIndex != t->expectedIndex)
            wrong << QStringLiteral("chunk %1 where %2 was asked for").arg(h.chunkIndex).arg(t->expectedIndex);
        // Firmware is held to the size in its handshake. For an import the first chunk's own total
        // serves until one has been accepted.
        const qint64 total = firmware ? t->totalBytes : (t->totalBytes < 0 ? h.totalBytes : t->totalBytes);
        const qint64 offset = qint64(h.chunkIndex) * SimTransferFrame::chunkSize;
        if (h.totalBytes != total)
            wrong << QStringLiteral("totalBytes %1, expected %2").arg(h.totalBytes).arg(total);
        // Both halves are needed: the first ties sentBytes to the payload's real length, the
        // second demands full chunks up to the last. For 20000 bytes, chunks 0, 1 and 2 must state
        // 8192, 16384 and 20000, the last one with 3616 bytes of payload.
        if (h.sentBytes != offset + payload.size() || h.sentBytes != qMin(total, offset + SimTransferFrame::chunkSize))
            wrong << QStringLiteral("sentBytes %1 for chunk %2 of %3 bytes")
                         .arg(h.sentBytes)
                         .arg(h.chunkIndex)
                         .arg(payload.size());
        if (h.totalChunks != chunksOf(total))
            wrong << QStringLiteral("totalChunks %1 for %2 bytes").arg(h.totalChunks).arg(total);
        // `more` has to be false on the chunk that reaches the total and true on those before it.
        if (h.more != (h.sentBytes < total))
            wrong << QStringLiteral("more %1 at sentBytes %2 of %3").arg(h.more).arg(h.sentBytes).arg(total);
        if (h.messageId != -1)
            wrong << QStringLiteral("messageId %1 in an application frame").arg(h.messageId);
        if (firmware && (h.path != QLatin1String("../") || h.filename != QLatin1String("ZV_One_update.tar")))
            wrong << QStringLiteral("firmware chunk to %1%2").arg(h.path, h.filename);
        // The first accepted chunk fixes the file; later ones must name the same.
        if (!firmware && t->chunks > 0 && (h.path != t->path || h.filename != t->filename))
            wrong << QStringLiteral("import chunk to another file: %1 %2").arg(h.path, h.filename);
    }
    if (!wrong.isEmpty()) {
        // Asked for again, as the device does with a chunk it cannot take.
        violation(conn, t, QStringLiteral("transfer chunk refused: ") + wrong.join(QStringLiteral("; ")));
        // The bytes and the expected index are unchanged, so this acknowledgement repeats the
        // earlier wish and the transfer can go on.
        conn->sendLabelled(
            {{"response", "fileTransfer"},
             {"payload", QJsonObject{{"transferChunkAck", true},
                                     {"transferChunkIndex", t->expectedIndex},
                                     {"transferProgressPercent", percentOf(t->bytes.size(), t->totalBytes)},
                                     {"eof", false}}}},
            QStringLiteral("transferAck"));
        return;
    }
    if (t->totalBytes < 0)
        t->totalBytes = h.totalBytes;
    t->path = h.path;
    t->filename = h.filename;
    const qint64 offset = qint64(h.chunkIndex) * SimTransferFrame::chunkSize;
    // Cutting back to the chunk's start makes a repeated chunk replace itself: with 16384 bytes
    // held, chunk 1 again cuts to 8192 before it is appended.
    t->bytes = t->bytes.left(offset);
    // After a skipped chunk the gap is filled with zeros, so later chunks keep their true offsets.
    if (t->bytes.size() < offset)
        t->bytes.append(QByteArray(offset - t->bytes.size(), '\0')); // a chunk the device skipped
    t->bytes += payload;
    ++t->chunks;
    // Counts accepted chunks, repeats included. The link closes without an acknowledgement or a
    // result for this chunk.
    if (t->closeAfter > 0 && t->chunks >= t->closeAfter) {
        m_sim->record(conn->name(), "event", "fault", QByteArray(), "link closed mid-transfer");
        t->active = false;
        conn->close();
        return;
    }
    // After chunk 1 the next wish is normally 2; the skip fault makes it 3 and the repeat fault 1.
    // With a skip taken, the repeat fault is not asked for.
    int next = h.chunkIndex + 1;
    if (!m_sim->takeFault(QStringLiteral("skipIndex:transferAck"), conn->name()).isEmpty())
        ++next;
    else if (!m_sim->takeFault(QStringLiteral("repeatIndex:transferAck"), conn->name()).isEmpty())
        next = h.chunkIndex;
    // Stores the bent index, so that onFrame accepts the chunk the acknowledgement really asks
    // for.
    t->expectedIndex = next;
    const bool eof = !h.more;
    conn->sendLabelled({{"response", "fileTransfer"},
                        {"payload", QJsonObject{{"transferChunkAck", true},
                                                {"transferChunkIndex", next},
                                                {"transferProgressPercent", percentOf(h.sentBytes, h.totalBytes)},
                                                {"eof", eof}}}},
                       QStringLiteral("transferAck"));
    // The last chunk is acknowledged like the others, and the result follows as a message of its
    // own.
    if (!eof)
        return;
    QString result;
    // Size comes before CRC, so a short package is reported by its byte counts. An import has no
    // CRC of the whole to compare.
    if (t->bytes.size() != t->totalBytes)
        result = QStringLiteral("ERROR: %1 bytes received of %2").arg(t->bytes.size()).arg(t->totalBytes);
    else if (firmware && QString::number(SimTransferFrame::crc32(t->bytes), 16) != t->packageCrc32)
        result = QStringLiteral("ERROR: package CRC mismatch");
    finish(conn, *t, firmware, result);
}

void SimTransfers::finish(SimConnection *conn, Incoming &t, bool firmware, const QString &error)
{
    // Closed before the result is sent, so a frame arriving after it no longer belongs to this
    // transfer.
    t.active = false;
    const QString kind = firmware ? QStringLiteral("firmwareUpdateResult") : QStringLiteral("fileResult");
    QString text = error.isEmpty() ? QStringLiteral("OK") : error;
    // A reject fault overrides the real outcome, be it OK or an error, and brings its own text if
    // it has one.
    const QJsonObject reject =
        m_sim->takeFault(firmware ? QStringLiteral("rejectFirmware") : QStringLiteral("rejectImport"), conn->name());
    if (!reject.isEmpty())
        text = reject.value("text").toString(QStringLiteral("ERROR: rejected"));
    t.result = text;
    // Handed over with the result instead of being called here, where the restart would come
    // before the answer. A refused package causes no restart.
    std::function<void()> then;
    if (firmware && text == QLatin1String("OK") && m_config.restartAfterFirmware)
        then = [this] {
            m_sim->restart();
        };
    conn->sendLabelled({{"response", kind}, {"payload", text}}, kind, then);
}

void SimTransfers::exportRequest(SimConnection *conn, const QJsonObject &message)
{
    const QJsonObject p = message.value("payload").toObject();
    if (p.value("cancel").toBool()) {
        m_export.cancelled = true;
        // The label must be the one sendExportChunk uses, or chunks still queued would go out
        // after the cancel.
        conn->discardQueued(QStringLiteral("exportChunk"));
        m_sim->record(conn->name(), "event", "transfer", QByteArray(), "export cancelled");
        return;
    }
    const bool modernDevice = SimDbRoad::supportsDbRoad(m_sim->profile().softwareVersion);
    if (!p.value("chunking").toBool()) {
        m_export = {};
        m_export.form = QStringLiteral("legacy");
        if (modernDevice)
            violation(conn, nullptr, QStringLiteral("whole-log export request to firmware 8.1.0 or later"));
        // The legacy export puts the whole log as base64 into one message, in the same "files"
        // shape that a legacy import receives.
        const QJsonObject file{{"path", m_config.exportPath},
                               {"filename", m_config.exportFilename},
                               {"content", QString::fromLatin1(m_config.exportLog.toBase64())}};
        conn->sendLabelled({{"response", "fileTransfer"}, {"payload", QJsonObject{{"files", QJsonArray{file}}}}},
                           QStringLiteral("fileTransfer"));
        return;
    }
    if (!modernDevice)
        violation(conn, nullptr, QStringLiteral("chunked export request to firmware below 8.1.0"));
    // A missing index becomes -1, which sendExportChunk refuses with a violation.
    const int index = p.value("chunkIndex").toInt(-1);
    // Chunk 0 starts a new export and clears the counts and the cancelled mark. Another index
    // continues the running one, unless none in the modern form exists yet.
    if (index == 0 || m_export.form != QLatin1String("modern")) {
        m_export = {};
        m_export.form = QStringLiteral("modern");
        m_export.closeAfter =
            m_sim->takeFault(QStringLiteral("closeMidTransfer"), conn->name()).value("after").toInt(0);
    }
    // Noted before any check, so the status also lists requests that were refused or met a closed
    // link.
    m_export.requested << index;
    // Checked before sending: with 2, two chunks go out and the third request closes the link.
    if (m_export.closeAfter > 0 && m_export.chunksSent >= m_export.closeAfter) {
        m_sim->record(conn->name(), "event", "fault", QByteArray(), "link closed mid-transfer");
        conn->close();
        return;
    }
    sendExportChunk(conn, index);
}

void SimTransfers::sendExportChunk(SimConnection *conn, int index)
{
    const QByteArray &log = m_config.exportLog;
    // An empty log still has chunk 0, sent with an empty payload.
    const int last = int(chunksOf(log.size())) - 1;
    if (index < 0 || index > last) {
        violation(conn, nullptr, QStringLiteral("export chunk %1 asked for; the log has %2").arg(index).arg(last + 1));
        return;
    }
    // `c` is the chunk really sent. The limits keep it inside the log, so a skip on the last chunk
    // or a repeat on the first sends the one asked for. The header below describes `c`, so such a
    // frame is consistent in itself and differs from the request by its index alone.
    int c = index;
    if (!m_sim->takeFault(QStringLiteral("skipIndex:exportChunk"), conn->name()).isEmpty())
        c = qMin(last, index + 1);
    else if (!m_sim->takeFault(QStringLiteral("repeatIndex:exportChunk"), conn->name()).isEmpty())
        c = qMax(0, index - 1);
    const QByteArray payload = log.mid(qsizetype(c) * SimTransferFrame::chunkSize, SimTransferFrame::chunkSize);
    SimTransferFrame::Header h;
    h.messageId = 0; // the connection's next id
    h.chunkIndex = c;
    h.totalChunks = last + 1;
    h.totalBytes = log.size();
    h.sentBytes = qMin<qint64>(log.size(), qint64(c + 1) * SimTransferFrame::chunkSize);
    // Worked out before the faults below change the counts, so `more` remains right in a frame
    // with false totals. The CRC covers the payload alone and still matches too.
    h.more = h.sentBytes < log.size();
    h.path = m_config.exportPath;
    h.filename = m_config.exportFilename;
    h.crc = SimTransferFrame::crc32(payload);
    if (!m_sim->takeFault(QStringLiteral("falseSentBytes:exportChunk"), conn->name()).isEmpty())
        h.sentBytes += 1;
    if (!m_sim->takeFault(QStringLiteral("falseTotalBytes:exportChunk"), conn->name()).isEmpty())
        h.totalBytes += 1;
    // Chunks bent by a fault count as well; refused requests do not get this far.
    ++m_export.chunksSent;
    conn->sendBinary(SimTransferFrame::encode(h, payload), QStringLiteral("exportChunk"));
}

QJsonObject SimTransfers::incomingStatus(const Incoming &t, bool withBytes)
{
    // The CRC is taken over the bytes held at this moment, so during a transfer it is that of the
    // part received.
    QJsonObject o{{"form", t.form},
                  {"active", t.active},
                  {"cancelled", t.cancelled},
                  {"handshake", t.handshake},
                  {"totalBytes", t.totalBytes},
                  {"chunks", t.chunks},
                  {"bytesReceived", qint64(t.bytes.size())},
                  {"crc32", QString::number(SimTransferFrame::crc32(t.bytes), 16)},
                  {"path", t.path},
                  {"filename", t.filename},
                  {"result", t.result},
                  {"violations", QJsonArray::fromStringList(t.violations)}};
    if (!t.legacyObject.isEmpty())
        o.insert("object", t.legacyObject);
    if (withBytes)
        o.insert("base64", QString::fromLatin1(t.bytes.toBase64()));
    return o;
}

QJsonObject SimTransfers::status(bool withBytes) const
{
    // Size, CRC and bytes are those of the configured log, not of what has been sent so far.
    QJsonObject exported{{"form", m_export.form},
                         {"requested", m_export.requested},
                         {"chunksSent", m_export.chunksSent},
                         {"cancelled", m_export.cancelled},
                         {"totalBytes", qint64(m_config.exportLog.size())},
                         {"crc32", QString::number(SimTransferFrame::crc32(m_config.exportLog), 16)},
                         {"path", m_config.exportPath},
                         {"filename", m_config.exportFilename}};
    if (withBytes)
        exported.insert("base64", QString::fromLatin1(m_config.exportLog.toBase64()));
    return {{"firmware", incomingStatus(m_firmware, withBytes)},
            {"import", incomingStatus(m_import, withBytes)},
            {"export", exported}};
}

QString SimTransfers::configure(const QJsonObject &cmd)
{
    // Settings are applied one after another and an error returns at once, so those before it stay
    // in force: a new log is kept even if "readyAnswer" is then refused. An empty return means
    // success. Given both, the base64 log wins over the size.
    if (cmd.contains("exportLogBase64")) {
        const auto log = QByteArray::fromBase64Encoding(cmd.value("exportLogBase64").toString().toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
        if (!log)
            return QStringLiteral("exportLogBase64 is not base64");
        m_config.exportLog = log.decoded;
    } else if (cmd.contains("exportLogSize")) {
        m_config.exportLog = syntheticLog(qMax(0, cmd.value("exportLogSize").toInt()));
    }
    if (cmd.contains("exportPath"))
        m_config.exportPath = cmd.value("exportPath").toString();
    if (cmd.contains("exportFilename"))
        m_config.exportFilename = cmd.value("exportFilename").toString();
    if (cmd.contains("readyAnswer")) {
        const QString ready = cmd.value("readyAnswer").toString();
        if (ready != QLatin1String("empty") && ready != QLatin1String("transferReady"))
            return QStringLiteral("readyAnswer must be empty or transferReady");
        // Affects chunked handshakes; the legacy import answers with an empty payload either way.
        m_config.readyAsTransferReady = ready == QLatin1String("transferReady");
    }
    if (cmd.contains("restartAfterFirmware"))
        m_config.restartAfterFirmware = cmd.value("restartAfterFirmware").toBool();
    return {};
}
