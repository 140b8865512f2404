#pragma once

#include <QFunctionPointer>

class QString;

// Finds an entry of one of the tree's job modules (libzv_imaging_jobs.so, libzv_dicom_jobs.so):
// next to the program first (an installed copy), then where the build wrote it. The module stays
// loaded for the program's life, since the objects it makes and their meta-objects live there.
class ModuleLoader
{
public:
    // nullptr (with a warning) when the module or the entry is missing.
    static QFunctionPointer resolve(const QString &buildPath, const char *entry);
};
