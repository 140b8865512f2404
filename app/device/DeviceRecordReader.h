#pragma once

#include <QObject>
#include <QVariantMap>

// DeviceRecordParts for QML, published as the singleton DeviceRecordReader of
// ZenvaraOne.Cpp.Extensions 1.0: the JSON work on a device record that would otherwise run
// as JavaScript on the GUI thread at every update of the record.
class DeviceRecordReader : public QObject
{
    Q_OBJECT

public:
    explicit DeviceRecordReader(QObject *parent = nullptr);

    // { record, rightEye, leftEye } of DeviceRecordParts; null for text that is no JSON object.
    Q_INVOKABLE QVariant split(const QString &text) const;

    // { record, rightEye, leftEye, texts } for a page that keeps rows by key: the eyes' lists
    // hold the keys of their results (DeviceRecordParts::keyOf) and `texts` maps each key not
    // in `known` to its result's text, so the texts of results seen before stay in C++. Null
    // for text that is no JSON object.
    Q_INVOKABLE QVariant read(const QString &text, const QStringList &known) const;

    // Registers the singleton; every engine that may create the connected page calls it.
    static void registerQmlType();
};
