#pragma once

#include <QBluetoothAddress>
#include <QBluetoothLocalDevice>
#include <QJsonObject>
#include <QList>
#include <QMutex>
#include <QSet>
#include <QString>

// The simulated Bluetooth world of the "sim" backend: an adapter, devices that listen on local
// TCP ports in place of RFCOMM channels, and the behaviour of discovery. Read from the JSON file
// named by the site value BT_SIM_ENV, or built in process by tests.
class SimBluetoothEnvironment
{
public:
    struct Device
    {
        QString name;
        QBluetoothAddress address;
        quint16 uiPort = 0; // RFCOMM channel 2
        quint16 dbPort = 0; // RFCOMM channel 1
    };

    struct Adapter
    {
        bool present = true;
        QBluetoothLocalDevice::HostMode hostMode = QBluetoothLocalDevice::HostConnectable;
        QSet<QString> paired; // addresses as text
        QBluetoothLocalDevice::Pairing pairingOutcome = QBluetoothLocalDevice::Paired;
        int pairingDelayMs = 200;
    };

    struct Discovery
    {
        int passMs = 500;
        QList<int> deviceErrors; // QBluetoothDeviceDiscoveryAgent::Error values, one per pass
    };

    static SimBluetoothEnvironment &instance();

    bool loadFile(const QString &path, QString *error = nullptr);
    void loadJson(const QJsonObject &json);
    QJsonObject toJson() const;
    void clear();

    Adapter adapter() const;
    void setAdapter(const Adapter &adapter);
    Discovery discovery() const;
    void setDiscovery(const Discovery &discovery);
    // Takes the error of the next discovery pass, -1 for none.
    int takeDiscoveryError();
    QList<Device> devices() const;
    void setDevices(const QList<Device> &devices);
    bool findDevice(const QBluetoothAddress &address, Device *out) const;
    void setPaired(const QBluetoothAddress &address, bool paired);

    // Adds or replaces the device of that address in the file (the simulator's --announce).
    static bool announce(const QString &path, const Device &device, QString *error = nullptr);

private:
    mutable QMutex m_lock;
    Adapter m_adapter;
    Discovery m_discovery;
    QList<Device> m_devices;
};
