#pragma once

#include <QString>

// Makes sure DCMTK's data dictionary is loaded: the toolkit's own when it has one, else the copy
// shipped as ":/dicom/dicom.dic", extracted to AppDataLocation "/dicom.dic" when missing or empty.
bool loadDataDictionary();

QString extractedDictionaryPath();
