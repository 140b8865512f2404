/*
 * Looks up the module's factory function once per process and calls it for each job; the result of
 * that first lookup is kept, even a null one.
 */
#include "reports/ImagingModule.h"

#include "reports/ModuleLoader.h"

#include <QObject>
#include <QString>

QObject *ImagingModule::createDetailedResults(const QString &imagesDir)
{
    using CreateJob = QObject *(*)(const QString &);
    static const auto entry = reinterpret_cast<CreateJob>(
        ModuleLoader::resolve(QStringLiteral(ZV_IMAGING_MODULE_PATH), "zvCreateDetailedResults"));
    return entry ? entry(imagesDir) : nullptr;
}
