// Entry of the DICOM writer's module: the application loads it on its first DICOM file, so
// that DCMTK is neither loaded nor initialised while it starts. Tests and tools link zv_dicom
// directly.
#include "SiteConfig.h"
#include "ZvDicomWrapper.h"

// `settingsDir` is the folder of the application's site.ini: the module's copy of the site
// configuration knows it only from here (the DICOM UID root may be set there).
extern "C" Q_DECL_EXPORT QObject *zvCreateDicomWrapper(QObject *parent, const QString &settingsDir)
{
    if (!settingsDir.isEmpty())
        SiteConfig::setSettingsDir(settingsDir);
    return new ZvDicomWrapper(parent);
}
