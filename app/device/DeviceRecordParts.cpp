/*
 * Separates a device record into its JSON without the two eyes' result lists and the text of each
 * result, identified by a hash of its content. The byte overload of split() parses and hands over
 * to the object overload, which cuts the lists out and then derives the keys. A caller can pass
 * textsNotIn() the keys it already has and get back just the remaining texts. Keys and texts are
 * matched by position throughout.
 */
#include "device/DeviceRecordParts.h"

#include <QCryptographicHash>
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
    // A bare value is wrapped because QJsonDocument holds an object or an array: 12.5 is written
    // as "[12.5]", and dropping the first and last byte leaves "12.5".
    const QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(text.mid(1, text.size() - 2));
}

// Keeps order and length, duplicates included, because textsNotIn() pairs key i with text i.
QStringList keysOf(const QStringList &texts)
{
    QStringList keys;
    keys.reserve(texts.size());
    for (const QString &text : texts)
        keys << DeviceRecordParts::keyOf(text);
    return keys;
}

// A missing list arrives as undefined and gives no texts, the same as an empty one.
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
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    // Unreadable text or a top-level array returns before `valid` is set, which the other overload
    // does.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return DeviceRecordParts();
    return split(document.object());
}

// Takes the record by value, so cutting the lists out leaves the caller's object as it was.
DeviceRecordParts DeviceRecordParts::split(QJsonObject record)
{
    DeviceRecordParts parts;
    const QString resultsKey = QStringLiteral("results");
    // If "results" is no object it stays in the record text untouched, both eyes are empty and the
    // parts still count as valid.
    if (record.value(resultsKey).isObject()) {
        QJsonObject results = record.value(resultsKey).toObject();
        parts.rightEye = elementTexts(results.take(QStringLiteral("rightEye")));
        parts.leftEye = elementTexts(results.take(QStringLiteral("leftEye")));
        // `results` is a copy, so it must be put back; otherwise the record text would still
        // contain both lists.
        record.insert(resultsKey, results);
    }
    parts.rightKeys = keysOf(parts.rightEye);
    parts.leftKeys = keysOf(parts.leftEye);
    parts.valid = true;
    parts.record = QString::fromUtf8(QJsonDocument(record).toJson(QJsonDocument::Compact));
    return parts;
}

// Depends on the content alone, so equal texts share a key across eyes and records. The 20-byte
// digest becomes 27 characters without padding.
QString DeviceRecordParts::keyOf(const QString &resultText)
{
    const QByteArray digest = QCryptographicHash::hash(resultText.toUtf8(), QCryptographicHash::Sha1);
    return QString::fromLatin1(digest.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QHash<QString, QString> DeviceRecordParts::textsNotIn(const QSet<QString> &known) const
{
    QHash<QString, QString> texts;
    const auto add = [&](const QStringList &keys, const QStringList &eye) {
        for (qsizetype i = 0; i < keys.size(); ++i) {
            // A result that occurs twice, in one eye or both, is returned once, as its key and
            // text are the same.
            if (!known.contains(keys.at(i)))
                texts.insert(keys.at(i), eye.at(i));
        }
    };
    add(rightKeys, rightEye);
    add(leftKeys, leftEye);
    return texts;
}
