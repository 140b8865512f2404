// A controller test's simulated device: the simulated backend reading `env`, the device started
// announcing itself there under `mac`, and the controller connected to it as the discovery page
// does.
#pragma once

#include "BtBackend.h"
#include "MainController.h"
#include "ProjectEnums.h"
#include "SimBluetoothEnvironment.h"
#include "SimDeviceProcess.h"
#include "SiteConfig.h"
#include "Timing.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

namespace SimControllerLink {

inline void useSimulatedBackend(const QString &env, double scale)
{
    qputenv("ZV_PAIRING_KEY", "0x0123456789ABCDEF"); // test value, the simulator's default
    qputenv("ZV_PAIRING_REQUIRE_INTEGRITY", "0");
    qputenv("ZV_BT_BACKEND", "sim");
    qputenv("ZV_BT_SIM_ENV", env.toUtf8());
    SiteConfig::reload();
    Timing::setScale(scale);
    BtBackend::setInstance(BtBackend::create(SiteConfig::value(SiteConfig::BtBackend)));
}

inline bool start(SimDeviceProcess &sim, const QString &env, const QString &mac, const QStringList &args)
{
    QFile::remove(env);
    if (!sim.start(QStringList{"--announce", env, "--address", mac, "--ack-timeout-ms", "20000"} + args))
        return false;
    return SimBluetoothEnvironment::instance().loadFile(env);
}

inline bool connect(MainController &c, const QString &mac)
{
    QSignalSpy status(&c, &MainController::bluetoothStatusChanged);
    c.isDeviceNotConnectedPageActive(true);
    c.startScanning();
    if (!QTest::qWaitFor(
            [&] {
                return std::any_of(status.begin(), status.end(),
                                   [&](const QList<QVariant> &a) { return a.at(2).toString() == mac; });
            },
            5000))
        return false;
    c.connectToDevice(mac);
    return QTest::qWaitFor([&] { return c.bluetoothStatus() == int(ProjectEnums::CONNECTED); }, 5000);
}

} // namespace SimControllerLink
