#include "DeviceRecordReader.h"

#include "DeviceRecordParts.h"

#include <QtQml>

DeviceRecordReader::DeviceRecordReader(QObject *parent)
    : QObject(parent)
{}

QVariant DeviceRecordReader::split(const QString &text) const
{
    const DeviceRecordParts parts = DeviceRecordParts::split(text.toUtf8());
    if (!parts.valid)
        return QVariant::fromValue(nullptr);
    // Lists of variants: QML takes them as plain arrays.
    const auto list = [](const QStringList &texts) {
        QVariantList values;
        values.reserve(texts.size());
        for (const QString &text : texts)
            values << text;
        return values;
    };
    return QVariantMap{{QStringLiteral("record"), parts.record},
                       {QStringLiteral("rightEye"), list(parts.rightEye)},
                       {QStringLiteral("leftEye"), list(parts.leftEye)}};
}

void DeviceRecordReader::registerQmlType()
{
    qmlRegisterSingletonType<DeviceRecordReader>(
        "ZenvaraOne.Cpp.Extensions", 1, 0, "DeviceRecordReader",
        [](QQmlEngine *, QJSEngine *) -> QObject * { return new DeviceRecordReader; });
}
