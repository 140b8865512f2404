/*
 * Turns JSON Lines data into LanguageRow records, stopping at the first malformed line. Only the
 * shape and JSON types are tested here; table names, TextIDs and columns pass through as they are
 * for LanguageSourceCheck to judge.
 */
#include "LanguageSource.h"

#include <QJsonDocument>
#include <QJsonObject>

bool LanguageSource::parse(const QByteArray &data, QList<LanguageRow> *rows, QString *error)
{
    rows->clear();
    // Splitting before parsing works because JSON writes a line break inside a string as an
    // escape, never as a raw newline.
    const QList<QByteArray> lines = data.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        if (line.isEmpty())
            continue;
        QJsonParseError parseError;
        const QJsonDocument doc = QJsonDocument::fromJson(line, &parseError);
        if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
            *error = QStringLiteral("line %1: not a JSON object (%2)").arg(i + 1).arg(parseError.errorString());
            return false;
        }
        const QJsonObject obj = doc.object();
        // A missing key yields an undefined value, which fails these type tests just as a wrong
        // type does.
        if (!obj.value(QLatin1String("table")).isString() || !obj.value(QLatin1String("id")).isString() ||
            !obj.value(QLatin1String("structure")).isBool() || !obj.value(QLatin1String("texts")).isObject()) {
            *error = QStringLiteral("line %1: needs \"table\", \"id\", \"structure\" and \"texts\"").arg(i + 1);
            return false;
        }
        LanguageRow row;
        // Blank lines are skipped but still counted, so the number matches what an editor shows.
        row.line = i + 1;
        row.table = obj.value(QLatin1String("table")).toString();
        row.textId = obj.value(QLatin1String("id")).toString();
        row.structure = obj.value(QLatin1String("structure")).toBool();
        const QJsonObject texts = obj.value(QLatin1String("texts")).toObject();
        for (auto it = texts.begin(); it != texts.end(); ++it) {
            if (it.value().isNull()) {
                // Null is stored as a key without a value, so contains() can still tell it from a
                // column that is absent.
                row.texts.insert(it.key(), std::nullopt);
            } else if (it.value().isString()) {
                row.texts.insert(it.key(), it.value().toString());
            } else {
                *error = QStringLiteral("line %1, column %2: a text must be a string or null").arg(i + 1).arg(it.key());
                return false;
            }
        }
        rows->append(row);
    }
    return true;
}
