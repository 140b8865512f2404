/*
 * Starts a simulated device, points the application at it through environment variables, loads the
 * real scene, logs in with a new PIN and waits until the panel shows the device, then saves a
 * picture. The order matters: the environment is complete before the site configuration is
 * reloaded and the controller is built, and the QML types are registered before the scene loads.
 * Exit code 2 means that the simulator or the window did not come up, 1 that a later step failed.
 */
#include "DevicePreview.h"

#include "DevicePanelProbe.h"
#include "LoginDriver.h"
#include "MainController.h"
#include "PreviewSettle.h"
#include "ProjectEnums.h"
#include "SimDeviceProcess.h"
#include "SiteConfig.h"
#include "Timing.h"
#include "device/DeviceRecordReader.h"
#include "device/DeviceShadowKeys.h"
#include "patients/PatientResultsController.h"
#include "reports/DetailedSurfaces.h"
#include "reports/WavefrontAngleFormatter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtDebug>

#include <functional>

namespace {

// The window is tall enough to show the whole device state text.
constexpr int kWidth = 1280;
constexpr int kHeight = 1200;
const char *const kPin = "2468"; // the preview's own data folder only

using DevicePanelProbe::barSerialText;
using DevicePanelProbe::cardCount;
using DevicePanelProbe::findItem;
using DevicePanelProbe::topPage;

[[maybe_unused]] QQuickItem *onTopPage(QQuickWindow *window, const QString &name)
{
    QQuickItem *page = topPage(window);
    return findItem(page, name);
}

bool click(QQuickWindow *window, QQuickItem *item)
{
    if (!item || !item->isVisible() || !item->isEnabled())
        return false;
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    return true;
}

// Waits a moment before grabbing, because the grab shows whatever the scene looks like right then.
// The image format follows the suffix of the file name.
bool save(QQuickWindow *window, const QString &file)
{
    settle(300);
    const QImage shot = window->grabWindow();
    if (shot.isNull() || !shot.save(file)) {
        qWarning() << "[shell-preview] cannot write" << file;
        return false;
    }
    return true;
}

} // namespace

int DevicePreview::run(const QString &outDir, const QString &profile)
{
    QDir().mkpath(outDir);
    // Both folders are deleted when run returns. Locals go in reverse order, so the simulator,
    // declared after simDir, ends before the folder with its environment file is removed.
    QTemporaryDir dataHome;
    QTemporaryDir simDir;
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());

    const QString env = simDir.filePath(QStringLiteral("environment.json"));
    SimDeviceProcess sim;
    // The file named after --announce is the one ZV_BT_SIM_ENV names below; through this shared
    // path the simulated backend is directed to this simulator.
    if (!sim.start({QStringLiteral("--profile"), profile, QStringLiteral("--announce"), env})) {
        qWarning() << "[shell-preview] zv-device-sim did not start";
        return 2;
    }
    // The serial number is asked of the simulator itself, so the later comparison with the top bar
    // works for whichever profile was started.
    const QJsonObject device = sim.control({{"cmd", "getState"}}).value("state").toObject();
    const QString serial = device.value("serialNumber").toString();

    qputenv("ZV_PAIRING_KEY", "0x0123456789ABCDEF"); // the simulator's test key
    qputenv("ZV_PAIRING_REQUIRE_INTEGRITY", "0");
    qputenv("ZV_BT_BACKEND", "sim");
    qputenv("ZV_BT_SIM_ENV", env.toUtf8());
    qputenv("ZV_DEV_AUTO_CONNECT", "1");
    qputenv("ZV_CLOUD_BASE_URL", "http://127.0.0.1:9"); // no firmware check leaves the machine
    SiteConfig::reload();
    Timing::setScale(0.1);

    int code = 0;
    {
        // The engine is declared after the controller and the other singletons, so it is destroyed
        // first, while the objects its QML refers to still exist.
        MainController controller;
        ProjectEnums enums;
        DeviceShadowKeys shadowKeys;
        qmlRegisterSingletonInstance("ZenvaraOne.Cpp.Extensions", 1, 0, "MainController", &controller);
        WavefrontAngleFormatter::registerQmlType();
        DetailedSurfaces::registerQmlType();
        DeviceRecordReader::registerQmlType();
        PatientResultsController::registerQmlType();
        qmlRegisterSingletonInstance("ZenvaraOne.Cpp.Extensions", 1, 0, "ENUMS", &enums);
        qmlRegisterSingletonInstance("ZenvaraOne.Cpp.Extensions", 1, 0, "SHADOW_KEYS", &shadowKeys);

        QQmlApplicationEngine engine;
        engine.setOfflineStoragePath(controller.getPatientsDir());
        // Context properties are set before load, so bindings evaluated while main.qml is being
        // created find them.
        engine.rootContext()->setContextProperty(QStringLiteral("QtOsName"), QStringLiteral("Preview"));
        engine.rootContext()->setContextProperty(QStringLiteral("makerWebSiteUrl"), QString());
        engine.rootContext()->setContextProperty(QStringLiteral("devAutoConnect"),
                                                 SiteConfig::value(SiteConfig::DevAutoConnect) == QLatin1String("1"));
        engine.load(QUrl(QStringLiteral("qrc:/main.qml")));
        // A scene that fails to load leaves no root object, and a root that is not a window casts
        // to null; both end with code 2.
        auto *window =
            engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
        if (!window)
            return 2;
        window->resize(kWidth, kHeight);
        if (!QTest::qWaitForWindowExposed(window))
            return 2;

        // The PIN is set through the set-up screens, as a user sets it the first time, then typed on
        // the login page.
        const QString failed = LoginDriver::setFirstPin(window, QString::fromLatin1(kPin));
        // An empty result means the PIN was set. The chain then types it and waits up to 5 seconds
        // for the controller to agree, stopping at the first step that does not hold.
        if (!failed.isEmpty() || !LoginDriver::logIn(window, QString::fromLatin1(kPin)) ||
            !settleUntil([&] { return controller.isLoggedIn(); }, 5000)) {
            qWarning() << "[shell-preview] the login screens did not log in" << failed;
            return 1;
        }

        // The developer setting connects the first device the scan finds.
        const bool connected = settleUntil(
            [&] {
                // The page is looked up again at each poll, since it changes while the connection
                // is made and an older pointer could outlive its page. The space before the serial
                // number keeps a longer number with the same ending from matching: "X 9123" does
                // not pass for 123.
                QQuickItem *page = topPage(window);
                return page && page->property("__title").toString() == QLatin1String("DeviceConnectedPage") &&
                       barSerialText(page).endsWith(QLatin1Char(' ') + serial) && cardCount(page) > 0;
            },
            20000);
        if (!connected) {
            qWarning() << "[shell-preview] no connected device with its serial number and cards for" << serial
                       << "in the panel";
            // No return yet: the picture is still taken, so it shows the state in which the
            // connection got stuck.
            code = 1;
        }
        const QString first = QDir(outDir).filePath(QStringLiteral("device-connected.png"));
        if (!save(window, first))
            code = 1;
        qInfo().noquote() << "[shell-preview]" << first << (connected ? "ok" : "NOT CONNECTED");
        if (!connected)
            return code;
    }
    return code;
}
