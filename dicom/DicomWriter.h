#pragma once

#include "DicomInput.h"

#include <functional>
#include <string>

// Percentage, stage (UTF-8) and whether the stage also goes to the debug log.
using ProgressCallback = std::function<void(int, const std::string &, bool)>;

// Writes one DICOM Part 10 file (explicit VR little endian) for the request. The file appears at
// `outputPath` only when the whole write succeeded; an earlier file there stays untouched otherwise.
// The UID root is the site's DICOM_UID_ROOT.
bool writeDicomFile(const std::string &outputPath, const DicomInput &input, const ProgressCallback &progress);
bool writeDicomFile(const std::string &outputPath, const DicomInput &input, const ProgressCallback &progress,
                    const std::string &uidRoot);
