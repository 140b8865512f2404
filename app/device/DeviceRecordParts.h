#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QStringList>

// A device state record (JSON text) split for a page that shows its results: the record with
// the two result lists taken out, and each result of either eye as its own compact JSON text
// with a short key of it. A page that keeps the rows it made by their key then parses only the
// results it has not seen, and compares records by their keys, not their texts.
class DeviceRecordParts
{
public:
    // From the record's text; `valid` is false unless it is a JSON object.
    static DeviceRecordParts split(const QByteArray &text);
    // From the record as a JSON object (DeviceShadowRecord::toJson).
    static DeviceRecordParts split(QJsonObject record);

    // The key of a result's text: the same text, the same key; another text, another key (a
    // SHA-1 of its UTF-8 bytes, 27 characters of URL-safe base64).
    static QString keyOf(const QString &resultText);

    // The texts of the results, by key, whose keys `known` does not hold.
    QHash<QString, QString> textsNotIn(const QSet<QString> &known) const;

    bool valid = false;
    // The record without "results"."rightEye" and "results"."leftEye", compact JSON.
    QString record;
    // Each element of the eye's list as compact JSON text, in the list's order; empty when
    // the record holds no list there.
    QStringList rightEye;
    QStringList leftEye;
    // The keys of rightEye's and leftEye's texts, in their order.
    QStringList rightKeys;
    QStringList leftKeys;
};
