/*
 * Keeps the list of paired devices in memory and mirrors it in a JSON file. Loading runs each
 * array element through refusal() before fromJson() turns it into a device, so one bad element
 * costs only itself, while a file that is too large or not a list yields an empty list. Whenever
 * load() rejects content, it has keepBroken() copy the file aside, because the next save() writes
 * only what is in memory. The methods that change the list touch memory alone, so a caller must
 * follow them with save().
 */
#include "PairedDeviceStore.h"

#include <cmath>

#include "AtomicFile.h"
#include "LogCategories.h"
#include "OwnerOnly.h"

#include <QDebug>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace {
// Writing, reading and checking share this one format, for example 05.03.2024_14:07:09. If it
// changes, load() refuses the entries whose times were stored in the old form.
const QString kTimeFormat = QStringLiteral("dd.MM.yyyy_hh:mm:ss");

// Why an element of the file is no device entry, "" when it is one. A missing key takes its
// default; a present one must hold what the application writes there.
QString refusal(const QJsonValue &element)
{
    if (!element.isObject())
        return QStringLiteral("not an object");
    const QJsonObject o = element.toObject();
    // These keys are read with toString(), which turns a value of another type into an empty text,
    // so a wrong type has to be caught here.
    for (const char *key : {"alias", "lastConnection", "mac", "name", "serviceUuid"}) {
        if (o.contains(QLatin1String(key)) && !o.value(QLatin1String(key)).isString())
            return QStringLiteral("\"%1\" is not a text").arg(QLatin1String(key));
    }
    if (o.contains(QLatin1String("port"))) {
        const QJsonValue port = o.value(QLatin1String("port"));
        // A port that is no number becomes -1 and a fraction such as 2.5 differs from its floor,
        // so both are refused along with 0 and 31.
        const double channel = port.toDouble(-1);
        // The range first: a cast of a number beyond int's range is undefined.
        if (!port.isDouble() || channel < PairedDeviceStore::MinChannel || channel > PairedDeviceStore::MaxChannel ||
            channel != std::floor(channel))
            return QStringLiteral("\"port\" is no RFCOMM channel");
    }
    static const QRegularExpression macForm(QStringLiteral("^[0-9A-Fa-f]{2}(:[0-9A-Fa-f]{2}){5}$"));
    if (o.contains(QLatin1String("mac")) && !macForm.match(o.value(QLatin1String("mac")).toString()).hasMatch())
        return QStringLiteral("\"mac\" is no device address");
    if (o.contains(QLatin1String("serviceUuid"))) {
        // Braces are added so that the text can be compared with the null UUID in braces.
        // fromString() gives a null UUID for malformed text too; the comparison tells that apart
        // from a null UUID written out in full, which toJson() stores for a device without a
        // service UUID.
        QString text = o.value(QLatin1String("serviceUuid")).toString();
        if (!text.startsWith(QLatin1Char('{')))
            text = QLatin1Char('{') + text + QLatin1Char('}');
        if (QUuid::fromString(text).isNull() && text.compare(QUuid().toString(QUuid::WithBraces)) != 0)
            return QStringLiteral("\"serviceUuid\" is no UUID");
    }
    // An empty time passes, since toJson() writes one for a device whose last connection is not a
    // valid time.
    const QString last = o.value(QLatin1String("lastConnection")).toString();
    if (!last.isEmpty() && !QDateTime::fromString(last, kTimeFormat).isValid())
        return QStringLiteral("\"lastConnection\" is no time");
    return {};
}
} // namespace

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
    // The descriptor list is a sequence of protocols, each itself a sequence: here the RFCOMM UUID
    // followed by its channel. serverChannel() looks the channel up in this structure, so toJson()
    // depends on the nesting.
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
    // A description without an RFCOMM channel (-1) is written with the one a missing port reads as,
    // so that the file holds only what loads again.
    const int channel = device.serviceInfo.serverChannel();
    json.insert("port", channel >= MinChannel && channel <= MaxChannel ? channel : 2);
    json.insert("serviceUuid", device.serviceInfo.serviceUuid().toString(QUuid::WithBraces).toLower());
}

// Counts the UTF-8 bytes the name would take without encoding it. Up to 82 units the name returns
// at once (82 * 3 = 246); from 83 units on the characters are measured one by one.
QString PairedDeviceStore::boundedName(const QString &name, bool *cut)
{
    if (cut)
        *cut = false;
    // Three bytes at most per UTF-16 unit: a short name needs no count.
    if (name.size() * 3 <= MaxNameBytes)
        return name;
    int bytes = 0;
    qsizetype end = 0;
    while (end < name.size()) {
        const QChar c = name.at(end);
        // A surrogate pair is one character of 4 bytes and must advance by two units, or the cut
        // could fall between its halves. A lone surrogate counts 3 bytes, the size of the
        // replacement character it is encoded as.
        const bool pair = c.isHighSurrogate() && end + 1 < name.size() && name.at(end + 1).isLowSurrogate();
        const int size = pair ? 4 : c.unicode() < 0x80 ? 1 : c.unicode() < 0x800 ? 2 : 3;
        // The check comes before the character is counted, so it is kept whole or left out. With
        // 83 characters of 3 bytes, the count stops at 246, as 249 would exceed the limit, and 82
        // characters remain.
        if (bytes + size > MaxNameBytes)
            break;
        bytes += size;
        end += pair ? 2 : 1;
    }
    if (end == name.size())
        return name;
    if (cut)
        *cut = true;
    return name.left(end);
}

// Expects an object that refusal() has passed: missing keys take defaults here, but values are not
// checked again.
void PairedDeviceStore::fromJson(const QJsonObject &json, PairedDevice &device)
{
    bool aliasCut = false, nameCut = false;
    device.alias = boundedName(json.value("alias").toString(), &aliasCut);
    device.lastConnection = QDateTime::fromString(json.value("lastConnection").toString(), kTimeFormat);
    const QBluetoothAddress address(json.value("mac").toString());
    const QString name = boundedName(json.value("name").toString(), &nameCut);
    if (aliasCut || nameCut)
        qCWarning(lcBt).noquote() << "[Bt Manager] Paired device" << address.toString() << "has a name or alias"
                                  << "beyond" << MaxNameBytes << "bytes: cut to it";
    const QJsonValue port = json.value("port");
    // The narrowing to quint8 relies on a port already known to lie within 1 to 30; 258 would
    // otherwise wrap to 2.
    const quint8 channel = port.isDouble() ? quint8(port.toInt()) : quint8(2);
    QString uuidText = json.value("serviceUuid").toString();
    if (!uuidText.isEmpty() && !uuidText.startsWith('{'))
        uuidText = '{' + uuidText + '}';
    device.serviceInfo = serviceInfo(address, name, QBluetoothUuid(QUuid::fromString(uuidText)), channel);
}

bool PairedDeviceStore::keepBroken() const
{
    const QString broken = filePath() + QStringLiteral(".broken");
    // QFile::copy() does not overwrite, so an earlier copy has to go first. Only the latest
    // rejected file is therefore kept.
    QFile::remove(broken);
    const bool kept = QFile::copy(filePath(), broken);
    OwnerOnly::restrictFile(broken);
    return kept;
}

bool PairedDeviceStore::load()
{
    // Cleared before the file is opened, so that every early return leaves an empty list and a
    // count of zero rather than the results of an earlier load.
    m_devices.clear();
    m_refused = 0;
    QFile file(filePath());
    if (!file.open(QIODevice::ReadOnly)) {
        if (verbose)
            qCWarning(lcBt) << "[Bt Manager] Unable to open devices file for reading!";
        return false;
    }
    // A list of devices takes a few kilobytes; a larger file is not read into memory at all.
    const QByteArray bytes = file.size() > MaxFileBytes ? QByteArray() : file.read(MaxFileBytes + 1);
    // The read asks for one byte more than the limit, so a file that grew after its size was taken
    // is still recognised as too large.
    const bool tooLarge = file.size() > MaxFileBytes || bytes.size() > MaxFileBytes;
    file.close();
    if (tooLarge) {
        qCWarning(lcBt) << "pairedDevices.json is larger than" << MaxFileBytes
                        << "bytes; it is kept as pairedDevices.json.broken and the list starts empty";
        keepBroken();
        return false;
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        if (verbose)
            qCWarning(lcBt) << "[Bt Manager] Wrong paired devices format: " << error.errorString();
        keepBroken();
        return false;
    }
    // An empty array and an empty object both count as a valid empty list: the result is true and
    // no copy is set aside.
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
    QString firstRefusal;
    const QJsonArray elements = doc.array();
    for (qsizetype i = 0; i < elements.size(); ++i) {
        const QString problem = refusal(elements.at(i));
        if (!problem.isEmpty()) {
            // The count rises for each refused element, but only the first reason is kept for the
            // log. Entries are numbered from 1 there.
            if (m_refused++ == 0)
                firstRefusal = QStringLiteral("entry %1: %2").arg(i + 1).arg(problem);
            continue;
        }
        PairedDevice device;
        fromJson(elements.at(i).toObject(), device);
        if (verbose)
            qCDebug(lcBt) << "[Bt Manager] Loaded device: " << device.serviceInfo.device().name();
        m_devices << device;
    }
    if (m_refused > 0) {
        // The next save drops them: the file as it was stays beside the new one.
        qCWarning(lcBt).noquote() << QStringLiteral(
                                         "pairedDevices.json: %1 entries are no paired devices and were left "
                                         "out (%2); the file is kept as pairedDevices.json.broken")
                                         .arg(m_refused)
                                         .arg(firstRefusal);
        keepBroken();
    }
    return true;
}

bool PairedDeviceStore::save() const
{
    // The array keeps the list's order, which is how the most recent device is still first after
    // loading.
    QJsonArray array;
    for (const PairedDevice &d : m_devices) {
        QJsonObject o;
        toJson(d, o);
        array << o;
    }
    const QByteArray bytes = QJsonDocument(array).toJson(QJsonDocument::Indented);
    QString reason;
    if (!AtomicFile::write(filePath(), bytes, &reason, AtomicFile::Access::OwnerOnly)) {
        if (verbose)
            qCWarning(lcBt) << "[Bt Manager] Unable to write to devices file!" << reason;
        return false;
    }
    return true;
}

void PairedDeviceStore::add(const QBluetoothServiceInfo &service, const QDateTime &now)
{
    const QBluetoothAddress address = service.device().address();
    // The search does not stop at a match, so with duplicate addresses the last one is taken.
    // setAlias() searches from the end and picks the same entry.
    int found = -1;
    for (int i = 0; i < m_devices.size(); ++i)
        if (m_devices.at(i).serviceInfo.device().address() == address)
            found = i;
    if (found >= 0) {
        // A known device keeps its stored service and alias; of the arguments only the time is
        // used. Adding C to A, B, C gives C, A, B.
        PairedDevice d = m_devices.takeAt(found);
        d.lastConnection = now;
        m_devices.prepend(d);
        return;
    }
    if (verbose)
        qCDebug(lcBt) << "[Bt Manager] addPairedDevice: not on list " << address.toString();
    QBluetoothServiceInfo kept = service;
    bool cut = false;
    const QString name = boundedName(service.device().name(), &cut);
    if (cut) {
        // device() returns a copy, so the shortened name takes effect only once the copy is set
        // back.
        QBluetoothDeviceInfo device = kept.device();
        device.setName(name);
        kept.setDevice(device);
    }
    // The alias of a new device starts as its name, already held to the limit.
    m_devices.prepend(PairedDevice{kept, now, name});
}

bool PairedDeviceStore::remove(const QString &mac)
{
    for (int i = 0; i < m_devices.size(); ++i) {
        // toString() writes upper-case hexadecimal with colons, so a lower-case address matches
        // nothing.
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
            // An alias that is too long is shortened without notice, and the result is still true.
            m_devices[i].alias = boundedName(alias);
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
        // The address needs no replacing, as it holds only hexadecimal digits and colons. An alias
        // "Room 2;left" is listed as "Room 2 left".
        entries << alias + QLatin1Char(',') + d.serviceInfo.device().address().toString();
    }
    return entries.join(QLatin1Char(';'));
}
