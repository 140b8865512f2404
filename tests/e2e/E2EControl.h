#pragma once

#include <QJsonObject>
#include <QObject>
#include <QTemporaryDir>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

class ScriptedHttpServer;
class SimDeviceProcess;

// The end-to-end tests' view of their simulated device (singleton E2E): its control channel
// and the protocol violations it has seen.
class E2EControl : public QObject
{
    Q_OBJECT

public:
    explicit E2EControl(SimDeviceProcess *sim, QObject *parent = nullptr);
    ~E2EControl() override;

    // One command of the simulator's control channel ({"cmd": ...}); its reply, or an empty
    // object when none came.
    Q_INVOKABLE QVariantMap control(const QVariantMap &command);
    // Every violation the simulator reported, on its control channel or in its transcript.
    Q_INVOKABLE QVariantList violations();
    // A file the application wrote (a saved export), as UTF-8 text; "" when it cannot be read.
    Q_INVOKABLE QString readFile(const QString &path);
    // A path for such a file in a folder of the test's own.
    Q_INVOKABLE QString temporaryPath(const QString &name);
    // The simulator's transcript so far, one object a line.
    Q_INVOKABLE QVariantList transcript();
    // A scripted cloud server on 127.0.0.1 that answers the firmware version requests with
    // `firmwareVersion`; the site values point the controller's cloud jobs at it.
    Q_INVOKABLE bool startCloud(const QString &firmwareVersion);
    // The raw query strings of the requests the cloud server received on `path`.
    Q_INVOKABLE QStringList cloudQueries(const QString &path);
    // What a controller created afresh on the same data folder answers for the login lock.
    Q_INVOKABLE int lockSecondsOfANewController();

private:
    SimDeviceProcess *m_sim;
    QTemporaryDir m_files;
    std::unique_ptr<ScriptedHttpServer> m_cloud;
};
