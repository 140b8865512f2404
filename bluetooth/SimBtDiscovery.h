#pragma once

#include "BtDiscovery.h"

#include <QPointer>
#include <QTimer>

// Discovery over the simulated environment: one pass lasts passMs, then reports its devices
// (or the next configured error) and finishes.
class SimBtDiscovery : public BtDiscovery
{
    Q_OBJECT
public:
    explicit SimBtDiscovery(QObject *parent = nullptr);

    void startDeviceDiscovery() override;
    void stopDeviceDiscovery() override;
    bool isDeviceDiscoveryActive() const override { return m_devicePass->isActive(); }
    void startServiceDiscovery(const QBluetoothAddress &remote, const QBluetoothUuid &uuid) override;
    void stopServiceDiscovery() override;
    bool isServiceDiscoveryActive() const override { return m_servicePass->isActive(); }

private:
    void finishDevicePass();
    void finishServicePass();

    QTimer *m_devicePass;
    QTimer *m_servicePass;
    QBluetoothAddress m_serviceAddress;
    QBluetoothUuid m_serviceFilter;
};
