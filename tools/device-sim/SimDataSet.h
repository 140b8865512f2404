#pragma once

#include "SimDbEncoder.h"
#include "SimRecordStore.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

// The device's measurement data set as a whole: generated from a seed, read from and written to
// JSON. The JSON holds the values as the encoding carries them, so that it compares value by
// value with what the application decodes:
//   {"serialNumber", "resetIndex", "patientID", "encoding": "compact"|"full",
//    "results": [{"record": {...}, "errorType", "aberrometry_frames": [...], "keratometry_frames": [...]}]}
namespace SimDataSet {

// `results` measurements of both eyes over as many patients as they fill (one to three per eye
// each), ids from 1, a few minutes apart from a fixed start, the same for the same seed.
void generate(SimRecordStore &store, int results, quint32 seed);

QJsonObject toJson(const SimRecordStore &store, SimDbEncoder::Encoding encoding, const QString &serialNumber);
// Replaces the store's content; false with a reason for a file of another shape.
bool fromJson(SimRecordStore &store, const QJsonObject &json, QString *error);

// Holds every value as the encoding carries it, so that the state report, the frames and the
// dump all show the values the application stores. Entries before `from` are left as they are
// (already held so under the same encoding).
void quantize(SimRecordStore &store, SimDbEncoder::Encoding encoding, qsizetype from = 0);

QJsonObject encodedRecord(const SimRecordStore::Entry &entry, SimDbEncoder::Encoding encoding);
QJsonArray frames(SimDbEncoder::Kind kind, const SimRecordStore::Entry &entry, SimDbEncoder::Encoding encoding);

} // namespace SimDataSet
