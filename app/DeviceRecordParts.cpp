#include "DeviceRecordParts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Any JSON value as compact text. An object or array is written as the document it is (no
// copy); another value as the one element of an array, brackets cut off.
QString valueText(const QJsonValue &value)
{
    if (value.isObject())
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    const QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(text.mid(1, text.size() - 2));
}

QStringList elementTexts(const QJsonValue &list)
{
    QStringList texts;
    if (!list.isArray())
        return texts;
    const QJsonArray array = list.toArray();
    texts.reserve(array.size());
    for (const QJsonValue &element : array)
        texts << valueText(element);
    return texts;
}

} // namespace

DeviceRecordParts DeviceRecordParts::split(const QByteArray &text)
{
    DeviceRecordParts parts;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return parts;
    QJsonObject record = document.object();
    const QString resultsKey = QStringLiteral("results");
    if (record.value(resultsKey).isObject()) {
        QJsonObject results = record.value(resultsKey).toObject();
        parts.rightEye = elementTexts(results.take(QStringLiteral("rightEye")));
        parts.leftEye = elementTexts(results.take(QStringLiteral("leftEye")));
        record.insert(resultsKey, results);
    }
    parts.valid = true;
    parts.record = QString::fromUtf8(QJsonDocument(record).toJson(QJsonDocument::Compact));
    return parts;
}
