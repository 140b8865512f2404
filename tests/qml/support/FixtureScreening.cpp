#include "FixtureScreening.h"

#include "ZvScreening.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtDebug>
#include <QtGlobal>

FixtureScreening::FixtureScreening()
{
    // The store takes its file from the per-user data location once, when it is created: point
    // the location at the private folder for that moment only.
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    const bool hadPrevious = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", m_home.path().toUtf8());
    m_screening = std::make_unique<ZvScreening>();
    if (hadPrevious)
        qputenv("XDG_DATA_HOME", previous);
    else
        qunsetenv("XDG_DATA_HOME");
    if (!restore())
        m_screening.reset();
}

FixtureScreening::~FixtureScreening() = default;

bool FixtureScreening::restore()
{
    if (!m_screening)
        return false;
    const QString path = m_screening->configFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    if (!QFile::copy(QStringLiteral(ZV_SCREENING_FIXTURE), path)) {
        qWarning() << "[FixtureScreening] cannot copy" << ZV_SCREENING_FIXTURE << "to" << path;
        return false;
    }
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return m_screening->load();
}
