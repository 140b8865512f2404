/*
 * Builds the objects the QML tests talk to and publishes them in two stages. applicationAvailable
 * creates them and registers the types and singletons, which are process-wide. qmlEngineAvailable
 * then does what needs an engine: storage path, shell attachment and context properties. The
 * second stage uses objects made in the first, so the order matters.
 */
#include "QmlTestSetup.h"

#include "FakeMainController.h"
#include "FakeScreeningController.h"
#include "FixtureScreening.h"
#include "ProjectEnums.h"
#include "QmlTestSupport.h"
#include "ShellTestSupport.h"
#include "ZvScreening.h"
#include "device/DeviceRecordReader.h"
#include "device/DeviceShadowKeys.h"
#include "patients/PatientResultsController.h"
#include "reports/DetailedSurfaces.h"
#include "reports/WavefrontAngleFormatter.h"

#include <QCoreApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQml>

QmlTestSetup::QmlTestSetup() = default;
QmlTestSetup::~QmlTestSetup() = default;

void QmlTestSetup::applicationAvailable()
{
    QCoreApplication::setApplicationVersion(QStringLiteral(ZV_APP_VERSION));
    m_controller = std::make_unique<FakeMainController>();
    m_enums = std::make_unique<ProjectEnums>();
    m_shadowKeys = std::make_unique<DeviceShadowKeys>();
    m_support = std::make_unique<QmlTestSupport>(m_storage.path());
    // Runs before any engine exists, so the translation database is already in place when QML
    // first opens it.
    m_support->installLanguageDatabase();
    m_screening = std::make_unique<FixtureScreening>();
    // Hands over a plain pointer; ownership stays with m_screening here.
    m_support->setFixtureScreening(m_screening.get());
    m_screeningController = std::make_unique<FakeScreeningController>();

    // Registration does not take ownership, so the instances live in members of this object and
    // must outlast the engines that use them.
    qmlRegisterSingletonInstance("ZenvaraOne.Cpp.Extensions", 1, 0, "MainController", m_controller.get());
    qmlRegisterSingletonInstance("ZenvaraOne.Cpp.Extensions", 1, 0, "ENUMS", m_enums.get());
    qmlRegisterSingletonInstance("ZenvaraOne.Cpp.Extensions", 1, 0, "SHADOW_KEYS", m_shadowKeys.get());
    qmlRegisterSingletonInstance("ZenvaraOne.Test", 1, 0, "TestSupport", m_support.get());
    WavefrontAngleFormatter::registerQmlType();
    DetailedSurfaces::registerQmlType();
    DeviceRecordReader::registerQmlType();
    PatientResultsController::registerQmlType();
    m_shell = std::make_unique<ShellTestSupport>();
    qmlRegisterSingletonInstance("ZenvaraOne.Test", 1, 0, "ShellTestSupport", m_shell.get());
}

void QmlTestSetup::qmlEngineAvailable(QQmlEngine *engine)
{
    engine->setOfflineStoragePath(m_storage.path());
    // Qt's local storage keeps its files in a Databases folder under the offline storage path, so
    // this is the folder installLanguageDatabase fills.
    m_controller->setDatabasesDir(m_storage.path() + QStringLiteral("/Databases"));
    m_shell->attach(engine);
    // Without a usable fixture the name is not set at all, rather than set to null.
    if (m_screening->screening())
        engine->rootContext()->setContextProperty(QStringLiteral("ZvScreening"), m_screening->screening());
    engine->rootContext()->setContextProperty(QStringLiteral("screeningController"), m_screeningController.get());
}
