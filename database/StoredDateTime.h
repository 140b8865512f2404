#pragma once

#include <QDateTime>
#include <QString>

// Stored result date-times are the device's "dd/MM/yyyy HH:mm" text (older rows may carry
// seconds). Ordering and comparing them as text is wrong across months and years, so every
// reader orders by the key built here: year, month and day first, then the time as stored.
class StoredDateTime
{
public:
    // Characters 7-10, 4-5, 1-2, then everything from character 11.
    static QString chronologicalKey(const QString &text);

    // The same key as an SQL expression over a column named by the code (never by a caller).
    static QString sqlKey(const QString &column);

    // True when a denotes a later moment than b; both lengths compare correctly.
    static bool isLater(const QString &a, const QString &b);

    // The moment a stored text denotes: "dd/MM/yyyy HH:mm", the same with seconds, or the
    // device state's "yyyy-MM-dd HH:mm:ss"; invalid for anything else (never a stand-in).
    static QDateTime read(const QString &text);
};
