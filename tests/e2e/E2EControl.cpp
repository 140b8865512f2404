#include "E2EControl.h"

#include "ScriptedHttpServer.h"
#include "SimDeviceProcess.h"
#include "SiteConfig.h"

E2EControl::E2EControl(SimDeviceProcess *sim, QObject *parent)
    : QObject(parent)
    , m_sim(sim)
{}

E2EControl::~E2EControl() = default;

QString E2EControl::startHttp()
{
    m_http = std::make_unique<ScriptedHttpServer>();
    if (!m_http->listen()) {
        m_http.reset();
        return {};
    }
    const QString base = m_http->baseUrl();
    qputenv("ZV_CLOUD_BASE_URL", base.toUtf8());
    qputenv("ZV_TRACKER_BASE_URL", (base + QStringLiteral("/api/v4")).toUtf8());
    qputenv("ZV_CONNECTIVITY_CHECK_URL", (base + QStringLiteral("/connectivity")).toUtf8());
    qputenv("ZV_CLOUD_USER", "zv-e2e-user");
    qputenv("ZV_CLOUD_PASSWORD", "zv-e2e-pass");
    SiteConfig::reload();
    return base;
}

void E2EControl::scriptHttp(const QString &method, const QString &path, int status, const QString &body)
{
    if (m_http)
        m_http->script(method.toUtf8(), path.toUtf8(), ScriptedHttpServer::Reply::json(body.toUtf8(), status));
}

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
