// zv-device-sim: the device's side of the Bluetooth link over local TCP ports.
#include "DeviceSim.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>
#include <QSocketNotifier>
#include <QTextStream>

#include <unistd.h>

namespace {

bool announce(const QString &path, const QString &address, quint16 ui, quint16 db, QString *error)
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
    devices << QJsonObject{{"name", "Zenvara One SIM"}, {"address", address}, {"uiPort", ui}, {"dbPort", db}};
    root.insert("devices", devices);
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(QJsonDocument(root).toJson()) < 0 || !out.commit()) {
        *error = out.errorString();
        return false;
    }
    return true;
}

} // namespace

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
    const QCommandLineOption stdinWatch("exit-on-stdin-close", "Quit when standard input closes (test runs).");
    parser.addOptions({uiPort, dbPort, controlPort, profileFile, version, framing, key, flags, code, ackTimeout,
                       transcript, announceFile, address, stdinWatch});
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
        f.seek(0);
        p = QJsonDocument::fromJson(f.readAll()).object();
    }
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
        profile.pairingKey =
            k.startsWith("0x", Qt::CaseInsensitive) ? k.mid(2).toULongLong(&ok, 16) : k.toULongLong(&ok);
        if (!ok) {
            err << "bad pairing key\n";
            return 2;
        }
    }
    if (!text(flags, "cipherFlags").isEmpty())
        profile.cipherFlags = text(flags, "cipherFlags").toInt();
    profile.securityCode = text(code, "securityCode");
    if (!text(ackTimeout, "ackTimeoutMs").isEmpty())
        profile.ackTimeoutMs = text(ackTimeout, "ackTimeoutMs").toInt();
    profile.state = p.value("state").toObject();
    profile.measurements = p.value("measurements").toArray();

    DeviceSim sim(profile);
    QString error;
    if (!sim.listen(quint16(parser.value(uiPort).toUInt()), quint16(parser.value(dbPort).toUInt()),
                    quint16(parser.value(controlPort).toUInt()), &error)) {
        err << "cannot listen: " << error << "\n";
        return 1;
    }
    if (parser.isSet(transcript))
        sim.setTranscriptFile(parser.value(transcript));
    if (parser.isSet(announceFile) &&
        !announce(parser.value(announceFile), parser.value(address), sim.uiPort(), sim.dbPort(), &error)) {
        err << "cannot announce: " << error << "\n";
        return 1;
    }
    if (parser.isSet(stdinWatch)) {
        // A test that dies without stopping us closes our standard input: do not linger.
        auto *notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &app);
        QObject::connect(notifier, &QSocketNotifier::activated, &app, [notifier] {
            char buf[256];
            if (::read(STDIN_FILENO, buf, sizeof buf) <= 0) {
                notifier->setEnabled(false);
                QCoreApplication::quit();
            }
        });
    }
    QTextStream out(stdout);
    out << QJsonDocument(
               QJsonObject{
                   {"event", "ready"}, {"ui", sim.uiPort()}, {"db", sim.dbPort()}, {"control", sim.controlPort()}})
               .toJson(QJsonDocument::Compact)
        << "\n";
    out.flush();
    return app.exec();
}
