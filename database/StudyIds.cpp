/*
 * Steps an ID to its successor like an odometer, turning characters from the right until one takes
 * no carry: "0099" gives "0100", "az" gives "ba", "99" gives "a00".
 */
#include "StudyIds.h"

QString StudyIds::nextStudyId(const QString &id)
{
    if (id.isEmpty())
        return QStringLiteral("a");
    QString out = id;
    for (qsizetype i = out.size() - 1; i >= 0; --i) {
        const QChar c = out.at(i);
        if (c == QLatin1Char('9')) {
            out[i] = QLatin1Char('0');
        } else if (c == QLatin1Char('z')) {
            out[i] = QLatin1Char('a');
        } else if (c == QLatin1Char('Z')) {
            out[i] = QLatin1Char('A');
        } else {
            out[i] = QChar(static_cast<char16_t>(c.unicode() + 1));
            return out;
        }
    }
    return QLatin1Char('a') + out;
}
