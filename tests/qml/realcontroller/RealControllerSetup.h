#pragma once

#include <QObject>
#include <QStringList>

#include <memory>

class DeviceShadowKeys;
class MainController;
class ProjectEnums;
class QQmlEngine;
class TestDataHome;

// Set-up hook: the real MainController in a private local data folder that holds the patient
// fixture, published as the application publishes it, and the names of the members the
// interface contract still marks pending (context property "pendingMembers"), so a test of
// a member not built yet is skipped with its reason instead of failing.
class RealControllerSetup : public QObject
{
    Q_OBJECT

public:
    RealControllerSetup();
    ~RealControllerSetup() override;

public slots:
    void applicationAvailable();
    void qmlEngineAvailable(QQmlEngine *engine);
    void cleanupTestCase();

private:
    std::unique_ptr<TestDataHome> m_home;
    std::unique_ptr<MainController> m_controller;
    std::unique_ptr<ProjectEnums> m_enums;
    std::unique_ptr<DeviceShadowKeys> m_shadowKeys;
    QStringList m_pending;
};
