// Entry of the DICOM writer's module: the application loads it on its first DICOM file, so
// that DCMTK is neither loaded nor initialised while it starts. Tests and tools link zv_dicom
// directly.
#include "ZvDicomWrapper.h"

extern "C" Q_DECL_EXPORT QObject *zvCreateDicomWrapper(QObject *parent)
{
    return new ZvDicomWrapper(parent);
}
