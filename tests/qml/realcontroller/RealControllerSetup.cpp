/*
 * Sets up a QML test run around the real controller. Before an engine exists it makes the data
 * folder, the controller and the patient fixture and registers the QML singletons; once there is
 * an engine it hands over the pending names read from the contract file. The clean-up then
 * releases the controller and the folder, in that order.
 */
#include "RealControllerSetup.h"

#include "MainController.h"
#include "PatientFixture.h"
#include "ProjectEnums.h"
#include "TestDataHome.h"
#include "device/DeviceRecordReader.h"
#include "device/DeviceShadowKeys.h"
#include "patients/PatientResultsController.h"
#include "reports/DetailedSurfaces.h"
#include "reports/WavefrontAngleFormatter.h"

#include <QFile>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQml>

namespace {

// Names of the members marked pending in the contract (its third column on).
QStringList pendingNames(const QString &path)
{
    QStringList names;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qWarning() << "[RealControllerSetup] Cannot read the interface contract" << path;
        return names;
    }
    while (!f.atEnd()) {
        // A line "|foo(int)|x|pending|" splits into "", "foo(int)", "x", "pending", "": cell 1 is
        // the signature, cell 3 the state, and the name kept is "foo".
        const QStringList cols = QString::fromUtf8(f.readLine()).split(QLatin1Char('|'));
        if (cols.size() < 4 || cols.at(3).trimmed() != QLatin1String("pending"))
            continue;
        const QString signature = cols.at(1).trimmed();
        // Without a "(" indexOf gives -1, and left(-1) returns the whole text, so a property name
        // is kept as it is.
        names << signature.left(signature.indexOf(QLatin1Char('(')));
    }
    // Overloads differ in their arguments alone and leave the same name here.
    names.removeDuplicates();
    return names;
}

} // namespace

RealControllerSetup::RealControllerSetup() = default;
RealControllerSetup::~RealControllerSetup() = default;

void RealControllerSetup::applicationAvailable()
{
    m_home = std::make_unique<TestDataHome>();
    m_controller = std::make_unique<MainController>();
    PatientFixture fixture(m_home->appDataDir());
    if (!fixture.build())
        qWarning() << "[RealControllerSetup] The patient fixture could not be built";
    m_enums = std::make_unique<ProjectEnums>();
    m_shadowKeys = std::make_unique<DeviceShadowKeys>();
    m_pending = pendingNames(QStringLiteral(ZV_UI_CONTRACT));

    // QML gets a plain pointer: the unique_ptr members stay the owners and must outlive its use.
    qmlRegisterSingletonInstance("ZenvaraOne.Cpp.Extensions", 1, 0, "MainController", m_controller.get());
    qmlRegisterSingletonInstance("ZenvaraOne.Cpp.Extensions", 1, 0, "ENUMS", m_enums.get());
    qmlRegisterSingletonInstance("ZenvaraOne.Cpp.Extensions", 1, 0, "SHADOW_KEYS", m_shadowKeys.get());
    WavefrontAngleFormatter::registerQmlType();
    DetailedSurfaces::registerQmlType();
    DeviceRecordReader::registerQmlType();
    PatientResultsController::registerQmlType();
}

void RealControllerSetup::qmlEngineAvailable(QQmlEngine *engine)
{
    engine->rootContext()->setContextProperty(QStringLiteral("pendingMembers"), m_pending);
}

void RealControllerSetup::cleanupTestCase()
{
    // The controller stops its threads before its data folder goes.
    m_controller.reset();
    m_home.reset();
}
