#include "E2EControl.h"

#include "SimDeviceProcess.h"

#include <QDir>
#include <QFile>

E2EControl::E2EControl(SimDeviceProcess *sim, QObject *parent)
    : QObject(parent)
    , m_sim(sim)
{}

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

QString E2EControl::readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString E2EControl::temporaryPath(const QString &name)
{
    return QDir(m_files.path()).filePath(name);
}
