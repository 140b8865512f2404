/*
 * Gives an end-to-end test hands outside the application: a scripted HTTP server, the simulated
 * device process, files and folders on disk, external programs and the native file dialog. Most
 * calls take and return strings, lists and variant maps, so JSON and binary data are converted at
 * this boundary. The HTTP calls share m_http, which is null until startHttp succeeds and again
 * after stopHttp; scripting then does nothing and queries come back empty or zero. Replies must
 * therefore be scripted after the server has started. Files made by name go under the m_files
 * directory.
 */
#include "E2EControl.h"

#include "CloudTestFixture.h"
#include "FileDialogDriver.h"
#include "MainController.h"
#include "PdfGenerator.h"
#include "ScriptedHttpServer.h"
#include "SimDeviceProcess.h"
#include "SiteConfig.h"
#include "device/SupportArchive.h"

#include <QJsonArray>
#include <QJsonObject>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

// The simulator must be non-null and outlive the calls that use it, as they don't check the
// pointer. The opener appends through invokeMethod, so m_opened is changed in this object's own
// thread: at once if the caller is already there, otherwise through the event loop.
E2EControl::E2EControl(SimDeviceProcess *sim, QObject *parent)
    : QObject(parent)
    , m_sim(sim)
{
    // A finished report would start the desktop's PDF viewer.
    PdfGenerator::setUrlOpener(
        [this](const QUrl &url) { QMetaObject::invokeMethod(this, [this, url] { m_opened << url.toLocalFile(); }); });
}

E2EControl::~E2EControl() = default;

// Returns the base address, or an empty string if the server can't listen. A second call replaces
// the server, so replies scripted on the earlier one are gone.
QString E2EControl::startHttp()
{
    m_http = std::make_unique<ScriptedHttpServer>();
    if (!m_http->listen()) {
        // A server that isn't listening must not stay in m_http, because the other methods take
        // non-null to mean running.
        m_http.reset();
        return {};
    }
    const QString base = m_http->baseUrl();
    CloudTest::pointSiteAt(*m_http);
    qputenv("ZV_CONNECTIVITY_CHECK_URL", (base + QStringLiteral("/connectivity")).toUtf8());
    // The reload comes last so that whatever it reads already points to the new server.
    SiteConfig::reload();
    return base;
}

void E2EControl::scriptHttp(const QString &method, const QString &path, int status, const QString &body)
{
    if (m_http)
        m_http->script(method.toUtf8(), path.toUtf8(), ScriptedHttpServer::Reply::json(body.toUtf8(), status));
}

void E2EControl::scriptHttpReply(const QVariantMap &reply)
{
    if (!m_http)
        return;
    const int status = reply.value(QStringLiteral("status"), 200).toInt();
    // Binary bodies come in as base64, since a string can't carry arbitrary bytes. If both keys
    // are present, base64 wins and body is ignored.
    ScriptedHttpServer::Reply r =
        reply.contains(QStringLiteral("base64"))
            ? ScriptedHttpServer::Reply::bytes(
                  QByteArray::fromBase64(reply.value(QStringLiteral("base64")).toString().toLatin1()), status)
            : ScriptedHttpServer::Reply::json(reply.value(QStringLiteral("body")).toString().toUtf8(), status);
    r.delayMs = reply.value(QStringLiteral("delayMs"), 0).toInt();
    if (reply.value(QStringLiteral("stallMidBody")).toBool())
        r.mode = ScriptedHttpServer::Reply::Mode::StallMidBody;
    m_http->script(reply.value(QStringLiteral("method")).toString().toUtf8(),
                   reply.value(QStringLiteral("path")).toString().toUtf8(), r);
}

// Site settings and the connectivity variable are left as startHttp set them, so they still name
// the stopped server.
void E2EControl::stopHttp()
{
    m_http.reset();
}

int E2EControl::httpRequestCount(const QString &path) const
{
    return m_http ? int(m_http->requestsTo(path.toUtf8()).size()) : 0;
}

QVariantMap E2EControl::control(const QVariantMap &command)
{
    return m_sim->control(QJsonObject::fromVariantMap(command)).toVariantMap();
}

void E2EControl::switchDeviceOff()
{
    m_sim->switchOff();
}

bool E2EControl::switchDeviceOn()
{
    return m_sim->startAgain();
}

// Joins two sources: the list kept by the simulator object, then the transcript entries that carry
// a "violation" key. Nothing is merged, so something noted in both places appears twice.
QVariantList E2EControl::violations()
{
    QVariantList out;
    for (const QJsonObject &v : std::as_const(m_sim->violations))
        out << v.toVariantMap();
    for (const QJsonValue &entry : m_sim->transcript())
        if (entry.toObject().contains(QLatin1String("violation")))
            out << entry.toObject().toVariantMap();
    return out;
}

QString E2EControl::readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString E2EControl::temporaryPath(const QString &name)
{
    return QDir(m_files.path()).filePath(name);
}

bool E2EControl::writePicture(const QString &path, int width, int height)
{
    // QImage::save doesn't create missing folders. A width or height of zero gives a null image,
    // and the save then returns false.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(QColor(255, 108, 0));
    return picture.save(path, "PNG");
}

// Two missing files count as different, while two empty ones count as the same.
bool E2EControl::sameBytes(const QString &first, const QString &second)
{
    QFile a(first);
    QFile b(second);
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly))
        return false;
    return a.readAll() == b.readAll();
}

QString E2EControl::pdfText(const QString &path)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // The wait also fails if pdftotext can't be started, so a missing tool, a timeout and an error
    // exit all give an empty string.
    if (!pdftotext.waitForFinished(30000) || pdftotext.exitCode() != 0)
        return QString();
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

QString E2EControl::makeFolder(const QString &name)
{
    const QString path = QDir(m_files.path()).filePath(name);
    // Clears what an earlier call with the same name left behind.
    QDir(path).removeRecursively();
    return QDir().mkpath(path) ? path : QString();
}

QStringList E2EControl::fileNames(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

QVariantMap E2EControl::run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // An exit code of -1 covers both a program that didn't start and one still running after 60
    // seconds. In the latter case the QProcess destructor kills it on return.
    if (!process.waitForFinished(60000))
        return {{QStringLiteral("exitCode"), -1}, {QStringLiteral("output"), process.errorString()}};
    return {{QStringLiteral("exitCode"), process.exitCode()},
            {QStringLiteral("output"), QString::fromUtf8(process.readAll())}};
}

QVariantMap E2EControl::readSupportArchive(const QString &path)
{
    return SupportArchive::readScrambledJsonFile(path, SupportArchive::passphrase()).toVariantMap();
}

// The content goes into the archive as given, so the caller must already have encoded it as
// base64.
QString E2EControl::writeSupportArchive(const QString &name, const QString &contentBase64, const QString &devicePath,
                                        const QString &filename)
{
    const QString path = temporaryPath(name);
    const QJsonObject archive{
        {QStringLiteral("files"), QJsonArray{QJsonObject{{QStringLiteral("path"), devicePath},
                                                         {QStringLiteral("filename"), filename},
                                                         {QStringLiteral("content"), contentBase64}}}}};
    return SupportArchive::writeScrambledJsonFile(archive, SupportArchive::passphrase(), path, false) ? path
                                                                                                      : QString();
}

QString E2EControl::writeFile(const QString &name, const QString &text)
{
    const QString path = temporaryPath(name);
    QFile file(path);
    // The count is compared in UTF-8 bytes, not characters: "é" is one character but two bytes.
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) != text.toUtf8().size())
        return {};
    return path;
}

QVariantList E2EControl::transcript()
{
    QVariantList out;
    for (const QJsonValue &entry : m_sim->transcript())
        out << entry.toObject().toVariantMap();
    return out;
}

bool E2EControl::startCloud(const QString &firmwareVersion)
{
    if (startHttp().isEmpty())
        return false;
    using Reply = ScriptedHttpServer::Reply;
    m_http->script("POST", "/release/auth", Reply::json(CloudTest::authOk()));
    // The version is pasted into the JSON unescaped, so it must not contain quotes or backslashes.
    // With 1.2.3 the body is {"version":"1.2.3","newFeaturesJson":"{}"}, where the second value is
    // a string holding JSON, not an object.
    m_http->script("GET", "/release/software-version/zenvara-one",
                   Reply::json("{\"version\":\"" + firmwareVersion.toUtf8() + "\",\"newFeaturesJson\":\"{}\"}"));
    return true;
}

QStringList E2EControl::cloudQueries(const QString &path)
{
    QStringList out;
    if (m_http)
        for (const auto &request : m_http->requestsTo(path.toUtf8()))
            out << QString::fromUtf8(request.query);
    return out;
}

int E2EControl::lockSecondsOfANewController()
{
    // A new controller shares no member state with the running one, so this shows whether a lock
    // outlasts the object that set it.
    MainController fresh;
    return fresh.loginLockRemainingSeconds();
}

QStringList E2EControl::httpBodies(const QString &path) const
{
    QStringList out;
    if (m_http)
        for (const auto &request : m_http->requestsTo(path.toUtf8()))
            out << QString::fromUtf8(request.body);
    return out;
}

// The list is flat, with one entry per part: two requests with three parts and one part give four
// entries.
QVariantList E2EControl::httpUploads(const QString &path) const
{
    QVariantList out;
    if (m_http)
        for (const auto &request : m_http->requestsTo(path.toUtf8()))
            for (const auto &part : request.parts)
                out << QVariantMap{{QStringLiteral("filename"), QString::fromUtf8(part.filename)},
                                   {QStringLiteral("base64"), QString::fromLatin1(part.body.toBase64())}};
    return out;
}

// Unlike readFile, this keeps bytes that aren't valid UTF-8, and the result can be compared
// directly with the base64 from httpUploads.
QString E2EControl::fileBase64(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll().toBase64()) : QString();
}

QVariantMap E2EControl::fileDialog()
{
    return FileDialogDriver::state();
}

bool E2EControl::typeInFileDialog(const QString &text)
{
    return FileDialogDriver::typeName(text);
}

bool E2EControl::clickFileDialog(bool accept, bool replace)
{
    return FileDialogDriver::click(accept, replace);
}

QString E2EControl::documentsFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).absolutePath();
}

bool E2EControl::goToFolder(const QString &path)
{
    return FileDialogDriver::goToFolder(path);
}
