#include "VersionCompare.h"

#include <QStringList>

QString VersionCompare::numericPart(const QString &version)
{
    // Only the first run counts: deleting the other characters would join "8.0-beta1" into 8.01.
    const auto numeric = [&version](qsizetype i) {
        const QChar c = version.at(i);
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.');
    };
    qsizetype start = 0;
    while (start < version.size() && !numeric(start))
        ++start;
    qsizetype end = start;
    while (end < version.size() && numeric(end))
        ++end;
    if (end == start)
        return QStringLiteral("0.0.0");
    return version.mid(start, end - start);
}

bool VersionCompare::less(const QString &a, const QString &b)
{
    const QStringList pa = numericPart(a).split(QLatin1Char('.'));
    const QStringList pb = numericPart(b).split(QLatin1Char('.'));
    for (int i = 0; i < 3; ++i) {
        bool okA = false, okB = false;
        qulonglong va = i < pa.size() ? pa.at(i).toULongLong(&okA) : 0;
        qulonglong vb = i < pb.size() ? pb.at(i).toULongLong(&okB) : 0;
        if (!okA)
            va = 0;
        if (!okB)
            vb = 0;
        if (va != vb)
            return va < vb;
    }
    return false;
}
