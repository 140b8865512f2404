#pragma once

#include "ScriptedHttpServer.h"

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QtGlobal>

#include <QMetaType>

#include <memory>

Q_DECLARE_METATYPE(ScriptedHttpServer::Reply)

// Test values of the site settings; never a real account.
namespace CloudTest {

inline const QByteArray User = "zv-test-user-4417";
inline const QByteArray Password = "zv-test-pass-9c2e";
inline const QByteArray Token = "tok-A1b2C3d4e5F6";
inline const QByteArray TrackerToken = "wrk-Z9y8X7w6V5";
inline const QByteArray DownloadQuery = "X-Amz-Signature=sig0ab12cd34";

inline QByteArray authOk()
{
    return "{\"statusCode\":200,\"IdToken\":\"" + Token + "\"}";
}

// Points the site values at the local server.
inline void pointSiteAt(const ScriptedHttpServer &server)
{
    qputenv("ZV_CLOUD_BASE_URL", server.baseUrl().toUtf8());
    qputenv("ZV_TRACKER_BASE_URL", (server.baseUrl() + QStringLiteral("/api/v4")).toUtf8());
    qputenv("ZV_CLOUD_USER", User);
    qputenv("ZV_CLOUD_PASSWORD", Password);
}

// The recorded requests as letters: A auth, V version, P package address, D download,
// L validation, B database address, U upload, T tracker token, W1 task, W2 attachment,
// S save record.
inline QStringList letters(const QList<ScriptedHttpServer::Request> &requests, bool withSaveRecords = false)
{
    QStringList out;
    for (const auto &r : requests) {
        const QByteArray &p = r.path;
        if (p == "/release/auth")
            out << "A";
        else if (p.startsWith("/release/software-version/"))
            out << "V";
        else if (p.startsWith("/release/software-package/"))
            out << "P";
        else if (p.startsWith("/download/"))
            out << "D";
        else if (p == "/release/language-validation-companion-app")
            out << "L";
        else if (p == "/release/language-database-companion-app")
            out << "B";
        else if (p == "/release/upload-companion-app-results")
            out << "U";
        else if (p == "/release/technical-support-companion-app")
            out << "T";
        else if (p.startsWith("/api/v4/folders/"))
            out << "W1";
        else if (p.startsWith("/api/v4/tasks/"))
            out << "W2";
        else if (p == "/release/save-software-version-records-companion-app") {
            if (withSaveRecords)
                out << "S";
        } else
            out << QString::fromUtf8("?" + p);
    }
    return out;
}

// Collects every log line of every thread while alive.
class LogCapture
{
public:
    LogCapture()
    {
        instance() = this;
        m_previous = qInstallMessageHandler(&LogCapture::handler);
    }
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        instance() = nullptr;
    }
    QString text() const
    {
        QMutexLocker guard(&m_lock);
        return m_lines.join(QLatin1Char('\n'));
    }

private:
    static LogCapture *&instance()
    {
        static LogCapture *current = nullptr;
        return current;
    }
    static void handler(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        if (LogCapture *c = instance()) {
            QMutexLocker guard(&c->m_lock);
            c->m_lines << message;
        }
    }
    mutable QMutex m_lock;
    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
};

} // namespace CloudTest
