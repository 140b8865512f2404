// zv-device-sim: the device's side of the Bluetooth link over local TCP ports.
#include "DeviceSim.h"
#include "SimDataSet.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>
#include <QSocketNotifier>
#include <QTextStream>

#include <unistd.h>

namespace {

// Adds the device to the "devices" array of a JSON file, or replaces its entry. Addresses are
// compared without regard to case, so a repeated run with the same address leaves one entry, moved
// to the end with the new ports. Other devices and other root keys are kept; a missing file starts
// from an empty object.
bool announce(const QString &path, const QString &address, const QString &name, quint16 ui, quint16 db, QString *error)
{
    QJsonObject root;
    QFile in(path);
    if (in.open(QIODevice::ReadOnly))
        root = QJsonDocument::fromJson(in.readAll()).object();
    in.close();
    QJsonArray devices;
    for (const QJsonValue &v : root.value("devices").toArray())
        if (v.toObject().value("address").toString().compare(address, Qt::CaseInsensitive) != 0)
            devices << v;
    devices << QJsonObject{{"name", name}, {"address", address}, {"uiPort", ui}, {"dbPort", db}};
    root.insert("devices", devices);
    // QSaveFile writes to a temporary file and puts it in place on commit, so a reader meets
    // either the old content or the new, and a failed write leaves the old file as it was.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(QJsonDocument(root).toJson()) < 0 || !out.commit()) {
        *error = out.errorString();
        return false;
    }
    return true;
}

} // namespace

// Fills a Profile from the command line and the profile file, then listens, announces and reports
// the ports before the event loop starts. Bad option values or input files end with exit code 2, a
// failure to listen or announce with 1.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("zv-device-sim");
    QCommandLineParser parser;
    parser.setApplicationDescription("Simulated Zenvara One speaking the device's side of the link.\n\n" +
                                     DeviceSim::helpText());
    parser.addHelpOption();
    const QCommandLineOption uiPort("ui-port", "UI port (0: chosen by the system).", "port", "0");
    const QCommandLineOption dbPort("db-port", "DB port (0: chosen by the system).", "port", "0");
    const QCommandLineOption controlPort("control-port", "Control port (0: chosen by the system).", "port", "0");
    const QCommandLineOption profileFile("profile", "Profile JSON file.", "file");
    const QCommandLineOption version("software-version", "Software version of the state.", "text");
    const QCommandLineOption framing("framing", "raw, legacy, legacy-l4 or compressed.", "mode");
    const QCommandLineOption key("pairing-key", "64-bit pairing key (0x...).", "key");
    const QCommandLineOption flags("cipher-flags", "Cipher flags of the pairing message.", "n");
    const QCommandLineOption code("security-code", "Security code asked on the UI socket.", "code");
    const QCommandLineOption ackTimeout("ack-timeout-ms", "Acknowledgement wait before a violation.", "ms");
    const QCommandLineOption transcript("transcript", "Transcript file (JSON lines).", "file");
    const QCommandLineOption announceFile("announce", "Write this device into a simulated-environment file.", "file");
    const QCommandLineOption address("address", "Device address for --announce.", "mac", "02:5A:56:00:00:01");
    const QCommandLineOption nameOption("name", "Device name for --announce (default Zenvara One SIM).", "text",
                                        "Zenvara One SIM");
    const QCommandLineOption nameLength("name-length",
                                        "Pad the announced name with '-' to n bytes (a device "
                                        "announcing more than a Bluetooth name holds).",
                                        "n");
    const QCommandLineOption stdinWatch("exit-on-stdin-close", "Quit when standard input closes (test runs).");
    const QCommandLineOption results("results", "A data set of n seeded measurements.", "n");
    const QCommandLineOption seed("seed", "Seed of the data set (default 1).", "n");
    const QCommandLineOption dataSetFile("dataset", "Data set JSON file (the dump format).", "file");
    const QCommandLineOption abeFrames("abe-frames", "Aberrometry frames per measurement: n or min-max.", "n");
    const QCommandLineOption kerFrames("ker-frames", "Keratometry frames per measurement: n or min-max.", "n");
    const QCommandLineOption encoding("db-encoding", "Database frames: compact (default) or full.", "mode");
    const QCommandLineOption dump("dump", "Write the data set here, again after each change.", "file");
    const QCommandLineOption exportLog("export-log", "The device log the export sends.", "file");
    const QCommandLineOption exportLogSize("export-log-size", "A synthetic device log of n bytes.", "n");
    const QCommandLineOption exportPath("export-path", "Folder of the exported log.", "path");
    const QCommandLineOption exportName("export-name", "File name of the exported log.", "name");
    const QCommandLineOption readyAnswer("ready-answer", "Handshake answer: empty or transferReady.", "form");
    const QCommandLineOption restartAfterFirmware("restart-after-firmware",
                                                  "Close both links after a firmware update.");
    parser.addOptions({uiPort,      dbPort,        controlPort,
                       profileFile, version,       framing,
                       key,         flags,         code,
                       ackTimeout,  transcript,    announceFile,
                       address,     stdinWatch,    results,
                       seed,        dataSetFile,   abeFrames,
                       kerFrames,   encoding,      dump,
                       exportLog,   exportLogSize, exportPath,
                       exportName,  readyAnswer,   restartAfterFirmware,
                       nameOption,  nameLength});
    // Ends the program itself on --help or an unknown option, so an option has to be in the list
    // above before this call.
    parser.process(app);

    QTextStream err(stderr);
    DeviceSim::Profile profile;
    QJsonObject p;
    if (parser.isSet(profileFile)) {
        QFile f(parser.value(profileFile));
        if (!f.open(QIODevice::ReadOnly) || !QJsonDocument::fromJson(f.readAll()).isObject()) {
            err << "profile not readable: " << parser.value(profileFile) << "\n";
            return 2;
        }
        // The check above has read the file to its end; without going back, the second readAll
        // would return nothing and the profile would be empty.
        f.seek(0);
        p = QJsonDocument::fromJson(f.readAll()).object();
    }
    // Looks up one setting: the option if given, otherwise key `k` of the profile file. Going
    // through QVariant lets the profile hold a number or a string, so 500 and "500" both give
    // "500". A setting found in neither place gives an empty string, which most callers below take
    // as "keep the default".
    auto text = [&](const QCommandLineOption &o, const char *k) {
        return parser.isSet(o) ? parser.value(o) : p.value(k).toVariant().toString();
    };
    if (!text(version, "softwareVersion").isEmpty())
        profile.softwareVersion = text(version, "softwareVersion");
    if (!text(framing, "framing").isEmpty()) {
        bool ok = false;
        profile.framing = SimWire::framingFrom(text(framing, "framing"), &ok);
        if (!ok) {
            err << "unknown framing: " << text(framing, "framing") << "\n";
            return 2;
        }
    }
    if (!text(key, "pairingKey").isEmpty()) {
        const QString k = text(key, "pairingKey");
        bool ok = false;
        // "0x1F" is cut to "1F" and read in base 16 as 31; without the prefix the text is decimal.
        // A value that does not fit 64 bits clears `ok` as well.
        profile.pairingKey =
            k.startsWith("0x", Qt::CaseInsensitive) ? k.mid(2).toULongLong(&ok, 16) : k.toULongLong(&ok);
        if (!ok) {
            err << "bad pairing key\n";
            return 2;
        }
    }
    if (!text(flags, "cipherFlags").isEmpty())
        profile.cipherFlags = text(flags, "cipherFlags").toInt();
    // Assigned without a check for empty text, so with no code given the profile's field ends up
    // empty.
    profile.securityCode = text(code, "securityCode");
    if (!text(ackTimeout, "ackTimeoutMs").isEmpty())
        profile.ackTimeoutMs = text(ackTimeout, "ackTimeoutMs").toInt();
    profile.state = p.value("state").toObject();
    profile.measurements = p.value("measurements").toArray();
    // Negative numbers and text that is not a number both end as 0.
    if (!text(results, "results").isEmpty())
        profile.results = qMax(0, text(results, "results").toInt());
    if (!text(seed, "seed").isEmpty())
        profile.seed = text(seed, "seed").toUInt();
    profile.dataSet = p.value("dataSet").toObject();
    // A data set file replaces the profile's "dataSet" as a whole; the two are not merged.
    if (parser.isSet(dataSetFile)) {
        QFile f(parser.value(dataSetFile));
        profile.dataSet = f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object() : QJsonObject();
        // A trial load into a store that is then dropped: it reports a bad file here, before any
        // port is opened. The simulator receives the JSON itself, not this store.
        SimRecordStore check;
        QString why;
        if (!SimDataSet::fromJson(check, profile.dataSet, &why)) {
            err << "data set not usable: " << parser.value(dataSetFile) << ": " << why << "\n";
            return 2;
        }
    }
    // Reads a count or a span: "5" gives 5 and 5, "3-8" gives 3 and 8. Empty text succeeds and
    // leaves the defaults alone. "8-3", "1-2-3" and "-2" are refused, the last because its minus
    // sign splits off an empty first part. The outputs may already be overwritten when it returns
    // false, so the caller must not go on with them.
    auto range = [&](const QCommandLineOption &o, const char *k, int *min, int *max) {
        const QString t = text(o, k);
        if (t.isEmpty())
            return true;
        const QStringList parts = t.split(QLatin1Char('-'));
        bool ok1 = false, ok2 = true;
        *min = parts.value(0).toInt(&ok1);
        *max = parts.size() > 1 ? parts.at(1).toInt(&ok2) : *min;
        return ok1 && ok2 && parts.size() <= 2 && *min >= 0 && *max >= *min;
    };
    if (!range(abeFrames, "abeFrames", &profile.frameCounts.abeMin, &profile.frameCounts.abeMax) ||
        !range(kerFrames, "kerFrames", &profile.frameCounts.kerMin, &profile.frameCounts.kerMax)) {
        err << "frame counts: n or min-max\n";
        return 2;
    }
    if (!text(encoding, "dbEncoding").isEmpty() &&
        !SimDbEncoder::encodingFrom(text(encoding, "dbEncoding"), &profile.dbEncoding)) {
        err << "db encoding: compact or full\n";
        return 2;
    }

    // A log file takes precedence over a synthetic size, and with neither the default log of the
    // Config stays. An unreadable file stops the start rather than falling back to that default.
    if (!text(exportLog, "exportLogFile").isEmpty()) {
        QFile f(text(exportLog, "exportLogFile"));
        if (!f.open(QIODevice::ReadOnly)) {
            err << "export log not readable: " << f.fileName() << "\n";
            return 2;
        }
        profile.transfers.exportLog = f.readAll();
    } else if (!text(exportLogSize, "exportLogSize").isEmpty()) {
        profile.transfers.exportLog = SimTransfers::syntheticLog(qMax(0, text(exportLogSize, "exportLogSize").toInt()));
    }
    if (!text(exportPath, "exportPath").isEmpty())
        profile.transfers.exportPath = text(exportPath, "exportPath");
    if (!text(exportName, "exportFilename").isEmpty())
        profile.transfers.exportFilename = text(exportName, "exportFilename");
    const QString ready = text(readyAnswer, "readyAnswer");
    if (!ready.isEmpty() && ready != QLatin1String("empty") && ready != QLatin1String("transferReady")) {
        err << "ready answer: empty or transferReady\n";
        return 2;
    }
    // No answer given and "empty" come to the same: the flag stays false.
    profile.transfers.readyAsTransferReady = ready == QLatin1String("transferReady");
    // This option takes no value, so it is not looked up through text(). Either source can turn it
    // on, but the command line cannot turn off a true in the profile.
    profile.transfers.restartAfterFirmware =
        parser.isSet(restartAfterFirmware) || p.value("restartAfterFirmware").toBool();

    // The profile is passed here, so every setting that goes through it has to be filled in by
    // now.
    DeviceSim sim(profile);
    QString error;
    // Port 0 leaves the choice to the system. The numbers in use are therefore taken from `sim`
    // afterwards, and the announcement and the ready line have to come after this call.
    if (!sim.listen(quint16(parser.value(uiPort).toUInt()), quint16(parser.value(dbPort).toUInt()),
                    quint16(parser.value(controlPort).toUInt()), &error)) {
        err << "cannot listen: " << error << "\n";
        return 1;
    }
    if (parser.isSet(transcript))
        sim.setTranscriptFile(parser.value(transcript));
    if (parser.isSet(dump))
        sim.setDumpFile(parser.value(dump));
    // Padding only lengthens: with --name-length 20 the default name of 15 characters gains five
    // dashes, while a longer name is not cut. Without the option the width is 0 and the name stays
    // as it is.
    if (parser.isSet(announceFile) &&
        !announce(parser.value(announceFile), parser.value(address),
                  parser.value(nameOption).leftJustified(parser.value(nameLength).toInt(), QLatin1Char('-')),
                  sim.uiPort(), sim.dbPort(), &error)) {
        err << "cannot announce: " << error << "\n";
        return 1;
    }
    if (parser.isSet(stdinWatch)) {
        // A test that dies without stopping us closes our standard input: do not linger.
        auto *notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &app);
        // The notifier fires for arriving data as well as for the end of input. Data is read and
        // dropped, since unread bytes would keep it firing; a result of 0 (closed) or below
        // (error) quits.
        QObject::connect(notifier, &QSocketNotifier::activated, &app, [notifier] {
            char buf[256];
            if (::read(STDIN_FILENO, buf, sizeof buf) <= 0) {
                // A closed input stays readable, so the notifier would go on firing until the
                // event loop has ended.
                notifier->setEnabled(false);
                QCoreApplication::quit();
            }
        });
    }
    // Standard output carries one line of JSON with the actual ports, while errors go to stderr,
    // so a starting process can wait for this line and parse it. By then the ports are open and
    // any announcement is written.
    QTextStream out(stdout);
    out << QJsonDocument(
               QJsonObject{
                   {"event", "ready"}, {"ui", sim.uiPort()}, {"db", sim.dbPort()}, {"control", sim.controlPort()}})
               .toJson(QJsonDocument::Compact)
        << "\n";
    // The stream buffers its text and exec() blocks until the program quits; without the flush a
    // waiting reader would not see the line.
    out.flush();
    return app.exec();
}
