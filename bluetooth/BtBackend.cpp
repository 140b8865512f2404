/*
 * Supplies the process with one Bluetooth backend, a factory whose adapter, discovery and socket
 * objects all come from the same family, real or simulated. The backend is built on first use from
 * the site configuration and kept in a global that a mutex guards.
 */
#include "BtBackend.h"

#include "QtBtAdapter.h"
#include "QtBtDiscovery.h"
#include "QtBtStreamSocket.h"
#include "SimBluetoothEnvironment.h"
#include "SimBtAdapter.h"
#include "SimBtDiscovery.h"
#include "SimBtStreamSocket.h"

#include "SiteConfig.h"

#include "LogCategories.h"
#include <QDebug>
#include <QMutex>

namespace {

class QtBackend : public BtBackend
{
public:
    QString name() const override { return QStringLiteral("qt"); }
    BtAdapter *createAdapter(QObject *parent) override { return new QtBtAdapter(parent); }
    BtDiscovery *createDiscovery(QObject *parent) override { return new QtBtDiscovery(parent); }
    BtStreamSocket *createSocket(QObject *parent) override { return new QtBtStreamSocket(parent); }
};

class SimBackend : public BtBackend
{
public:
    SimBackend()
    {
        const QString file = SiteConfig::value(SiteConfig::BtSimEnvironment);
        QString error;
        // An unreadable file is only logged; the backend is still created.
        if (!file.isEmpty() && !SimBluetoothEnvironment::instance().loadFile(file, &error))
            qCWarning(lcBt) << "[Bt Backend] simulated environment not readable:" << file << error;
    }
    QString name() const override { return QStringLiteral("sim"); }
    BtAdapter *createAdapter(QObject *parent) override { return new SimBtAdapter(parent); }
    BtDiscovery *createDiscovery(QObject *parent) override { return new SimBtDiscovery(parent); }
    BtStreamSocket *createSocket(QObject *parent) override { return new SimBtStreamSocket(parent); }
};

QMutex g_lock;
std::unique_ptr<BtBackend> g_backend;

} // namespace

std::unique_ptr<BtBackend> BtBackend::create(const QString &name)
{
    // The match is exact and case-sensitive. An empty name selects qt silently, any other unknown
    // name does so with a warning.
    if (name == QLatin1String("sim"))
        return std::make_unique<SimBackend>();
    if (!name.isEmpty() && name != QLatin1String("qt"))
        qCWarning(lcBt) << "[Bt Backend] unknown backend" << name << "- using qt";
    return std::make_unique<QtBackend>();
}

BtBackend &BtBackend::instance()
{
    // The lock covers creation and lookup, not later use of the returned reference.
    QMutexLocker guard(&g_lock);
    if (!g_backend)
        g_backend = create(SiteConfig::value(SiteConfig::BtBackend));
    return *g_backend;
}

// Destroys the previous backend, so references obtained earlier from instance() must no longer be
// used.
void BtBackend::setInstance(std::unique_ptr<BtBackend> backend)
{
    QMutexLocker guard(&g_lock);
    g_backend = std::move(backend);
}
