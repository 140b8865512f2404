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
// and the protocol violations it has seen; and, for the cloud roads, a scripted HTTP server on
// loopback that stands in for the cloud service and the connectivity endpoint.
class E2EControl : public QObject
{
    Q_OBJECT

public:
    explicit E2EControl(SimDeviceProcess *sim, QObject *parent = nullptr);
    ~E2EControl() override;

    // One command of the simulator's control channel ({"cmd": ...}); its reply, or an empty
    // object when none came.
    Q_INVOKABLE QVariantMap control(const QVariantMap &command);
    // The simulated device switched off (its process ends, its links close) and on again on the
    // same ports; false when it did not come back. control() and violations() wait for a device
    // that is on.
    Q_INVOKABLE void switchDeviceOff();
    Q_INVOKABLE bool switchDeviceOn();
    // Every violation the simulator reported, on its control channel or in its transcript.
    Q_INVOKABLE QVariantList violations();
    // A file the application wrote (a saved export), as UTF-8 text; "" when it cannot be read.
    Q_INVOKABLE QString readFile(const QString &path);
    // A path for such a file in a folder of the test's own.
    Q_INVOKABLE QString temporaryPath(const QString &name);
    // Writes a small PNG picture (its folders made); false when it cannot be written.
    Q_INVOKABLE bool writePicture(const QString &path, int width, int height);
    // Whether two files hold the same bytes (false when either cannot be read).
    Q_INVOKABLE bool sameBytes(const QString &first, const QString &second);
    // The text of a PDF file as pdftotext reads it; "" when it cannot be read.
    Q_INVOKABLE QString pdfText(const QString &path);
    // A new empty folder of the test's own (its path), and the names of the files in a folder.
    Q_INVOKABLE QString makeFolder(const QString &name);
    Q_INVOKABLE QStringList fileNames(const QString &folder);
    // Runs a program to its end: {"exitCode", "output" (standard output and error)}.
    Q_INVOKABLE QVariantMap run(const QString &program, const QStringList &arguments);
    // The reports the application opened for viewing (nothing is started in tests).
    Q_INVOKABLE QStringList openedReports() const { return m_opened; }
    // A support archive as the application's reader opens it ({} when it cannot), and one
    // written in the test's folder holding `contentBase64` as its file: its path.
    Q_INVOKABLE QVariantMap readSupportArchive(const QString &path);
    Q_INVOKABLE QString writeSupportArchive(const QString &name, const QString &contentBase64,
                                            const QString &devicePath, const QString &filename);
    // A plain file in the test's folder: its path.
    Q_INVOKABLE QString writeFile(const QString &name, const QString &text);
    // The simulator's transcript so far, one object a line.
    Q_INVOKABLE QVariantList transcript();
    // startHttp(), with the sign-in and the firmware version requests answered with
    // `firmwareVersion`.
    Q_INVOKABLE bool startCloud(const QString &firmwareVersion);
    // The raw query strings of the requests the server received on `path`.
    Q_INVOKABLE QStringList cloudQueries(const QString &path);
    // What a controller created afresh on the same data folder answers for the login lock.
    Q_INVOKABLE int lockSecondsOfANewController();

    // The open file dialog of the controller, driven as a user does (tests/common/FileDialogDriver.h):
    // its state {open, title, folder, name, acceptText, acceptEnabled}, a name typed over its
    // name field, one click on its accept (true) or cancel button (false when there is none or
    // it is disabled). documentsFolder() is the user's Documents folder (the run's own);
    // goToFolder(path) shows another folder in the dialog, as a user's walk through the folders.
    Q_INVOKABLE QVariantMap fileDialog();
    Q_INVOKABLE bool typeInFileDialog(const QString &text);
    Q_INVOKABLE bool clickFileDialog(bool accept, bool replace = false);
    Q_INVOKABLE QString documentsFolder();
    Q_INVOKABLE bool goToFolder(const QString &path);

    // Starts the server and points the cloud site values and CONNECTIVITY_CHECK_URL
    // ("<base>/connectivity") at it; the base URL, or "" when it could not listen.
    Q_INVOKABLE QString startHttp();
    // Appends a reply to the sequence of method + path (the last one repeats).
    Q_INVOKABLE void scriptHttp(const QString &method, const QString &path, int status, const QString &body);
    // The same with the reply's details: {method, path, status (200), body (JSON text) or base64
    // (binary bytes), delayMs (0)}.
    Q_INVOKABLE void scriptHttpReply(const QVariantMap &reply);
    // Stops listening and closes its connections: the next requests are refused.
    Q_INVOKABLE void stopHttp();
    // The bodies of the requests that reached the path, as UTF-8 text.
    Q_INVOKABLE QStringList httpBodies(const QString &path) const;
    // The multipart files those requests carried: {filename, base64} each.
    Q_INVOKABLE QVariantList httpUploads(const QString &path) const;
    // The file's bytes as base64 ("" when it cannot be read).
    Q_INVOKABLE QString fileBase64(const QString &path);
    // How many requests reached the path.
    Q_INVOKABLE int httpRequestCount(const QString &path) const;

private:
    SimDeviceProcess *m_sim;
    QTemporaryDir m_files;
    QStringList m_opened;
    std::unique_ptr<ScriptedHttpServer> m_http;
};
