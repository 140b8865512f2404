/*
 * Builds the surroundings of an end-to-end run in two stages. applicationAvailable() prepares the
 * folders, the simulator and the environment, then the controller and the QML registrations;
 * qmlEngineAvailable() needs that controller for the storage path and adds the screening objects
 * to the root context. QML gets plain pointers while the members here keep ownership.
 * cleanupTestCase() is both a slot and the destructor's work.
 */
#include "E2ESetup.h"

#include "E2EControl.h"
#include "MainController.h"
#include "ProjectEnums.h"
#include "ScreeningController.h"
#include "SimDeviceProcess.h"
#include "SiteConfig.h"
#include "TestDataHome.h"
#include "Timing.h"
#include "ZvScreening.h"
#include "device/DeviceRecordReader.h"
#include "device/DeviceShadowKeys.h"
#include "patients/PatientResultsController.h"
#include "reports/DetailedSurfaces.h"
#include "reports/WavefrontAngleFormatter.h"

#include <QDir>
#include <QFile>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQml>

E2ESetup::E2ESetup(QStringList simArgs, double timeScale)
    : m_simArgs(std::move(simArgs))
    , m_timeScale(timeScale)
{}

E2ESetup::~E2ESetup()
{
    cleanupTestCase();
}

void E2ESetup::applicationAvailable()
{
    m_home = std::make_unique<TestDataHome>();
    // A Documents folder of the run's own, where the file dialogs open.
    const QString config = m_home->path() + QStringLiteral("/config");
    const QString documents = m_home->path() + QStringLiteral("/Documents");
    QDir().mkpath(config);
    QDir().mkpath(documents);
    // On Linux, QStandardPaths looks up the Documents folder in user-dirs.dirs under
    // XDG_CONFIG_HOME, so both must be in place before a dialog asks for it.
    QFile dirs(config + QStringLiteral("/user-dirs.dirs"));
    if (!dirs.open(QIODevice::WriteOnly) ||
        dirs.write(QStringLiteral("XDG_DOCUMENTS_DIR=\"%1\"\n").arg(documents).toUtf8()) < 0)
        qFatal("[E2ESetup] cannot write %s", qPrintable(dirs.fileName()));
    dirs.close();
    qputenv("XDG_CONFIG_HOME", config.toUtf8());
    const QString env = m_simDir.filePath(QStringLiteral("environment.json"));
    m_sim = std::make_unique<SimDeviceProcess>();
    // The announce path given here is the one ZV_BT_SIM_ENV carries below; that shared file joins
    // the simulator and the Bluetooth backend.
    if (!m_sim->start(m_simArgs + QStringList{QStringLiteral("--announce"), env}))
        qFatal("[E2ESetup] zv-device-sim did not start with %s", qPrintable(m_simArgs.join(QLatin1Char(' '))));

    qputenv("ZV_PAIRING_KEY", "0x0123456789ABCDEF"); // the simulator's test key
    qputenv("ZV_BT_BACKEND", "sim");
    qputenv("ZV_BT_SIM_ENV", env.toUtf8());
    qputenv("ZV_CLOUD_BASE_URL", "http://127.0.0.1:9"); // cloud checks fail at once, offline
    // Stays after the last qputenv and before MainController, so the controller is built with this
    // run's settings.
    SiteConfig::reload();
    Timing::setScale(m_timeScale);

    m_controller = std::make_unique<MainController>();
    m_enums = std::make_unique<ProjectEnums>();
    m_shadowKeys = std::make_unique<DeviceShadowKeys>();
    m_e2e = std::make_unique<E2EControl>(m_sim.get());
    qmlRegisterSingletonInstance("ZenvaraOne.Cpp.Extensions", 1, 0, "MainController", m_controller.get());
    qmlRegisterSingletonInstance("ZenvaraOne.Cpp.Extensions", 1, 0, "ENUMS", m_enums.get());
    qmlRegisterSingletonInstance("ZenvaraOne.Cpp.Extensions", 1, 0, "SHADOW_KEYS", m_shadowKeys.get());
    qmlRegisterSingletonInstance("ZenvaraOne.Test", 1, 0, "E2E", m_e2e.get());
    WavefrontAngleFormatter::registerQmlType();
    DetailedSurfaces::registerQmlType();
    DeviceRecordReader::registerQmlType();
    PatientResultsController::registerQmlType();
}

void E2ESetup::qmlEngineAvailable(QQmlEngine *engine)
{
    // As the application publishes them (the developer setting off).
    engine->setOfflineStoragePath(m_controller->getPatientsDir());
    QQmlContext *root = engine->rootContext();
    root->setContextProperty(QStringLiteral("QtOsName"), QStringLiteral("End-to-end test OS"));
    root->setContextProperty(QStringLiteral("makerWebSiteUrl"), QString());
    // Each property gets an address made from its own name: manualLinkUrl has the host
    // manualLinkUrl.test. The .test domain is reserved, so it leads to no public site.
    for (const char *name : {"manualLinkUrl", "contactPageUrl", "userManualsPageUrl", "appStorePageUrl"})
        root->setContextProperty(QLatin1String(name), QStringLiteral("https://%1.test/").arg(QLatin1String(name)));
    root->setContextProperty(QStringLiteral("devAutoConnect"), false);
    m_screening = std::make_unique<ZvScreening>();
    root->setContextProperty(QStringLiteral("ZvScreening"), m_screening.get());
    m_screening->load();
    m_screeningController = std::make_unique<ScreeningController>(m_screening.get());
    // The engine derives this path from the storage path set above and returns it without an
    // extension; LocalStorage adds .sqlite to its files, so the suffix is needed to name the same
    // database.
    m_screeningController->setDbPath(QDir::toNativeSeparators(
        engine->offlineStorageDatabaseFilePath(QStringLiteral("Patients_client_v2.0")) + QStringLiteral(".sqlite")));
    root->setContextProperty(QStringLiteral("screeningController"), m_screeningController.get());
}

void E2ESetup::cleanupTestCase()
{
    // The controller stops its threads before the simulator and the data folder go.
    m_screeningController.reset();
    // Goes after m_screeningController, which was constructed with a raw pointer to it.
    m_screening.reset();
    m_controller.reset();
    // Null on a second call, or when applicationAvailable() never ran. reset() on an empty pointer
    // does nothing, so the whole method can be repeated.
    if (m_sim)
        m_sim->stop();
    m_sim.reset();
    m_home.reset();
}
