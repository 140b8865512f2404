#include "StoredDateTime.h"

QString StoredDateTime::chronologicalKey(const QString &text)
{
    return text.mid(6, 4) + text.mid(3, 2) + text.mid(0, 2) + text.mid(10);
}

QString StoredDateTime::sqlKey(const QString &column)
{
    return QStringLiteral("(substr(%1, 7, 4) || substr(%1, 4, 2) || substr(%1, 1, 2) || substr(%1, 11))").arg(column);
}

bool StoredDateTime::isLater(const QString &a, const QString &b)
{
    return chronologicalKey(a) > chronologicalKey(b);
}

QDateTime StoredDateTime::read(const QString &text)
{
    for (const char *format : {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm", "yyyy-MM-dd HH:mm:ss"}) {
        const QDateTime when = QDateTime::fromString(text, QLatin1String(format));
        if (when.isValid())
            return when;
    }
    return QDateTime();
}
