#include "ImagingModule.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QLibrary>
#include <QObject>
#include <QString>

namespace {

using CreateJob = QObject *(*)(const QString &);

// Next to the program first (an installed copy), then where the build wrote it.
CreateJob loadEntry()
{
    const QString fileName = QFileInfo(QStringLiteral(ZV_IMAGING_MODULE_PATH)).fileName();
    const QStringList candidates{QCoreApplication::applicationDirPath() + QLatin1Char('/') + fileName,
                                 QStringLiteral(ZV_IMAGING_MODULE_PATH)};
    for (const QString &path : candidates) {
        if (!QFileInfo::exists(path))
            continue;
        // Kept loaded for the program's life: its job objects and their meta-objects live there.
        auto *library = new QLibrary(path);
        if (auto entry = reinterpret_cast<CreateJob>(library->resolve("zvCreateDetailedResults")))
            return entry;
        qWarning().noquote() << "[ImagingModule]" << library->errorString();
        delete library;
    }
    qWarning().noquote() << "[ImagingModule] Imaging module" << fileName << "not found";
    return nullptr;
}

} // namespace

QObject *ImagingModule::createDetailedResults(const QString &imagesDir)
{
    static const CreateJob entry = loadEntry();
    return entry ? entry(imagesDir) : nullptr;
}
