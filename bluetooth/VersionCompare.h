#pragma once

#include <QString>

// Dotted firmware versions ("8.1.0" is the threshold of the DB socket, chunked transfers and pings).
class VersionCompare
{
public:
    // The first run of digits and dots of the text, "0.0.0" when there is none.
    static QString numericPart(const QString &version);
    // Whether a is lower than b: the first three dotted parts of each numeric part compared as
    // integers, a missing, empty or unreadable part counting 0.
    static bool less(const QString &a, const QString &b);
};

inline bool versionLess(const QString &a, const QString &b)
{
    return VersionCompare::less(a, b);
}
