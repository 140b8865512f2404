#pragma once

#include "DicomInput.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdatset.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcitem.h>

#include <string>

// One routine per topic: each decides, value by value, what goes into the given dataset or item.
// Given no dataset or item, each returns EC_IllegalCall and writes nothing.

// Patient module. Fails only when the name or the ID cannot be written.
OFCondition fillPatientModule(DcmDataset *dataset, const DicomInput &input);
OFCondition fillDeviceModule(DcmDataset *dataset, const DicomDeviceInfo &device);
OFCondition fillRefraction(DcmItem *item, const DicomRefraction &refraction, const std::string &laterality);
OFCondition fillKeratometry(DcmItem *item, const DicomKeratometry &keratometry, const std::string &laterality);
OFCondition fillVisualAcuity(DcmItem *item, const DicomVisualAcuity &visualAcuity);

// "M", "F", "O" for the spellings the application uses; empty for anything else.
std::string dicomPatientSex(const std::string &sex);
// "B", "R", "L" for "OS/OD", "OD", "OS"; empty for anything else.
std::string dicomLaterality(const std::string &globalLaterality);
