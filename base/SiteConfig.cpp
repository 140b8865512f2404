#include "SiteConfig.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSettings>

namespace {

struct State
{
    QMutex lock;
    QString settingsDir;
    bool loaded = false;
    QHash<QString, QString> values;
};

State &state()
{
    static State s;
    return s;
}

void readInto(QHash<QString, QString> &into, const QString &path)
{
    if (!QFile::exists(path))
        return;
    QSettings ini(path, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("SITE"));
    for (const QString &k : ini.childKeys())
        into.insert(k, ini.value(k).toString());
    ini.endGroup();
}

} // namespace

QString SiteConfig::value(const char *key)
{
    const QString name = QString::fromLatin1(key);
    const QByteArray envName = QByteArray("ZV_") + key;
    if (qEnvironmentVariableIsSet(envName.constData()))
        return qEnvironmentVariable(envName.constData());

    State &s = state();
    QMutexLocker guard(&s.lock);
    if (!s.loaded) {
        s.values.clear();
        readInto(s.values, QStringLiteral(":/assets/site/site-defaults.ini"));
        if (!s.settingsDir.isEmpty())
            readInto(s.values, s.settingsDir + QStringLiteral("/site.ini"));
        s.loaded = true;
    }
    return s.values.value(name);
}

void SiteConfig::setSettingsDir(const QString &dir)
{
    State &s = state();
    QMutexLocker guard(&s.lock);
    s.settingsDir = dir;
    s.loaded = false;
}

QString SiteConfig::siteFilePath()
{
    State &s = state();
    QMutexLocker guard(&s.lock);
    return s.settingsDir.isEmpty() ? QString() : s.settingsDir + QStringLiteral("/site.ini");
}

void SiteConfig::reload()
{
    State &s = state();
    QMutexLocker guard(&s.lock);
    s.loaded = false;
}
