/*
 * Compares dotted version texts part by part as integers, so 1.10 ranks above 1.9. Firmware
 * versions are cleaned first, application and language versions go to compareParts as they stand,
 * and isLowerThan relies on versionLess.
 */
#include "cloud/UpdateVersions.h"

#include "VersionCompare.h"

#include <QRegularExpression>
#include <QStringList>

namespace {
int partAt(const QStringList &parts, int i)
{
    if (i >= parts.size())
        return 0;
    bool ok = false;
    const int v = parts.at(i).toInt(&ok);
    return ok ? v : 0;
}
} // namespace

int UpdateVersions::compareParts(const QString &a, const QString &b, int parts)
{
    const QStringList pa = a.split(QLatin1Char('.'));
    const QStringList pb = b.split(QLatin1Char('.'));
    for (int i = 0; i < parts; ++i) {
        const int x = partAt(pa, i);
        const int y = partAt(pb, i);
        // The first difference decides: 8.1.9 against 8.2.0 stops at 1 < 2 and returns -1,
        // whatever follows.
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

bool UpdateVersions::isLowerThan(const QString &version, const QString &minimum)
{
    return versionLess(version, minimum);
}

QString UpdateVersions::cleanFirmwareVersion(const QString &version)
{
    // The star also matches an empty text, which is returned unchanged and later compares as
    // zeros.
    static const QRegularExpression clean(QStringLiteral("^[0-9.]*$"));
    static const QRegularExpression firstRun(QStringLiteral("([0-9.]+)"));
    if (clean.match(version).hasMatch())
        return version;
    // For example, v8.2.0-rc1 yields 8.2.0.
    const QRegularExpressionMatch m = firstRun.match(version);
    return m.hasMatch() ? m.captured(1) : QStringLiteral("0.0.0");
}

bool UpdateVersions::isReadableVersion(const QString &version)
{
    // A text of dots alone has no digit and fails here, although the cleaning pattern accepts it.
    static const QRegularExpression number(QStringLiteral("[0-9]"));
    return number.match(version).hasMatch();
}

bool UpdateVersions::firmwareIsNewer(const QString &deviceVersion, const QString &latest)
{
    return compareParts(cleanFirmwareVersion(deviceVersion), cleanFirmwareVersion(latest), 3) < 0;
}

bool UpdateVersions::appIsNewer(const QString &ownVersion, const QString &latest)
{
    return compareParts(ownVersion, latest, 3) < 0;
}

bool UpdateVersions::languageIsNewer(const QString &current, const QString &latest)
{
    return compareParts(current, latest, 2) < 0;
}
