#include "SimBluetoothEnvironment.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutexLocker>
#include <QSaveFile>

namespace {

QBluetoothLocalDevice::HostMode hostModeFrom(const QString &text)
{
    if (text == QLatin1String("off"))
        return QBluetoothLocalDevice::HostPoweredOff;
    if (text == QLatin1String("discoverable"))
        return QBluetoothLocalDevice::HostDiscoverable;
    return QBluetoothLocalDevice::HostConnectable;
}

QString hostModeText(QBluetoothLocalDevice::HostMode mode)
{
    switch (mode) {
    case QBluetoothLocalDevice::HostPoweredOff:
        return QStringLiteral("off");
    case QBluetoothLocalDevice::HostDiscoverable:
    case QBluetoothLocalDevice::HostDiscoverableLimitedInquiry:
        return QStringLiteral("discoverable");
    default:
        return QStringLiteral("connectable");
    }
}

QJsonObject deviceJson(const SimBluetoothEnvironment::Device &d)
{
    return {{"name", d.name}, {"address", d.address.toString()}, {"uiPort", d.uiPort}, {"dbPort", d.dbPort}};
}

SimBluetoothEnvironment::Device deviceFrom(const QJsonObject &o)
{
    SimBluetoothEnvironment::Device d;
    d.name = o.value("name").toString();
    d.address = QBluetoothAddress(o.value("address").toString());
    d.uiPort = quint16(o.value("uiPort").toInt());
    d.dbPort = quint16(o.value("dbPort").toInt());
    return d;
}

} // namespace

SimBluetoothEnvironment &SimBluetoothEnvironment::instance()
{
    static SimBluetoothEnvironment env;
    return env;
}

bool SimBluetoothEnvironment::loadFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (!doc.isObject()) {
        if (error)
            *error = parseError.errorString();
        return false;
    }
    loadJson(doc.object());
    return true;
}

void SimBluetoothEnvironment::loadJson(const QJsonObject &json)
{
    QMutexLocker guard(&m_lock);
    const QJsonObject a = json.value("adapter").toObject();
    m_adapter = Adapter();
    m_adapter.present = a.value("present").toBool(true);
    m_adapter.hostMode = hostModeFrom(a.value("hostMode").toString());
    for (const QJsonValue &v : a.value("paired").toArray())
        m_adapter.paired.insert(QBluetoothAddress(v.toString()).toString());
    m_adapter.pairingOutcome = a.value("pairingOutcome").toString() == QLatin1String("unpaired")
                                   ? QBluetoothLocalDevice::Unpaired
                                   : QBluetoothLocalDevice::Paired;
    m_adapter.pairingDelayMs = a.value("pairingDelayMs").toInt(200);
    const QJsonObject d = json.value("discovery").toObject();
    m_discovery = Discovery();
    m_discovery.passMs = d.value("passMs").toInt(500);
    for (const QJsonValue &v : d.value("errors").toArray())
        m_discovery.deviceErrors << v.toInt();
    m_devices.clear();
    for (const QJsonValue &v : json.value("devices").toArray())
        m_devices << deviceFrom(v.toObject());
}

QJsonObject SimBluetoothEnvironment::toJson() const
{
    QMutexLocker guard(&m_lock);
    QJsonArray paired;
    for (const QString &p : m_adapter.paired)
        paired << p;
    QJsonArray errors;
    for (int e : m_discovery.deviceErrors)
        errors << e;
    QJsonArray devices;
    for (const Device &d : m_devices)
        devices << deviceJson(d);
    return {
        {"adapter", QJsonObject{{"present", m_adapter.present},
                                {"hostMode", hostModeText(m_adapter.hostMode)},
                                {"paired", paired},
                                {"pairingOutcome",
                                 m_adapter.pairingOutcome == QBluetoothLocalDevice::Unpaired ? "unpaired" : "paired"},
                                {"pairingDelayMs", m_adapter.pairingDelayMs}}},
        {"discovery", QJsonObject{{"passMs", m_discovery.passMs}, {"errors", errors}}},
        {"devices", devices}};
}

void SimBluetoothEnvironment::clear()
{
    QMutexLocker guard(&m_lock);
    m_adapter = Adapter();
    m_discovery = Discovery();
    m_devices.clear();
}

SimBluetoothEnvironment::Adapter SimBluetoothEnvironment::adapter() const
{
    QMutexLocker guard(&m_lock);
    return m_adapter;
}

void SimBluetoothEnvironment::setAdapter(const Adapter &adapter)
{
    QMutexLocker guard(&m_lock);
    m_adapter = adapter;
}

SimBluetoothEnvironment::Discovery SimBluetoothEnvironment::discovery() const
{
    QMutexLocker guard(&m_lock);
    return m_discovery;
}

void SimBluetoothEnvironment::setDiscovery(const Discovery &discovery)
{
    QMutexLocker guard(&m_lock);
    m_discovery = discovery;
}

int SimBluetoothEnvironment::takeDiscoveryError()
{
    QMutexLocker guard(&m_lock);
    return m_discovery.deviceErrors.isEmpty() ? -1 : m_discovery.deviceErrors.takeFirst();
}

QList<SimBluetoothEnvironment::Device> SimBluetoothEnvironment::devices() const
{
    QMutexLocker guard(&m_lock);
    return m_devices;
}

void SimBluetoothEnvironment::setDevices(const QList<Device> &devices)
{
    QMutexLocker guard(&m_lock);
    m_devices = devices;
}

bool SimBluetoothEnvironment::findDevice(const QBluetoothAddress &address, Device *out) const
{
    QMutexLocker guard(&m_lock);
    for (const Device &d : m_devices) {
        if (d.address == address) {
            if (out)
                *out = d;
            return true;
        }
    }
    return false;
}

void SimBluetoothEnvironment::setPaired(const QBluetoothAddress &address, bool paired)
{
    QMutexLocker guard(&m_lock);
    if (paired)
        m_adapter.paired.insert(address.toString());
    else
        m_adapter.paired.remove(address.toString());
}

bool SimBluetoothEnvironment::announce(const QString &path, const Device &device, QString *error)
{
    QJsonObject root;
    QFile in(path);
    if (in.open(QIODevice::ReadOnly))
        root = QJsonDocument::fromJson(in.readAll()).object();
    in.close();
    QJsonArray devices;
    for (const QJsonValue &v : root.value("devices").toArray()) {
        if (QBluetoothAddress(v.toObject().value("address").toString()) != device.address)
            devices << v;
    }
    devices << deviceJson(device);
    root.insert("devices", devices);
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(QJsonDocument(root).toJson()) < 0 || !out.commit()) {
        if (error)
            *error = out.errorString();
        return false;
    }
    return true;
}
