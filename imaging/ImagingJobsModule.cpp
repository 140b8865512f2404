// Entry of the imaging jobs' module: the application loads it on its first imaging job, so
// that OpenCV is neither loaded nor initialised while it starts. Tests and tools link
// zv_imaging directly.
#include "DetailedResults.h"

extern "C" Q_DECL_EXPORT QObject *zvCreateDetailedResults(const QString &imagesDir)
{
    return new DetailedResults(imagesDir);
}
