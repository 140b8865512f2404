/*
 * Looks up site values by key, first in the environment and then in a map merged from two ini
 * sources. The map is filled by the first call that needs it and kept until setSettingsDir or
 * reload clears the loaded flag, so an edited site.ini is not noticed before that. Environment
 * variables are not cached: they are asked at each lookup and win even after the map is filled.
 */
#include "SiteConfig.h"

#include "LogCategories.h"
#include <QDebug>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QSettings>

namespace {

// One instance serves the process; the other fields are read and written only with lock held.
struct State
{
    QMutex lock;
    QString settingsDir;
    bool loaded = false;
    QHash<QString, QString> values;
    QSet<QString> fromDefaults; // keys whose value is the shipped default's
};

State &state()
{
    static State s;
    return s;
}

// Adds the keys directly in the SITE group, replacing equal ones already in the map. A file that
// does not exist adds nothing.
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

// The caller holds the lock.
void ensureLoaded(State &s)
{
    if (s.loaded)
        return;
    s.values.clear();
    readInto(s.values, QStringLiteral(":/assets/site/site-defaults.ini"));
    // Every key counts as a default at first; each one found in site.ini is then taken out, even
    // if its value there is the same or empty.
    s.fromDefaults = QSet<QString>(s.values.keyBegin(), s.values.keyEnd());
    if (!s.settingsDir.isEmpty()) {
        QHash<QString, QString> site;
        readInto(site, s.settingsDir + QStringLiteral("/site.ini"));
        for (auto it = site.cbegin(); it != site.cend(); ++it) {
            s.values.insert(it.key(), it.value());
            s.fromDefaults.remove(it.key());
        }
    }
    s.loaded = true;
}

bool fromEnvironment(const char *key)
{
    // A variable set to empty text still counts as set, so it hides the value from the files.
    return qEnvironmentVariableIsSet((QByteArray("ZV_") + key).constData());
}

} // namespace

QString SiteConfig::value(const char *key)
{
    const QByteArray envName = QByteArray("ZV_") + key;
    if (fromEnvironment(key))
        return qEnvironmentVariable(envName.constData());

    State &s = state();
    QMutexLocker guard(&s.lock);
    ensureLoaded(s);
    return s.values.value(QString::fromLatin1(key));
}

QStringList SiteConfig::secretsFromDevelopmentDefaults()
{
    static const char *const secrets[] = {FieldCipherPassphrase, SupportFilePassphrase, RecoverySalt, PairingKey,
                                          DicomUidRoot};
    State &s = state();
    QMutexLocker guard(&s.lock);
    ensureLoaded(s);
    QStringList keys;
    // A key that no source holds is not listed, since no default serves it.
    for (const char *key : secrets)
        if (!fromEnvironment(key) && s.fromDefaults.contains(QString::fromLatin1(key)))
            keys << QString::fromLatin1(key);
    return keys;
}

void SiteConfig::warnAboutDevelopmentDefaults()
{
    const QStringList keys = secretsFromDevelopmentDefaults();
    if (keys.isEmpty())
        return;
    qCWarning(lcApp).noquote() << "[SiteConfig] development defaults in use for" << keys.join(QStringLiteral(", "))
                               << "- an installation sets its own values in site.ini before any patient data exists";
}

void SiteConfig::setSettingsDir(const QString &dir)
{
    State &s = state();
    QMutexLocker guard(&s.lock);
    s.settingsDir = dir;
    // Only marks the map as stale; ensureLoaded clears it before reading, so no value of the
    // former folder remains.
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
