#pragma once

#include <QObject>
#include <QTemporaryDir>

#include <memory>

class QQmlEngine;
class FakeMainController;
class ProjectEnums;
class DeviceShadowKeys;
class QmlTestSupport;
class ShellTestSupport;
class FixtureScreening;
class FakeScreeningController;

// Set-up hook of the Qt Quick tests: registers the fake MainController beside the real
// ENUMS and SHADOW_KEYS in ZenvaraOne.Cpp.Extensions 1.0, and points every test engine's
// offline storage at a private folder that holds the shipped translation database. Publishes
// the real ZvScreening, on its own data folder with the fixture guideline file, and a fake
// batch screening controller the tests drive.
class QmlTestSetup : public QObject
{
    Q_OBJECT

public:
    QmlTestSetup();
    ~QmlTestSetup() override;

public slots:
    void applicationAvailable();
    void qmlEngineAvailable(QQmlEngine *engine);

private:
    QTemporaryDir m_storage;
    std::unique_ptr<FakeMainController> m_controller;
    std::unique_ptr<ProjectEnums> m_enums;
    std::unique_ptr<DeviceShadowKeys> m_shadowKeys;
    std::unique_ptr<QmlTestSupport> m_support;
    std::unique_ptr<ShellTestSupport> m_shell;
    std::unique_ptr<FixtureScreening> m_screening;
    std::unique_ptr<FakeScreeningController> m_screeningController;
};
