#pragma once

#include <cstdint>
#include <string>

// Unique identifiers and the date/time checks of the DICOM writer.
//
// Layouts under a root of at most MaxUidRootLength characters (each UID then stays within 64):
//   SOP Instance  root.2.<model>.<hash12>.2.<utc time stamp, 17 digits>
//   Series        root.2.<model>.<hash12>.3.<utc time stamp>
//   Study         root.2.<model>.<hash12>.2.<yyyyMMdd>.<patient hash, 8 digits>
namespace DicomUids {

constexpr std::size_t MaxUidRootLength = 27;
constexpr std::size_t MaxUidLength = 64;
constexpr std::size_t UidSerialDigits = 12;
constexpr std::size_t UidPatientDigits = 8;

uint64_t fnv1a64(const std::string &bytes);

// The FNV-1a-64 hash of the serial number in decimal, at most 16 digits.
std::string serialHash(const std::string &serialNumber);

// yyyyMMddHHmmss followed by three millisecond digits (UTC).
std::string utcTimestamp();
std::string utcTimestamp(int64_t msSinceEpoch);

// 2 for the keratometry model "Zenvara One Pro", else 1.
int modelDigit(const std::string &model);

// Dot-separated numbers without leading zeros, not longer than MaxUidRootLength.
bool isValidUidRoot(const std::string &root);

std::string makeStudyUid(const std::string &root, int modelDigit, const std::string &serialHash,
                         const std::string &date, const std::string &patientId);
// Reads the clock; every call of the process gets a later time stamp than the one before, so two
// files written within one millisecond never share an instance UID.
std::string makeInstanceUid(const std::string &root, int modelDigit, const std::string &serialHash);
std::string makeInstanceUid(const std::string &root, int modelDigit, const std::string &serialHash,
                            const std::string &timestamp);
std::string makeSeriesUid(const std::string &root, int modelDigit, const std::string &serialHash,
                          const std::string &timestamp);

// A UTC time stamp later than every one this process handed out before.
std::string nextUniqueTimestamp();

bool isValidDicomDate(const std::string &text);
bool isValidDicomTime(const std::string &text);

} // namespace DicomUids
