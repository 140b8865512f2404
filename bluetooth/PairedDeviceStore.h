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
    // RFCOMM server channels; "port" of the file holds one.
    static constexpr int MinChannel = 1;
    static constexpr int MaxChannel = 30;
    // A Bluetooth device name is at most 248 bytes of UTF-8; names and aliases are held to it.
    static constexpr int MaxNameBytes = 248;
    // The name cut to MaxNameBytes at a character's end; *cut tells whether it was longer.
    static QString boundedName(const QString &name, bool *cut = nullptr);
    // A file beyond this is not read (it is kept as pairedDevices.json.broken).
    static constexpr qint64 MaxFileBytes = 4 * 1024 * 1024;

    explicit PairedDeviceStore(const QString &dir);

    QString filePath() const;
    const QList<PairedDevice> &devices() const { return m_devices; }

    // Replaces the list with the file's entries; a file that does not load gives an empty list and
    // is kept beside it as pairedDevices.json.broken. An element that is no device entry (not an
    // object, a key of another type, a port that is no RFCOMM channel, a malformed address, UUID
    // or time) is left out, logged, and the file kept aside the same way.
    bool load();
    // Elements the last load left out.
    int refusedCount() const { return m_refused; }
    // Writes the whole list (0600); a failed write leaves the old file whole.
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
    int m_refused = 0;
};
