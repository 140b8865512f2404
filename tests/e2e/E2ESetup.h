#pragma once

#include <QObject>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class DeviceShadowKeys;
class E2EControl;
class MainController;
class ProjectEnums;
class QQmlEngine;
class ScreeningController;
class SimDeviceProcess;
class TestDataHome;
class ZvScreening;

// Set-up hook of the end-to-end Quick Tests: a private data folder, the test's own
// zv-device-sim announcing into a private environment file, the simulated Bluetooth backend
// pointed at it with scaled timers, and the real MainController with everything the
// application publishes beside it. The simulator stops when the test ends.
class E2ESetup : public QObject
{
    Q_OBJECT

public:
    E2ESetup(QStringList simArgs, double timeScale);
    ~E2ESetup() override;

public slots:
    void applicationAvailable();
    void qmlEngineAvailable(QQmlEngine *engine);
    void cleanupTestCase();

private:
    QStringList m_simArgs;
    double m_timeScale;
    QTemporaryDir m_simDir;
    std::unique_ptr<TestDataHome> m_home;
    std::unique_ptr<SimDeviceProcess> m_sim;
    std::unique_ptr<MainController> m_controller;
    std::unique_ptr<ProjectEnums> m_enums;
    std::unique_ptr<DeviceShadowKeys> m_shadowKeys;
    std::unique_ptr<E2EControl> m_e2e;
    std::unique_ptr<ZvScreening> m_screening;
    std::unique_ptr<ScreeningController> m_screeningController;
};
