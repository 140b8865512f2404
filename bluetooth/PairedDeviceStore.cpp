#include "PairedDeviceStore.h"
#include "LogCategories.h"

#include "KillPoint.h"

#include <QDebug>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

namespace {
const QString kTimeFormat = QStringLiteral("dd.MM.yyyy_hh:mm:ss");
}

PairedDeviceStore::PairedDeviceStore(const QString &dir)
    : m_dir(dir)
{}

QString PairedDeviceStore::filePath() const
{
    return m_dir + QStringLiteral("/pairedDevices.json");
}

QBluetoothServiceInfo PairedDeviceStore::serviceInfo(const QBluetoothAddress &address, const QString &name,
                                                     const QBluetoothUuid &uuid, quint8 channel)
{
    QBluetoothServiceInfo info;
    info.setDevice(QBluetoothDeviceInfo(address, name, 0));
    info.setServiceUuid(uuid);
    QBluetoothServiceInfo::Sequence protocol;
    protocol << QVariant::fromValue(QBluetoothUuid(QBluetoothUuid::ProtocolUuid::Rfcomm))
             << QVariant::fromValue(channel);
    QBluetoothServiceInfo::Sequence list;
    list << QVariant::fromValue(protocol);
    info.setAttribute(QBluetoothServiceInfo::ProtocolDescriptorList, list);
    return info;
}

void PairedDeviceStore::toJson(const PairedDevice &device, QJsonObject &json)
{
    json.insert("alias", device.alias);
    json.insert("lastConnection", device.lastConnection.toString(kTimeFormat));
    json.insert("mac", device.serviceInfo.device().address().toString());
    json.insert("name", device.serviceInfo.device().name());
    json.insert("port", device.serviceInfo.serverChannel());
    json.insert("serviceUuid", device.serviceInfo.serviceUuid().toString(QUuid::WithBraces).toLower());
}

void PairedDeviceStore::fromJson(const QJsonObject &json, PairedDevice &device)
{
    device.alias = json.value("alias").toString();
    device.lastConnection = QDateTime::fromString(json.value("lastConnection").toString(), kTimeFormat);
    const QBluetoothAddress address(json.value("mac").toString());
    const QString name = json.value("name").toString();
    const QJsonValue port = json.value("port");
    const quint8 channel = port.isDouble() ? quint8(port.toInt()) : quint8(2);
    QString uuidText = json.value("serviceUuid").toString();
    if (!uuidText.isEmpty() && !uuidText.startsWith('{'))
        uuidText = '{' + uuidText + '}';
    device.serviceInfo = serviceInfo(address, name, QBluetoothUuid(QUuid::fromString(uuidText)), channel);
}

bool PairedDeviceStore::keepBroken() const
{
    const QString broken = filePath() + QStringLiteral(".broken");
    QFile::remove(broken);
    return QFile::copy(filePath(), broken);
}

bool PairedDeviceStore::load()
{
    m_devices.clear();
    QFile file(filePath());
    if (!file.open(QIODevice::ReadOnly)) {
        if (verbose)
            qCWarning(lcBt) << "[Bt Manager] Unable to open devices file for reading!";
        return false;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        if (verbose)
            qCWarning(lcBt) << "[Bt Manager] Wrong paired devices format: " << error.errorString();
        keepBroken();
        return false;
    }
    if ((doc.isArray() && doc.array().isEmpty()) || (doc.isObject() && doc.object().isEmpty())) {
        if (verbose)
            qCDebug(lcBt) << "[Bt Manager] No previous paired devices";
        return true;
    }
    if (!doc.isArray()) {
        if (verbose)
            qCWarning(lcBt) << "[Bt Manager] Data stored is not a JSON ARRAY";
        keepBroken();
        return false;
    }
    for (const QJsonValue &v : doc.array()) {
        PairedDevice device;
        fromJson(v.toObject(), device);
        if (verbose)
            qCDebug(lcBt) << "[Bt Manager] Loaded device: " << device.serviceInfo.device().name();
        m_devices << device;
    }
    return true;
}

bool PairedDeviceStore::save() const
{
    QSaveFile file(filePath());
    if (!file.open(QIODevice::WriteOnly)) {
        if (verbose)
            qCWarning(lcBt) << "[Bt Manager] Unable to open devices file!";
        return false;
    }
    QJsonArray array;
    for (const PairedDevice &d : m_devices) {
        QJsonObject o;
        toJson(d, o);
        array << o;
    }
    const QByteArray bytes = QJsonDocument(array).toJson(QJsonDocument::Indented);
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    KillPoint::reach("file-replace");
    if (!written || !file.commit()) {
        if (verbose)
            qCWarning(lcBt) << "[Bt Manager] Unable to write to devices file!";
        return false;
    }
    return true;
}

void PairedDeviceStore::add(const QBluetoothServiceInfo &service, const QDateTime &now)
{
    const QBluetoothAddress address = service.device().address();
    int found = -1;
    for (int i = 0; i < m_devices.size(); ++i)
        if (m_devices.at(i).serviceInfo.device().address() == address)
            found = i;
    if (found >= 0) {
        PairedDevice d = m_devices.takeAt(found);
        d.lastConnection = now;
        m_devices.prepend(d);
        return;
    }
    if (verbose)
        qCDebug(lcBt) << "[Bt Manager] addPairedDevice: not on list " << address.toString();
    m_devices.prepend(PairedDevice{service, now, service.device().name()});
}

bool PairedDeviceStore::remove(const QString &mac)
{
    for (int i = 0; i < m_devices.size(); ++i) {
        if (m_devices.at(i).serviceInfo.device().address().toString() == mac) {
            m_devices.removeAt(i);
            return true;
        }
    }
    return false;
}

bool PairedDeviceStore::setAlias(const QBluetoothAddress &address, const QString &alias)
{
    for (int i = m_devices.size() - 1; i >= 0; --i) {
        if (m_devices.at(i).serviceInfo.device().address() == address) {
            m_devices[i].alias = alias;
            return true;
        }
    }
    return false;
}

QString PairedDeviceStore::listString() const
{
    QStringList entries;
    for (const PairedDevice &d : m_devices) {
        QString alias = d.alias;
        // The interface splits the list at ";" and ",": an alias must not add separators.
        alias.replace(QLatin1Char(','), QLatin1Char(' ')).replace(QLatin1Char(';'), QLatin1Char(' '));
        entries << alias + QLatin1Char(',') + d.serviceInfo.device().address().toString();
    }
    return entries.join(QLatin1Char(';'));
}
