#pragma once

#include "SimDbEncoder.h"
#include "SimRecordStore.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// The device's answers on its DB socket: "database" gives the first record above an id,
// "databaseAbe"/"databaseKer" a page of one measurement's frames. Answers are encoded frames
// with message id 0; the connection gives each its own id when it sends it.
namespace SimDbRoad {

constexpr int abePage = 80;
constexpr int kerPage = 170;

bool isDbRequest(const QString &kind);
// Firmware 8.1.0 and later answer in database frames.
bool supportsDbRoad(const QString &softwareVersion);

// The answer to one request; `note` says what was asked and what went back, for the transcript.
QByteArray answer(const SimRecordStore &store, SimDbEncoder::Encoding encoding, const QString &kind,
                  const QJsonObject &payload, QString *note);

} // namespace SimDbRoad
