#pragma once

#include <QBluetoothDeviceInfo>
#include <QBluetoothServiceInfo>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

struct PairedDevice
{
    QBluetoothServiceInfo serviceInfo;
    QDateTime lastConnection;
    QString alias;
};

// The devices connected before, most recent first, mirrored in pairedDevices.json.
class PairedDeviceStore
{
public:
    explicit PairedDeviceStore(const QString &dir);

    QString filePath() const;
    const QList<PairedDevice> &devices() const { return m_devices; }

    // Replaces the list with the file's entries; a file that does not load gives an empty list and
    // is kept beside it as pairedDevices.json.broken.
    bool load();
    // Writes the whole list; a failed write leaves the old file whole.
    bool save() const;
    // The device becomes the first entry with `now` as its last connection. Does not save.
    void add(const QBluetoothServiceInfo &service, const QDateTime &now);
    // Removes the first entry whose address text equals `mac` exactly; false when none does.
    bool remove(const QString &mac);
    // Sets the alias of the entry of that address (the last match); false when none matches.
    bool setAlias(const QBluetoothAddress &address, const QString &alias);
    // "alias,mac;alias,mac"; separators inside an alias become spaces.
    QString listString() const;

    static void toJson(const PairedDevice &device, QJsonObject &json);
    static void fromJson(const QJsonObject &json, PairedDevice &device);
    // The UI service of a device: UUID, device with class 0, RFCOMM channel.
    static QBluetoothServiceInfo serviceInfo(const QBluetoothAddress &address, const QString &name,
                                             const QBluetoothUuid &uuid, quint8 channel);

    bool verbose = false;

private:
    bool keepBroken() const;

    QString m_dir;
    QList<PairedDevice> m_devices;
};
