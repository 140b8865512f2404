#pragma once

#include <QString>

#include <memory>

class BtAdapter;
class BtDiscovery;
class BtStreamSocket;
class QObject;

// Makes the objects of the Bluetooth seam. "qt" (default) uses Qt Bluetooth; "sim" uses the
// simulated environment. Chosen by the site value BT_BACKEND (environment ZV_BT_BACKEND).
class BtBackend
{
public:
    virtual ~BtBackend() = default;
    virtual QString name() const = 0;
    virtual BtAdapter *createAdapter(QObject *parent) = 0;
    virtual BtDiscovery *createDiscovery(QObject *parent) = 0;
    virtual BtStreamSocket *createSocket(QObject *parent) = 0;

    // The backend of the process, made on first use from the configuration.
    static BtBackend &instance();
    // Replaces it (tests); nullptr returns to the configured one.
    static void setInstance(std::unique_ptr<BtBackend> backend);
    static std::unique_ptr<BtBackend> create(const QString &name);
};
