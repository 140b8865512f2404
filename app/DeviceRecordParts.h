#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// A device state record (JSON text) split for a page that shows its results: the record with
// the two result lists taken out, and each result of either eye as its own compact JSON text.
// A page that keeps the rows it made by their text then parses only the results it has not
// seen, not the whole record on every update.
class DeviceRecordParts
{
public:
    // From the record's text; `valid` is false unless it is a JSON object.
    static DeviceRecordParts split(const QByteArray &text);

    bool valid = false;
    // The record without "results"."rightEye" and "results"."leftEye", compact JSON.
    QString record;
    // Each element of the eye's list as compact JSON text, in the list's order; empty when
    // the record holds no list there.
    QStringList rightEye;
    QStringList leftEye;
};
