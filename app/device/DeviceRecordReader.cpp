/*
 * Hands DeviceRecordParts to QML: the text goes to UTF-8, is split there, and the parts come back
 * as a map of plain values. split() delivers every result's text, while read() delivers keys in
 * the eyes' lists and texts only for results the caller does not know yet.
 */
#include "device/DeviceRecordReader.h"

#include "device/DeviceRecordParts.h"

#include <QtQml>

namespace {

// Lists of variants: QML takes them as plain arrays.
QVariantList listOf(const QStringList &texts)
{
    QVariantList values;
    values.reserve(texts.size());
    for (const QString &text : texts)
        values << text;
    return values;
}

} // namespace

DeviceRecordReader::DeviceRecordReader(QObject *parent)
    : QObject(parent)
{}

QVariant DeviceRecordReader::split(const QString &text) const
{
    const DeviceRecordParts parts = DeviceRecordParts::split(text.toUtf8());
    // A null pointer in the variant reaches JavaScript as null; an empty QVariant would arrive as
    // undefined.
    if (!parts.valid)
        return QVariant::fromValue(nullptr);
    return QVariantMap{{QStringLiteral("record"), parts.record},
                       {QStringLiteral("rightEye"), listOf(parts.rightEye)},
                       {QStringLiteral("leftEye"), listOf(parts.leftEye)}};
}

QVariant DeviceRecordReader::read(const QString &text, const QStringList &known) const
{
    const DeviceRecordParts parts = DeviceRecordParts::split(text.toUtf8());
    if (!parts.valid)
        return QVariant::fromValue(nullptr);
    QVariantMap texts;
    // The list from QML becomes a set, so each key is looked up by hash, and a key given twice
    // does no harm.
    const QHash<QString, QString> unknown = parts.textsNotIn(QSet<QString>(known.cbegin(), known.cend()));
    for (auto it = unknown.cbegin(); it != unknown.cend(); ++it)
        texts.insert(it.key(), it.value());
    return QVariantMap{{QStringLiteral("record"), parts.record},
                       {QStringLiteral("rightEye"), listOf(parts.rightKeys)},
                       {QStringLiteral("leftEye"), listOf(parts.leftKeys)},
                       {QStringLiteral("texts"), texts}};
}

void DeviceRecordReader::registerQmlType()
{
    // The engine runs the factory at the first use of the singleton and then owns the object.
    qmlRegisterSingletonType<DeviceRecordReader>(
        "ZenvaraOne.Cpp.Extensions", 1, 0, "DeviceRecordReader",
        [](QQmlEngine *, QJSEngine *) -> QObject * { return new DeviceRecordReader; });
}
