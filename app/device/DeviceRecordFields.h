#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QVariantMap>

#include <optional>

// The connected device's fields the connected page shows, read from its device record as the
// page has always read them: a missing or empty value is 0, "" or false, a number may come as
// its text, and the screening flags count only from firmware 8.0.0 on. Pure.
class DeviceRecordFields
{
public:
    // The fields of a device record (a JSON object).
    static DeviceRecordFields read(const QJsonObject &record);

    // The unit display option `key` of the record's settings when it is a number, truncated;
    // none otherwise (the page keeps the value it has).
    static std::optional<int> unitOption(const QJsonValue &settings, const QString &key);

    // One result item of the record as a page's row: a good row (its values, refraction and
    // Zernike coefficients as decimal text, goodResultNumber counted from 1, the screening
    // metrics at 0) for an item of more than four keys, else an error row (display,
    // resultNumber, errorType, dateTime); both with the series' keys.
    static QJsonObject resultRow(const QJsonValue &item, const QString &serialNumber, int patientId, int resetIndex);

    // The model whose results a page shows: the keratometry model is the one whose serial number
    // begins with "K", as everywhere else results are told apart (the Log, the reports, the
    // CSV); a record that says keratometry model for another serial shows the base model's.
    static int shownModel(const QString &serialNumber, int reportedModel);

    // "0.0.0" for a record without a version.
    QString softwareVersion;
    bool screeningVersionValid = false;
    QString serialNumber;
    int deviceModel = 0;
    int resetIndex = 0;
    int batteryLevel = 0;
    bool batteryIsCharging = false;
    int patientId = 0;
    double availableMemory = 0;
    // The record's "settings" as it stands (any JSON value), for the unit options.
    QJsonValue settings;
    // Both false below 8.0.0.
    bool screeningEnabled = false;
    bool screeningShowPopUp = false;
    // The device's screening configuration: empty unless a non-empty object from 8.0.0 on.
    QJsonObject screeningConfig;
};
