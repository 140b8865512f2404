// The priority transfers against a scripted link: what goes to the device, in which order, and
// how each transfer ends (signals, the hand-back to the synchronisation).
#include "Checksums.h"
#include "FileMode.h"
#include "MainController.h"
#include "ProjectEnums.h"
#include "TestDataHome.h"
#include "Timing.h"
#include "TransferFrame.h"
#include "device/PriorityTransfers.h"
#include "device/SupportArchive.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QString Pass = QStringLiteral("1234ABCDEFabcdefghij");

// Test data in which a misplaced chunk shows. Without the i / 251 term the bytes would repeat
// every 256, and as 8192 is a multiple of 256 all full chunks would be equal. With it, byte 0 is 0
// and byte 8192 is 32 (8192 * 7 ends in a zero byte, 8192 / 251 is 32).
QByteArray pattern(int size)
{
    QByteArray b(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        b[i] = char((i * 7 + i / 251) & 0xff);
    return b;
}

// Wraps a payload in the device's answer envelope. It takes any JSON value, not just an object, so
// that wrongShapes can send lists and text.
QJsonObject fileTransfer(const QJsonValue &payload)
{
    return QJsonObject{{"response", "fileTransfer"}, {"payload", payload}};
}

// The index names the chunk the device wants next, not the one it has just received: after chunk 0
// it is 1. A negative percent leaves the field out, which is the default.
QJsonObject ack(int next, bool eof, int percent = -1)
{
    QJsonObject p{{"transferChunkAck", true}, {"transferChunkIndex", next}, {"eof", eof}};
    if (percent >= 0)
        p.insert("transferProgressPercent", percent);
    return p;
}

struct Frame
{
    TransferFrameHeader header;
    QByteArray payload;
};

// An undecodable frame only warns here; the caller's comparisons of header and payload have to
// fail on it.
Frame decode(const QByteArray &bytes)
{
    Frame f;
    if (!TransferFrame::decodeTransferFrame(bytes, &f.header, &f.payload))
        qWarning() << "undecodable frame";
    return f;
}

// The export chunk k (0-based) of `log` as the link hands a decoded device frame over.
QJsonObject exportChunk(const QByteArray &log, int k, const QString &path = "logs/", const QString &name = "a.log")
{
    TransferFrameHeader h;
    h.messageId = 40 + k;
    h.chunkIndex = k;
    // Rounds up: for 20000 bytes (20000 + 8191) / 8192 gives 3 chunks.
    h.totalChunks = int((log.size() + 8191) / 8192);
    h.totalBytes = log.size();
    const QByteArray chunk = log.mid(k * 8192, 8192);
    // Counts the bytes up to and including this chunk. For 20000 bytes and k = 2, mid() returns
    // the remaining 3616, the sum is 20000, and more becomes false.
    h.sentBytes = qint64(k) * 8192 + chunk.size();
    h.path = path;
    h.filename = name;
    h.more = h.sentBytes < log.size();
    // Only the payload is returned, so that a test can damage single fields before fileTransfer()
    // wraps it again.
    return TransferFrame::transferFrameToJson(h, chunk).value("payload").toObject();
}

// A scripted link and the transfers on it.
struct Rig
{
    // The hooks read these switches at each call, so a test can change the link in the middle of a
    // transfer. They capture this, so a Rig has to stay where it was built.
    bool connected = true;
    bool modern = true;
    bool sendOk = true;
    bool binaryOk = true;
    QList<QJsonObject> requests;
    QList<QByteArray> frames;
    QList<bool> sockets;
    int resets = 0;
    int releases = 0;
    int stops = 0;
    // The settings a flag reset starts from: updateFirmware is expected back as false and
    // screen_timeout unchanged.
    QJsonObject record{{"serialNumber", "ZV1-0001"},
                       {"settings", QJsonObject{{"screen_timeout", 2}, {"updateFirmware", true}}}};
    // Declared after the data its hooks use and before the spies that watch it. Members are
    // destroyed in reverse, so the spies go first, then the transfers, then the data.
    std::unique_ptr<PriorityTransfers> t;
    std::unique_ptr<QSignalSpy> progress, busy, exported, imported, cancelled, settings, started, finished;
    std::unique_ptr<QSignalSpy> failed, transferProgress, installed, overdue;

    Rig()
    {
        PriorityTransfers::Hooks h;
        h.connected = [this] {
            return connected;
        };
        h.modernDevice = [this] {
            return modern;
        };
        // A refused request is not recorded; requests therefore holds what the link took, and its
        // size can be used to show that nothing more was sent. Frames work the same way.
        h.sendRequest = [this](const QJsonObject &r) {
            if (sendOk)
                requests << r;
            return sendOk;
        };
        h.sendBinary = [this](const QByteArray &b) {
            if (binaryOk)
                frames << b;
            return binaryOk;
        };
        h.setFileTransferSocket = [this](bool ui) {
            sockets << ui;
        };
        h.resetDatabaseConnection = [this] {
            ++resets;
        };
        h.deviceRecord = [this] {
            return record;
        };
        h.releaseFirmwareJob = [this] {
            ++releases;
        };
        h.stopFirmwareJob = [this] {
            ++stops;
        };
        h.passphrase = [] {
            return Pass;
        };
        t = std::make_unique<PriorityTransfers>(std::move(h));
        progress = std::make_unique<QSignalSpy>(t.get(), &PriorityTransfers::technicalSupportProgressChanged);
        busy = std::make_unique<QSignalSpy>(t.get(), &PriorityTransfers::technicalSupportBusyChanged);
        exported = std::make_unique<QSignalSpy>(t.get(), &PriorityTransfers::exportFileFinished);
        imported = std::make_unique<QSignalSpy>(t.get(), &PriorityTransfers::importFileFinished);
        cancelled = std::make_unique<QSignalSpy>(t.get(), &PriorityTransfers::firmwareUpdateCancel);
        settings = std::make_unique<QSignalSpy>(t.get(), &PriorityTransfers::newSettingsShadow);
        started = std::make_unique<QSignalSpy>(t.get(), &PriorityTransfers::priorityTransferStarted);
        finished = std::make_unique<QSignalSpy>(t.get(), &PriorityTransfers::priorityTransferFinished);
        failed = std::make_unique<QSignalSpy>(t.get(), &PriorityTransfers::firmwareUpdateFailed);
        transferProgress = std::make_unique<QSignalSpy>(t.get(), &PriorityTransfers::firmwareTransferProgress);
        installed = std::make_unique<QSignalSpy>(t.get(), &PriorityTransfers::firmwareInstalled);
        overdue = std::make_unique<QSignalSpy>(t.get(), &PriorityTransfers::firmwareRestartOverdue);
    }

    // Hands an answer over as the link would. A response without a payload key passes on an
    // undefined value, which one row of wrongShapes relies on.
    void deliver(const QJsonObject &response)
    {
        t->handleResponse(response.value("response").toString(), response.value("payload"));
    }
    // An empty object is the answer that makes a waiting import or firmware transfer begin to
    // send.
    void ready() { deliver(fileTransfer(QJsonObject())); }
    // Tells the transfers that the link has written out its pending data. The next chunk or
    // request normally waits for this; firmwarePacingAndAckRules shows the fallback when it does
    // not come.
    void flush() { t->onDbOutboundInfoAckFlushed(); }

    // One entry per emission, in order and with repeats, so tests can compare the whole course of
    // the progress and not just its end.
    QList<int> progressValues() const
    {
        QList<int> v;
        for (const QList<QVariant> &a : *progress)
            v << a.first().toInt();
        return v;
    }
    QList<bool> exportResults() const
    {
        QList<bool> v;
        for (const QList<QVariant> &a : *exported)
            v << a.first().toBool();
        return v;
    }
    QList<bool> importResults() const
    {
        QList<bool> v;
        for (const QList<QVariant> &a : *imported)
            v << a.first().toBool();
        return v;
    }
    // The modern import or firmware road: ready answer, then each frame acknowledged.
    QList<Frame> sendAll(int chunks)
    {
        // The ready answer must come first, as no frame is sent before it. With chunks = 3 the
        // acknowledgements then name 1, 2 and 3, the last with eof. That eof follows the argument
        // and not the package size: sendAll(1) on a package of four chunks says eof after the
        // first.
        ready();
        QList<Frame> out;
        for (int i = 0; i < chunks; ++i) {
            // Waits for exactly one new frame per acknowledgement. If it does not come, or more
            // than one does, the frames so far are returned and the caller sees a list that is too
            // short.
            if (!QTest::qWaitFor([&] { return frames.size() == i + 1; }, 2000))
                return out;
            out << decode(frames.last());
            deliver(fileTransfer(ack(i + 1, i + 1 == chunks)));
            flush();
        }
        return out;
    }
};

// Writes a scrambled archive for an import to read. The default passphrase is the one the Rig's
// hook returns; any other gives a file the transfers cannot open.
QString writeArchive(const QTemporaryDir &dir, const QString &name, const QJsonObject &object,
                     const QString &pass = Pass)
{
    const QString path = dir.filePath(name);
    SupportArchive::writeScrambledJsonFile(object, pass, path, false);
    return path;
}

// An archive with a single file entry, its content in base64. Path and name are free, so that
// importRefused can try hostile ones; empty bytes give an entry with empty content.
QJsonObject configArchive(const QByteArray &bytes, const QString &path = "cfg/", const QString &name = "zv.json")
{
    return QJsonObject{
        {"files", QJsonArray{QJsonObject{{"path", path}, {"filename", name}, {"content", QString(bytes.toBase64())}}}}};
}

// Returns an empty array when the file cannot be opened.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Apart from the controller test at the end, the tests build their own Rig, start a transfer, play
// the device with deliver() and flush(), and then look at the recorded requests, frames and
// signals. No state passes from one Rig to the next, but the folder is shared, so archive names
// matter where a test checks that a file does not exist.
class TstPriorityTransfers : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    // The waits in this class are sized for this scale: a timeout of several seconds has to run
    // out within tens of milliseconds. It is a static setting, so cleanupTestCase puts it back.
    void initTestCase() { Timing::setScale(0.01); }
    void cleanupTestCase() { Timing::setScale(1.0); }

    void firmwareChunks_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QList<int>>("lengths");
        // 20000 is 8192 + 8192 + 3616. The next rows sit on the borders: one byte over a chunk
        // must give a last frame of 1 byte, and an exact multiple must not give an empty extra
        // frame.
        QTest::newRow("20000") << 20000 << QList<int>{8192, 8192, 3616};
        QTest::newRow("8193") << 8193 << QList<int>{8192, 1};
        QTest::newRow("2 x 8192") << 16384 << QList<int>{8192, 8192};
        QTest::newRow("small") << 10 << QList<int>{10};
    }

    void firmwareChunks()
    {
        QFETCH(int, size);
        QFETCH(QList<int>, lengths);
        Rig r;
        const QByteArray pkg = pattern(size);
        r.t->requestNewFirmware(pkg);
        QVERIFY(r.t->isPriorityTransferActive());
        QCOMPARE(r.started->count() >= 1, true);
        QCOMPARE(r.requests.size(), 1);
        // The announcement is compared as a whole, so an added or missing field fails. The CRC is
        // hex text without leading zeros, taken over the whole package before it is cut up.
        QCOMPARE(r.requests.first(),
                 (QJsonObject{{"request", "firmware"},
                              {"payload", QJsonObject{{"transferEncoding", "bin_v1"},
                                                      {"chunking", true},
                                                      {"packageCrc32", QString::number(crc32(pkg), 16)},
                                                      {"totalBytes", size}}}}));
        QCOMPARE(r.releases, 1);
        // One switch of the socket, with true for the chunked road; legacyFirmware expects false.
        QCOMPARE(r.sockets, QList<bool>{true});

        const QList<Frame> frames = r.sendAll(lengths.size());
        QCOMPARE(frames.size(), lengths.size());
        QByteArray joined;
        qint64 sent = 0;
        for (int i = 0; i < frames.size(); ++i) {
            const TransferFrameHeader &h = frames[i].header;
            // Running total including this frame: 8192, 16384, 20000 in the first row. sentBytes
            // has to match it, and more may be false on the last frame only.
            sent += lengths[i];
            QCOMPARE(frames[i].payload.size(), lengths[i]);
            QCOMPARE(h.chunkIndex, i);
            QCOMPARE(h.totalChunks, lengths.size());
            QCOMPARE(h.totalBytes, qint64(size));
            QCOMPARE(h.sentBytes, sent);
            QCOMPARE(h.more, i + 1 < frames.size());
            QCOMPARE(h.messageId, qint64(-1));
            QCOMPARE(h.path, QStringLiteral("../"));
            QCOMPARE(h.filename, QStringLiteral("ZV_One_update.tar"));
            joined += frames[i].payload;
        }
        QCOMPARE(joined, pkg);
        QTest::qWait(20); // no frame after eof
        QCOMPARE(r.frames.size(), lengths.size());
        // The last acknowledgement does not end the update; it stays in the sending state until
        // the device reports its result.
        QVERIFY(r.t->firmwareSending());

        // Each part the link took, of the total.
        QCOMPARE(r.transferProgress->count(), lengths.size());
        for (int i = 0; i < lengths.size(); ++i)
            QCOMPARE(r.transferProgress->at(i), (QList<QVariant>{i + 1, int(lengths.size())}));

        // Taken before the result, so the checks below count only what the result sets off.
        const int finishedBefore = r.finished->count();
        r.deliver(QJsonObject{{"response", "firmwareUpdateResult"}, {"payload", "OK"}});
        QVERIFY(!r.t->isPriorityTransferActive());
        QCOMPARE(r.installed->count(), 1);
        QTest::qWait(20);
        // The device restarts: nothing resumes from here, nothing is cancelled.
        QCOMPARE(r.finished->count(), finishedBefore);
        QCOMPARE(r.cancelled->count(), 0);
        QCOMPARE(r.failed->count(), 0);
        QCOMPARE(r.settings->count(), 0);
        // It keeps the link past the restart's time-out: said once, and the window is given back.
        QTRY_COMPARE_WITH_TIMEOUT(r.overdue->count(), 1, 3000);
        // The hand-back that was held after "OK" comes together with the overdue signal, and once.
        QCOMPARE(r.finished->count(), finishedBefore + 1);
        QTest::qWait(30);
        QCOMPARE(r.overdue->count(), 1);
    }

    // The restart awaited after "OK" is the link going: then, and after a user disconnect or a
    // new update, nothing is overdue.
    void restartAfterUpdate_data()
    {
        QTest::addColumn<QString>("then");
        QTest::newRow("link lost") << "lost";
        QTest::newRow("user disconnect") << "disconnect";
        QTest::newRow("new update") << "update";
    }
    void restartAfterUpdate()
    {
        QFETCH(QString, then);
        Rig r;
        r.t->requestNewFirmware(pattern(100));
        r.sendAll(1);
        r.deliver(QJsonObject{{"response", "firmwareUpdateResult"}, {"payload", "OK"}});
        QCOMPARE(r.installed->count(), 1);
        if (then == "lost") {
            // The link has to read as down while the loss is handled; it comes back before the
            // timeout would have run out, so only a voided timer keeps overdue at 0.
            r.connected = false;
            r.t->dropForLostConnection();
            r.connected = true; // back, on the new firmware
        } else if (then == "disconnect") {
            r.t->prepareUserDisconnect();
        } else {
            r.t->beginFirmwareUpdateSession();
        }
        // The restart timeout at the test scale, plus 300 ms of margin. A shorter wait would pass
        // even with the timer still armed.
        QTest::qWait(PriorityTransfers::FirmwareRestartTimeoutMs / 100 + 300);
        QCOMPARE(r.overdue->count(), 0);
    }

    // The link lost while the update is open, downloading or half sent, ends it as interrupted and
    // stops the download; after "OK" it is the restart awaited, and without an update nothing.
    void lostLinkInterruptsAnOpenUpdate_data()
    {
        QTest::addColumn<QString>("stage");
        // Serves as the expected number of interrupted signals and also of download stops, since
        // both must happen together or not at all.
        QTest::addColumn<int>("interrupted");
        QTest::newRow("downloading") << "download" << 1;
        QTest::newRow("half sent") << "sending" << 1;
        QTest::newRow("installed") << "installed" << 0;
        QTest::newRow("no update") << "none" << 0;
    }
    void lostLinkInterruptsAnOpenUpdate()
    {
        QFETCH(QString, stage);
        QFETCH(int, interrupted);
        Rig r;
        // The Rig has no spy for this signal, so it must be set up before the link is lost.
        QSignalSpy said(r.t.get(), &PriorityTransfers::firmwareUpdateInterrupted);
        if (stage == "download") {
            r.t->beginFirmwareUpdateSession();
        } else if (stage != "none") {
            r.t->requestNewFirmware(pattern(30000));
            // 30000 bytes make four chunks (three of 8192 and one of 5424), so the installed stage
            // needs four acknowledgements before its "OK".
            r.sendAll(stage == "installed" ? 4 : 1);
            if (stage == "installed")
                r.deliver(QJsonObject{{"response", "firmwareUpdateResult"}, {"payload", "OK"}});
        }
        // Starting an update may already have called the stop hook; only calls after the loss
        // count.
        const int stopsBefore = r.stops;
        r.connected = false;
        r.t->dropForLostConnection();
        QCOMPARE(said.count(), interrupted);
        QCOMPARE(r.stops - stopsBefore, interrupted);
        QVERIFY(!r.t->firmwareOpen());
        QVERIFY(!r.t->firmwareSending());
    }

    void firmwarePacingAndAckRules()
    {
        Rig r;
        // Four chunks, so the valid indexes are 0 to 3. The steps below depend on each other: each
        // frame count includes the frames of the steps before.
        r.t->requestNewFirmware(pattern(30000));
        r.ready();
        QTRY_COMPARE(r.frames.size(), 1);
        // Without a flush the fallback sends; a flush afterwards sends nothing more.
        r.deliver(fileTransfer(ack(1, false)));
        QTRY_COMPARE(r.frames.size(), 2);
        // The fallback has already sent chunk 1 for this acknowledgement. A late flush must not
        // send it, or the next one, a second time.
        r.flush();
        QTest::qWait(20);
        QCOMPARE(r.frames.size(), 2);
        // An acknowledgement without an index starts over at chunk 0.
        r.deliver(fileTransfer(QJsonObject{{"transferChunkAck", true}, {"eof", false}}));
        r.flush();
        QTRY_COMPARE(r.frames.size(), 3);
        QCOMPARE(decode(r.frames.last()).header.chunkIndex, 0);
        // An index beyond the last chunk sends nothing; the result decides.
        r.deliver(fileTransfer(ack(9, false)));
        r.flush();
        QTest::qWait(20);
        QCOMPARE(r.frames.size(), 3);
        // A second ready answer resends the current chunk.
        r.deliver(fileTransfer(QJsonObject{{"transferReady", true}}));
        QTest::qWait(20);
        QCOMPARE(r.frames.size(), 3);
        // The ready answer above sent nothing because the position was still 9, beyond the last
        // chunk. Index 2 brings it back into range, and from here a ready answer does resend:
        // frame 5 carries chunk 2 again, without moving on.
        r.deliver(fileTransfer(ack(2, false)));
        r.flush();
        QTRY_COMPARE(r.frames.size(), 4);
        r.deliver(fileTransfer(QJsonObject{{"transferReady", true}}));
        QTRY_COMPARE(r.frames.size(), 5);
        QCOMPARE(decode(r.frames.last()).header.chunkIndex, 2);
    }

    void legacyFirmware()
    {
        Rig r;
        r.modern = false;
        const QByteArray pkg("123456789");
        r.t->requestNewFirmware(pkg);
        QCOMPARE(r.requests.size(), 1);
        // An older device gets the whole package as base64 in one request, with no frames. The
        // checksum is decimal text over the raw bytes and not over the base64: 36974 is 0x906E,
        // the known CRC-16/X-25 check value of "123456789".
        QCOMPARE(r.requests.first(),
                 (QJsonObject{
                     {"request", "firmware"}, {"payload", QString(pkg.toBase64())}, {"package_checksum", "36974"}}));
        QCOMPARE(r.sockets, QList<bool>{false});
        QVERIFY(r.frames.isEmpty());
        QCOMPARE(r.releases, 1);
        r.deliver(QJsonObject{{"response", "firmwareUpdateResult"}, {"payload", "OK"}});
        QVERIFY(!r.t->isPriorityTransferActive());
    }

    // Every failure ends the update: the dialog hears of it, the synchronisation gets its turn
    // back, and nothing more goes to the device.
    void firmwareFailures_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("settingsReset");
        // The failure said after the cancel: refused by the device (with its text), or not.
        QTest::addColumn<QList<QVariant>>("failure");
        // First whether the device itself refused, then its text. Timeouts and a refusing link
        // carry false and no text.
        const QList<QVariant> notSent{false, QString()};
        for (const char *f : {"no ready answer", "no acknowledgement", "no result"})
            QTest::newRow(f) << QString(f) << true << notSent;
        QTest::newRow("binary refused") << "binary refused" << false << notSent;
        // The device's text is tidied before it is shown: " checksum\nmismatch " loses its outer
        // spaces and the line break becomes a space.
        QTest::newRow("rejected") << "rejected" << true << QList<QVariant>{true, QString("checksum mismatch")};
        // Only the exact text "OK" means success. Lower case is a refusal with "ok" as its reason,
        // and a boolean is a refusal without a reason.
        QTest::newRow("lower-case ok") << "ok" << true << QList<QVariant>{true, QString("ok")};
        QTest::newRow("boolean true") << "true" << true << QList<QVariant>{true, QString()};
        // 300 characters go in; 200 and an ellipsis come out.
        QTest::newRow("long text") << "long" << true << QList<QVariant>{true, QString(200, 'E') + QChar(0x2026)};
        // The angle brackets come out as the look-alike quotation marks U+2039 and U+203A, so a
        // dialog that renders rich text finds no tag in the device's words.
        QTest::newRow("markup") << "markup" << true
                                << QList<QVariant>{true, QString::fromUtf16(u"\u2039img src=x\u203A refused")};
        // Nothing was ever sent, so the update is cancelled without a failure signal; an empty
        // list stands for that.
        QTest::newRow("empty package") << "empty" << false << QList<QVariant>{};
    }

    void firmwareFailures()
    {
        QFETCH(QString, fault);
        QFETCH(bool, settingsReset);
        QFETCH(QList<QVariant>, failure);
        Rig r;
        // Set before the update starts, so that the very first frame is the one refused.
        r.binaryOk = fault != "binary refused";
        r.t->requestNewFirmware(fault == "empty" ? QByteArray() : pattern(20000));
        if (fault == "empty")
            QVERIFY(r.requests.isEmpty());
        if (fault != "no ready answer" && fault != "empty") {
            r.ready();
            if (fault != "binary refused")
                QTRY_COMPARE(r.frames.size(), 1);
            if (fault == "no result" || settingsReset) {
                r.deliver(fileTransfer(ack(1, true)));
                if (fault == "rejected")
                    r.deliver(QJsonObject{{"response", "firmwareUpdateResult"}, {"payload", " checksum\nmismatch "}});
                else if (fault == "ok")
                    r.deliver(QJsonObject{{"response", "firmwareUpdateResult"}, {"payload", "ok"}});
                else if (fault == "true")
                    r.deliver(QJsonObject{{"response", "firmwareUpdateResult"}, {"payload", true}});
                else if (fault == "markup")
                    r.deliver(QJsonObject{{"response", "firmwareUpdateResult"}, {"payload", "<img src=x> refused"}});
                else if (fault == "long")
                    r.deliver(QJsonObject{{"response", "firmwareUpdateResult"}, {"payload", QString(300, 'E')}});
            }
        }
        // Requests and frames together: whatever way the update ends, this sum must not grow
        // afterwards.
        const int sent = r.requests.size() + r.frames.size();
        QTRY_COMPARE_WITH_TIMEOUT(r.cancelled->count(), 1, 3000);
        QVERIFY(!r.t->isPriorityTransferActive());
        QTRY_VERIFY(r.finished->count() >= 1);
        QCOMPARE(r.settings->count(), settingsReset ? 1 : 0);
        // The reset sends the settings object alone, without the serial number, and with the other
        // settings kept.
        if (settingsReset)
            QCOMPARE(r.settings->first().first().toJsonObject(),
                     (QJsonObject{{"screen_timeout", 2}, {"updateFirmware", false}}));
        // Gives late timers the chance to fire. A second cancel or another frame would show in the
        // counts below.
        QTest::qWait(30);
        QCOMPARE(r.requests.size() + r.frames.size(), sent);
        QCOMPARE(r.cancelled->count(), 1);
        QCOMPARE(r.failed->count(), failure.isEmpty() ? 0 : 1);
        if (!failure.isEmpty())
            QCOMPARE(r.failed->first(), failure);
        QCOMPARE(r.installed->count(), 0);
    }

    // A timed-out update whose flag reset finds the link down sends it with the next state
    // report of the same device, once; another device's flag is left alone.
    void firmwareFlagResetWaitsForLink_data()
    {
        QTest::addColumn<QString>("nextSerial");
        QTest::addColumn<int>("resets");
        QTest::newRow("same device") << "ZV1-0001" << 1;
        QTest::newRow("other device") << "ZV1-0002" << 0;
    }

    void firmwareFlagResetWaitsForLink()
    {
        QFETCH(QString, nextSerial);
        QFETCH(int, resets);
        Rig r;
        r.t->requestNewFirmware(pattern(20000));
        r.connected = false; // the ready answer never comes, and the link is gone when that is clear
        // The cancel is reported at once although the flag reset cannot be sent; the reset stays
        // pending.
        QTRY_COMPARE_WITH_TIMEOUT(r.cancelled->count(), 1, 3000);
        QCOMPARE(r.settings->count(), 0);
        r.t->onDeviceStateReport(); // still down
        QCOMPARE(r.settings->count(), 0);
        r.connected = true;
        // An empty serial matches no device. The pending reset must neither be sent nor be dropped
        // on such a report.
        r.record.insert("serialNumber", ""); // reconnected, state not yet reported
        r.t->onDeviceStateReport();
        QCOMPARE(r.settings->count(), 0);
        r.record.insert("serialNumber", nextSerial);
        // Two reports in a row, but at most one reset: sending it has to clear the pending state.
        r.t->onDeviceStateReport();
        r.t->onDeviceStateReport();
        QCOMPARE(r.settings->count(), resets);
        if (resets)
            QCOMPARE(r.settings->first().first().toJsonObject(),
                     (QJsonObject{{"screen_timeout", 2}, {"updateFirmware", false}}));
        // The first device reports once more. In the first row it already had its reset; in the
        // second, meeting another serial has dropped the pending reset for good, so it gets none
        // either.
        r.record.insert("serialNumber", "ZV1-0001");
        r.t->onDeviceStateReport();
        QCOMPARE(r.settings->count(), resets);
    }

    void firmwareCancelAndDownloadFailure()
    {
        Rig r;
        // The session opens before a package exists, while it is still being downloaded. It
        // already counts as an active transfer and so keeps the others out.
        r.t->beginFirmwareUpdateSession();
        QVERIFY(r.t->isPriorityTransferActive());
        r.t->cancelFirmwareUpdate();
        QVERIFY(!r.t->isPriorityTransferActive());
        QCOMPARE(r.stops, 1);
        // A user's cancel hands back at once, while the failed download below does so only after a
        // delay; hence the plain comparison here and the retrying one there.
        QCOMPARE(r.finished->count(), 1);
        QVERIFY(r.requests.isEmpty());

        r.t->beginFirmwareUpdateSession();
        r.t->onFirmwareDownloadFailed();
        QVERIFY(!r.t->isPriorityTransferActive());
        QTRY_COMPARE(r.finished->count(), 2); // through the resume guard

        // Not connected when the package arrives: the update ends without a request.
        r.connected = false;
        r.t->beginFirmwareUpdateSession();
        r.t->requestNewFirmware(pattern(100));
        QVERIFY(!r.t->isPriorityTransferActive());
        QVERIFY(r.requests.isEmpty());
    }

    void importModern_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QList<int>>("sendProgress");
        QTest::addColumn<QString>("devicePath");
        // Percentages are cut, not rounded: 8192 of 20000 is 40.96 and shows as 40, 16384 is 81.92
        // and shows as 81.
        QTest::newRow("20000") << 20000 << QList<int>{40, 81, 100} << "config/";
        // An absolute folder is accepted here, so the refusals in importRefused must come from
        // something narrower than a leading slash.
        QTest::newRow("100, absolute folder") << 100 << QList<int>{100} << "/var/log/zenvara/";
    }

    void importModern()
    {
        QFETCH(int, size);
        QFETCH(QList<int>, sendProgress);
        QFETCH(QString, devicePath);
        Rig r;
        const QByteArray bytes = pattern(size);
        const QString file = writeArchive(dir, "import.enc", configArchive(bytes, devicePath, "zv one.json"));
        // The path may come as a file URL with spaces around it; supportFile must hold the plain
        // path. The space in the entry's name has to survive as far as the frame header.
        r.t->requestConfigurationImport(" file://" + file + " ");
        QCOMPARE(r.t->supportFile(), file);
        QCOMPARE(r.requests.size(), 1);
        QCOMPARE(r.requests.first(),
                 (QJsonObject{{"request", "fileImport"},
                              {"payload", QJsonObject{{"transferEncoding", "bin_v1"}, {"chunking", true}}}}));
        QVERIFY(r.t->isPriorityTransferActive());
        QCOMPARE(r.busy->first().first().toBool(), true);

        const QList<Frame> frames = r.sendAll(sendProgress.size());
        QCOMPARE(frames.size(), sendProgress.size());
        QByteArray joined;
        for (const Frame &f : frames) {
            QCOMPARE(f.header.path, devicePath);
            QCOMPARE(f.header.filename, QStringLiteral("zv one.json"));
            QCOMPARE(f.header.totalBytes, qint64(size));
            joined += f.payload;
        }
        QCOMPARE(joined, bytes);
        // The device's acknowledgements carry no percentage here: each frame's own value, then 100 at eof.
        QList<int> shown = r.progressValues();
        // Zeros are resets of the display and not part of the course. What remains for the first
        // row is 40, 81, 100 from the frames and one more 100 from the eof.
        shown.removeAll(0);
        QCOMPARE(shown, sendProgress + QList<int>{100});
        QVERIFY(r.t->isPriorityTransferActive()); // until the device's result
        // Only the device's result decides the import; eof says no more than that the bytes
        // arrived.
        r.deliver(QJsonObject{{"response", "fileResult"}, {"payload", "OK"}});
        QCOMPARE(r.importResults(), QList<bool>{true});
        QVERIFY(!r.t->isPriorityTransferActive());
        QCOMPARE(r.busy->last().first().toBool(), false);
    }

    // An archive that cannot be used, or that would steer where the device writes, never
    // reaches the device: it is read before the first request and refused there.
    void importRefused_data()
    {
        QTest::addColumn<QJsonObject>("archive");
        QTest::addColumn<QString>("pass");
        const QByteArray b("x=1");
        QTest::newRow("other passphrase") << configArchive(b) << "0000AAAAAAaaaaaaaaaa";
        QTest::newRow("no files") << QJsonObject{{"files", QJsonArray()}} << Pass;
        QTest::newRow("empty content") << configArchive(QByteArray()) << Pass;
        QTest::newRow("parent path") << configArchive(b, "cfg/../../etc") << Pass;
        // Begins inside /var/log but resolves to /etc, so looking at the start of the path is not
        // enough.
        QTest::newRow("absolute parent path") << configArchive(b, "/var/log/../../etc") << Pass;
        QTest::newRow("drive path") << configArchive(b, "C:/x") << Pass;
        QTest::newRow("backslash path") << configArchive(b, "cfg\\x") << Pass;
        QTest::newRow("dot-dot name") << configArchive(b, "cfg/", "..") << Pass;
        QTest::newRow("slash name") << configArchive(b, "cfg/", "a/b") << Pass;
        QTest::newRow("empty name") << configArchive(b, "cfg/", "") << Pass;
        // The folder is one that importModern may write to; here it is the file name that gets the
        // import refused. The next row does the same with the log archive.
        QTest::newRow("device log") << configArchive(b, "/var/log/zenvara", "device.log") << Pass;
        QTest::newRow("device log archive") << configArchive(b, "/var/log/zenvara", "deviceLogs.tar") << Pass;
    }

    void importRefused()
    {
        QFETCH(QJsonObject, archive);
        QFETCH(QString, pass);
        // Both kinds of device, because the check has to come before the choice between chunks and
        // a single request.
        for (bool modern : {true, false}) {
            Rig r;
            r.modern = modern;
            r.t->requestConfigurationImport(writeArchive(dir, "bad.enc", archive, pass));
            QCOMPARE(r.requests.size(), 0);
            // The answer is there as soon as the call returns, with no request sent; the later
            // ready answer must not add a second one.
            QCOMPARE(r.importResults(), QList<bool>{false});
            r.ready();
            QTest::qWait(10);
            QVERIFY(r.frames.isEmpty());
            QCOMPARE(r.requests.size(), 0);
            QCOMPARE(r.importResults(), QList<bool>{false});
            QVERIFY(!r.t->isPriorityTransferActive());
            QVERIFY(r.finished->count() >= 1);
        }
    }

    void importLegacy()
    {
        Rig r;
        // With an older device the import takes two steps: a bare request first, and the whole
        // archive once the device has answered.
        r.modern = false;
        const QJsonObject archive = configArchive("abc");
        // An empty answer nobody asked for sends nothing.
        r.ready();
        QVERIFY(r.requests.isEmpty());

        r.t->requestConfigurationImport(writeArchive(dir, "legacy.enc", archive));
        QCOMPARE(r.requests.size(), 1);
        QCOMPARE(r.requests.first(), (QJsonObject{{"request", "fileImport"}}));
        r.ready();
        QCOMPARE(r.requests.size(), 2);
        const QByteArray text = QJsonDocument(archive).toJson(QJsonDocument::Compact);
        // The checksum is taken over the compact JSON text of the archive and sent as decimal
        // text. QJsonObject keeps its keys sorted, so the text built here is the same as the one
        // sent.
        QCOMPARE(r.requests.last(), (QJsonObject{{"request", "fileTransfer"},
                                                 {"payload", archive},
                                                 {"package_checksum", QString::number(Checksums::crc16X25(text))}}));
        r.ready(); // a repeated answer does not send it again
        QCOMPARE(r.requests.size(), 2);
        // Every text but "OK" counts as a failure. The result also ends the waiting, which is why
        // the "OK" that follows goes unreported.
        r.deliver(QJsonObject{{"response", "fileResult"}, {"payload", "failed"}});
        QCOMPARE(r.importResults(), QList<bool>{false});
        // A result nobody waits for is not reported.
        r.deliver(QJsonObject{{"response", "fileResult"}, {"payload", "OK"}});
        QCOMPARE(r.imported->count(), 1);
    }

    void importTimeouts_data()
    {
        QTest::addColumn<int>("stage");
        QTest::newRow("no ready answer") << 0;
        QTest::newRow("no acknowledgement") << 1;
        QTest::newRow("no result") << 2;
    }

    void importTimeouts()
    {
        QFETCH(int, stage);
        Rig r;
        r.t->requestConfigurationImport(writeArchive(dir, "t.enc", configArchive(pattern(100))));
        // Each stage plays one step more before the device falls silent: 0 nothing, 1 the ready
        // answer up to the first frame, 2 also the eof. 100 bytes fit one chunk, so after the eof
        // only the result is missing.
        if (stage >= 1) {
            r.ready();
            QTRY_COMPARE(r.frames.size(), 1);
        }
        if (stage == 2)
            r.deliver(fileTransfer(ack(1, true)));
        QTRY_COMPARE_WITH_TIMEOUT(r.importResults(), QList<bool>{false}, 2000);
        QVERIFY(!r.t->isPriorityTransferActive());
        QVERIFY(r.finished->count() >= 1);
        // A timeout must also clear the busy display, or the user could not start again.
        QCOMPARE(r.busy->last().first().toBool(), false);
    }

    void exportModern()
    {
        Rig r;
        const QByteArray log = pattern(20000);
        const QString target = dir.filePath("export.enc");
        r.t->requestLogsExport("file://" + target);
        QVERIFY(r.t->exportRunning());
        // In an export the app asks and the device answers: one request per chunk, each with its
        // index. The flush after an answer releases the next request, and after the third chunk
        // there is none.
        for (int k = 0; k < 3; ++k) {
            QTRY_COMPARE(r.requests.size(), k + 1);
            QCOMPARE(
                r.requests.last(),
                (QJsonObject{
                    {"request", "fileExport"},
                    {"payload", QJsonObject{{"chunking", true}, {"chunkIndex", k}, {"transferEncoding", "bin_v1"}}}}));
            r.deliver(fileTransfer(exportChunk(log, k)));
            r.flush();
        }
        // No waiting here: the file is complete and the result reported by the time the last flush
        // returns.
        QCOMPARE(r.exportResults(), QList<bool>{true});
        QVERIFY(!r.t->exportRunning());
        QCOMPARE(r.progressValues().last(), 100);
        QCOMPARE(r.busy->last().first().toBool(), false);
        // The device's logs are the user's alone.
        QCOMPARE(fileMode(target), 0600);
        const QJsonObject back = SupportArchive::readScrambledJsonFile(target, Pass);
        const QJsonObject file = back.value("files").toArray().first().toObject();
        QCOMPARE(file.value("path").toString(), QStringLiteral("logs/"));
        QCOMPARE(file.value("filename").toString(), QStringLiteral("a.log"));
        // The content has to decode in one piece. 8192 is not a multiple of 3, so base64 made per
        // chunk and strung together would have padding in the middle; the bytes must be joined
        // first and encoded afterwards.
        QCOMPARE(QByteArray::fromBase64(file.value("content").toString().toLatin1()), log);
        QTRY_COMPARE(r.finished->count(), 1); // the resume guard
        QTest::qWait(20);
        QCOMPARE(r.requests.size(), 3);
    }

    // A chunk out of order or with byte counts that disagree fails the export, and the file
    // that was there stays as it was.
    void exportFaults_data()
    {
        QTest::addColumn<QString>("fault");
        for (const char *f : {"skipped chunk", "repeated chunk", "no index", "false sentBytes", "false totalBytes",
                              "no files", "no chunk"})
            QTest::newRow(f) << QString(f);
    }

    void exportFaults()
    {
        QFETCH(QString, fault);
        Rig r;
        const QByteArray log = pattern(20000);
        const QString target = dir.filePath("kept.enc");
        // An earlier archive stands at the target, so the test can tell an untouched file from one
        // that was emptied, replaced or half written.
        QVERIFY(SupportArchive::writeScrambledJsonFile(QJsonObject{{"old", true}}, Pass, target, false));
        const QByteArray before = fileBytes(target);
        r.t->requestLogsExport(target);
        // A good first chunk gets the export under way; the fault then meets a transfer that
        // already holds data.
        r.deliver(fileTransfer(exportChunk(log, 0)));
        r.flush();
        QTRY_COMPARE(r.requests.size(), 2);
        QJsonObject next = exportChunk(log, 1);
        if (fault == "skipped chunk")
            next = exportChunk(log, 2);
        else if (fault == "repeated chunk")
            next = exportChunk(log, 0);
        else if (fault == "no index")
            next.remove("transferChunkIndex");
        else if (fault == "false sentBytes")
            next["transferSentBytes"] = 16000;
        else if (fault == "false totalBytes") {
            // Cut to 16384 bytes, chunk 1 is the last one and says that nothing follows, while the
            // total claims 20000. Each field looks plausible; only adding up the received bytes
            // shows that 3616 are missing.
            next = exportChunk(log.left(16384), 1);
            next["transferTotalBytes"] = 20000;
        } else if (fault == "no files")
            next.remove("files");
        if (fault != "no chunk")
            r.deliver(fileTransfer(next));
        else // asked again three times, then given up
            QTRY_COMPARE_WITH_TIMEOUT(r.requests.size(), 5, 3000);
        QTRY_VERIFY_WITH_TIMEOUT(!r.t->exportRunning(), 3000);
        if (fault == "no chunk")
            for (int i = 1; i < 5; ++i)
                QCOMPARE(r.requests[i].value("payload").toObject().value("chunkIndex").toInt(), 1);
        QTest::qWait(20);
        QCOMPARE(r.exportResults(), QList<bool>{false});
        QCOMPARE(r.busy->last().first().toBool(), false);
        QTRY_COMPARE(r.finished->count(), 1);
        // Compared byte for byte: a failed export may not touch the old archive.
        QCOMPARE(fileBytes(target), before);
    }

    void exportLegacyAndUnwritable()
    {
        Rig r;
        r.modern = false;
        const QString target = dir.filePath("legacy-export.enc");
        const QJsonObject whole{{"files", QJsonArray{QJsonObject{{"path", "/var/log"}, {"content", "AAEC"}}}}};
        // Delivered before any export was asked for. The same answer is accepted below, so it is
        // the missing request that makes it ignored.
        r.deliver(fileTransfer(whole)); // not asked for: nothing written
        QVERIFY(!QFile::exists(target));
        r.t->requestLogsExport(target);
        // chunking false asks an older device for everything in one answer.
        QCOMPARE(r.requests.last(),
                 (QJsonObject{{"request", "fileExport"}, {"payload", QJsonObject{{"chunking", false}}}}));
        r.deliver(fileTransfer(whole));
        QCOMPARE(r.exportResults(), QList<bool>{true});
        // The archive is stored as the device sent it. The entry without a file name shows that it
        // is not rebuilt field by field.
        QCOMPARE(SupportArchive::readScrambledJsonFile(target, Pass), whole);
        // The older road hands back at once, without the delay that the chunked export has.
        QCOMPARE(r.finished->count(), 1);

        // A modern export into a folder that does not exist: progress 100, busy false, no finish.
        Rig m;
        m.t->requestLogsExport(dir.filePath("no/such/dir/x.enc"));
        // Four bytes make a single, final chunk, so this one answer leads straight to the write
        // that cannot succeed.
        m.deliver(fileTransfer(exportChunk("tiny", 0)));
        QCOMPARE(m.exportResults(), QList<bool>{false});
        QCOMPARE(m.progressValues().last(), 100);
        QCOMPARE(m.busy->last().first().toBool(), false);
        // The failed write still gives the synchronisation its turn back, once and a little after
        // the result.
        QTRY_COMPARE(m.finished->count(), 1);
    }

    // An export that cannot start, or that the link refuses at any later request, answers
    // one failure and leaves nothing running.
    void exportStartFailures_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<bool>("modern");
        // Four roads for two kinds of device, plus one that needs a second chunk request and so
        // exists only for modern devices: nine rows.
        for (bool m : {true, false}) {
            for (const char *road : {"not connected", "send refused", "firmware open", "import running"})
                QTest::newRow(QByteArray(road).append(m ? " (modern)" : " (legacy)").constData()) << QString(road) << m;
        }
        QTest::newRow("second request refused") << "second request refused" << true;
    }

    void exportStartFailures()
    {
        QFETCH(QString, road);
        QFETCH(bool, modern);
        Rig r;
        r.modern = modern;
        if (road == "not connected")
            r.connected = false;
        else if (road == "send refused")
            r.sendOk = false;
        else if (road == "firmware open")
            r.t->beginFirmwareUpdateSession();
        else if (road == "import running")
            r.t->requestConfigurationImport(writeArchive(dir, "sf.enc", configArchive("x")));
        r.t->requestLogsExport(dir.filePath("sf-export.enc"));
        if (road == "second request refused") {
            // Refused only now: the first request went through, and the next is sent from inside
            // the running transfer and not from the user's call.
            r.sendOk = false;
            r.deliver(fileTransfer(exportChunk(pattern(20000), 0)));
            r.flush();
            QTRY_VERIFY(!r.t->exportRunning());
        }
        QVERIFY(!r.t->exportRunning());
        QTest::qWait(30); // past every timeout
        // Exactly one failure, also after the waiting: neither silence nor a second report from a
        // timer left running.
        QCOMPARE(r.exportResults(), QList<bool>{false});
        QVERIFY(!QFile::exists(dir.filePath("sf-export.enc")));
    }

    void cancels()
    {
        // The same payload cancels an export and an import; the request name tells the device
        // which one is meant.
        const QJsonObject cancelPayload{{"chunking", true}, {"cancel", true}};
        Rig r;
        r.t->requestLogsExport(dir.filePath("c.enc"));
        r.t->cancelLogsExportRequest();
        QCOMPARE(r.requests.last(), (QJsonObject{{"request", "fileExport"}, {"payload", cancelPayload}}));
        QVERIFY(!r.t->exportRunning());
        QTRY_COMPARE(r.finished->count(), 1);
        QTest::qWait(50); // past the timeouts: the user's cancel has no outcome
        QCOMPARE(r.exported->count(), 0);

        r.t->requestConfigurationImport(writeArchive(dir, "c.enc", configArchive("x")));
        // One cancel method serves both directions and has to tell from the running transfer which
        // request to send.
        r.t->cancelLogsExportRequest();
        QCOMPARE(r.requests.last(), (QJsonObject{{"request", "fileImport"}, {"payload", cancelPayload}}));
        QVERIFY(!r.t->isPriorityTransferActive());
        r.ready(); // the late ready answer starts nothing
        QTest::qWait(10);
        QVERIFY(r.frames.isEmpty());

        // Legacy: the DB link is reset a little later.
        Rig l;
        // An older device is not told by a cancel request; the check is that the database link is
        // reset once, which happens after a delay and so needs the retrying comparison.
        l.modern = false;
        l.t->requestLogsExport(dir.filePath("l.enc"));
        l.t->cancelLogsExportRequest();
        QTRY_COMPARE(l.resets, 1);
        QCOMPARE(l.exported->count(), 0);
    }

    void lostConnection_data()
    {
        QTest::addColumn<QString>("transfer");
        QTest::newRow("firmware") << "firmware";
        QTest::newRow("import") << "import";
        QTest::newRow("export") << "export";
    }

    void lostConnection()
    {
        QFETCH(QString, transfer);
        Rig r;
        if (transfer == "firmware")
            r.t->requestNewFirmware(pattern(20000));
        else if (transfer == "import")
            r.t->requestConfigurationImport(writeArchive(dir, "lc.enc", configArchive(pattern(20000))));
        else
            r.t->requestLogsExport(dir.filePath("lc-export.enc"));
        r.ready();
        QTest::qWait(10);
        // The hook has to report the link as down before the drop, as it would after a real loss,
        // so nothing is sent in farewell.
        r.connected = false;
        r.t->dropForLostConnection();
        QVERIFY(!r.t->isPriorityTransferActive());
        // Handed back within the call, not through the delayed guard. The same count is checked
        // again after the late answers.
        QCOMPARE(r.finished->count(), 1);
        const int sent = r.frames.size() + r.requests.size();
        // An acknowledgement and a flush from before the loss may still arrive; they must not wake
        // the dropped transfer.
        r.deliver(fileTransfer(ack(1, false)));
        r.flush();
        QTest::qWait(150); // past every timeout: nothing fires
        QCOMPARE(r.frames.size() + r.requests.size(), sent);
        QCOMPARE(r.finished->count(), 1);
        // Only an export reports its failure through this signal; for the other two the list has
        // to stay empty.
        QCOMPARE(r.exportResults(), transfer == "export" ? QList<bool>{false} : QList<bool>{});
    }

    void priorityBetweenTransfers()
    {
        Rig r;
        const QString cfg = writeArchive(dir, "p.enc", configArchive("x"));
        r.t->beginFirmwareUpdateSession();
        // Opening the update may itself emit these signals. The sum must not move when the two
        // requests are turned away, or the display would show a transfer that does not run.
        const int signals_ = r.busy->count() + r.progress->count();
        r.t->requestLogsExport(dir.filePath("p-export.enc"));
        r.t->requestConfigurationImport(cfg);
        QVERIFY(r.requests.isEmpty());
        QCOMPARE(r.busy->count() + r.progress->count(), signals_);
        QCOMPARE(r.exportResults(), QList<bool>{false}); // refused at once
        r.t->cancelFirmwareUpdate();

        // An import drops a running export; an export waits for no import.
        r.t->requestLogsExport(dir.filePath("p-export.enc"));
        r.t->requestConfigurationImport(cfg);
        QVERIFY(!r.t->exportRunning());
        // The last request is the import's own, so the one before it must be the cancel of the
        // export: the device has to stop sending before it is asked to receive.
        QCOMPARE(r.requests.at(r.requests.size() - 2).value("payload").toObject().value("cancel").toBool(), true);
        const int requests = r.requests.size();
        r.t->requestLogsExport(dir.filePath("p-export.enc"));
        QCOMPARE(r.requests.size(), requests);
        // One failure for each export so far: refused during the update, dropped by the import,
        // refused while the import runs.
        QCOMPARE(r.exportResults(), (QList<bool>{false, false, false}));

        // A firmware update clears the import.
        r.t->beginFirmwareUpdateSession();
        QVERIFY(!r.t->importRunning());
        QCOMPARE(r.busy->last().first().toBool(), false);
        r.t->cancelFirmwareUpdate();

        // A firmware update takes over a running export: its outcome is a failure.
        r.exported->clear();
        r.t->requestLogsExport(dir.filePath("p-export.enc"));
        QVERIFY(r.t->exportRunning());
        r.t->beginFirmwareUpdateSession();
        QVERIFY(!r.t->exportRunning());
        QCOMPARE(r.exportResults(), QList<bool>{false});
    }

    // Answers of the wrong shape take the defaults; the transfer still ends, by its timeout.
    void wrongShapes_data()
    {
        // Known answers whose payload or fields have the wrong type. Qt's JSON conversions give a
        // default for these: toBool() of the text "true" is false and toObject() of a list is an
        // empty object, so nothing here may count as a valid step or a success.
        QTest::addColumn<QJsonObject>("response");
        QTest::newRow("array payload") << fileTransfer(QJsonArray{1, 2});
        QTest::newRow("string payload") << fileTransfer("ready");
        QTest::newRow("ack as text") << fileTransfer(QJsonObject{{"transferChunkAck", "true"}});
        QTest::newRow("index as text") << fileTransfer(
            QJsonObject{{"transferChunkAck", true}, {"transferChunkIndex", "x"}, {"eof", "no"}});
        QTest::newRow("files not a list") << fileTransfer(QJsonObject{{"files", "a"}, {"eof", true}});
        QTest::newRow("object result") << QJsonObject{{"response", "fileResult"}, {"payload", QJsonObject()}};
        QTest::newRow("number result") << QJsonObject{{"response", "firmwareUpdateResult"}, {"payload", 1}};
        QTest::newRow("no payload") << QJsonObject{{"response", "fileTransfer"}};
    }

    void wrongShapes()
    {
        QFETCH(QJsonObject, response);
        // Each shape meets each kind of transfer, including results meant for another kind, which
        // must not end the wrong one as a success.
        for (const char *transfer : {"firmware", "import", "export"}) {
            Rig r;
            if (QByteArray(transfer) == "firmware")
                r.t->requestNewFirmware(pattern(20000));
            else if (QByteArray(transfer) == "import")
                r.t->requestConfigurationImport(writeArchive(dir, "w.enc", configArchive(pattern(20000))));
            else
                r.t->requestLogsExport(dir.filePath("w-export.enc"));
            // Three times, because a repeated bad answer must not keep a transfer alive by
            // restarting its timeout for ever.
            for (int i = 0; i < 3; ++i)
                r.deliver(response);
            QTRY_VERIFY_WITH_TIMEOUT(!r.t->isPriorityTransferActive(), 5000);
            QTRY_VERIFY(r.finished->count() >= 1);
            QTest::qWait(20);
            // An export has to end with one failure, however often the bad answer came.
            QCOMPARE(r.exportResults(), QByteArray(transfer) == "export" ? QList<bool>{false} : QList<bool>{});
        }
    }

    void resumeGuard()
    {
        Rig r;
        // Arms the delayed hand-back. Either a flush or its timer triggers it, whichever comes
        // first, and the other must then do nothing; the wait after the flush covers the timer.
        r.t->scheduleResumeAfterExportAck();
        QVERIFY(r.t->resumePending());
        r.flush(); // no transfer active: at once
        QCOMPARE(r.finished->count(), 1);
        QTest::qWait(20);
        QCOMPARE(r.finished->count(), 1);

        // A transfer started meanwhile voids the armed guard.
        r.t->scheduleResumeAfterExportAck();
        // Otherwise the synchronisation would be let back in while the new update is using the
        // link.
        r.t->beginFirmwareUpdateSession();
        QTest::qWait(20);
        QCOMPARE(r.finished->count(), 1);
        QVERIFY(!r.t->resumePending());
    }

    // The controller's published members reach the transfers, and the link hooks drop them.
    void controllerWithoutDevice()
    {
        TestDataHome home;
        MainController c;
        PriorityTransfers *t = c.priorityTransfers();
        QVERIFY(t);
        // The old string form finds the signal by its text at run time, so this also checks the
        // name and argument type that the controller publishes.
        QSignalSpy imported(&c, SIGNAL(importFileFinished(bool)));
        QSignalSpy busy(&c, SIGNAL(technicalSupportBusyChanged(bool)));
        c.requestConfigurationImport(QStringLiteral("file:///nowhere/x.enc"));
        // There is no such file and no device; the failure must be reported before the call
        // returns.
        QCOMPARE(imported.count(), 1);
        QCOMPARE(imported.first().first().toBool(), false);
        // Called by name through the meta-object, which works only while the controller declares
        // the member as a slot or invokable with these argument types.
        QVERIFY(QMetaObject::invokeMethod(
            &c, "handleBtServerResponse",
            Q_ARG(QJsonObject, (QJsonObject{{"response", "fileResult"}, {"payload", "OK"}}))));
        QCOMPARE(imported.count(), 1); // nothing waits for a result

        c.requestLogsExport();
        // Without an argument the controller picks the target itself; the export is refused for
        // want of a device, but the path is already set.
        QVERIFY(t->supportFile().endsWith(QStringLiteral("/deviceLogs/deviceLogs.enc")));
        QCOMPARE(busy.last().first().toBool(), false);

        QVERIFY(QMetaObject::invokeMethod(&c, "beginFirmwareUpdateSession"));
        QVERIFY(t->isPriorityTransferActive());
        // A status report that does not mean connected, arriving while an update is open, has to
        // drop the update just as a lost link does.
        QVERIFY(QMetaObject::invokeMethod(&c, "updateBluetoothStatus", Q_ARG(int, ProjectEnums::BTON),
                                          Q_ARG(QString, QString()), Q_ARG(QString, QString()),
                                          Q_ARG(QString, QString())));
        QVERIFY(!t->isPriorityTransferActive());

        QVERIFY(QMetaObject::invokeMethod(&c, "beginFirmwareUpdateSession"));
        c.disconnectFromDevice();
        QVERIFY(!t->isPriorityTransferActive());
        // Starts as true, so the false checked below must have come from the call.
        bool chunked = true;
        QVERIFY(QMetaObject::invokeMethod(&c, "technicalSupportUsesChunkedTransfer", Q_RETURN_ARG(bool, chunked)));
        QVERIFY(!chunked);
    }
};

// Needs an event loop for timers and waiting but no windows, so a plain core application is
// enough.
QTEST_GUILESS_MAIN(TstPriorityTransfers)
#include "tst_prioritytransfers.moc"
