/*
 * Finds a module by file name, first beside the executable and then at its build path, and returns
 * the address of the named entry point.
 */
#include "reports/ModuleLoader.h"

#include "LogCategories.h"
#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QLibrary>
#include <QString>
#include <QStringList>

QFunctionPointer ModuleLoader::resolve(const QString &buildPath, const char *entry)
{
    const QString fileName = QFileInfo(buildPath).fileName();
    const QStringList candidates{QCoreApplication::applicationDirPath() + QLatin1Char('/') + fileName, buildPath};
    for (const QString &path : candidates) {
        if (!QFileInfo::exists(path))
            continue;
        auto *library = new QLibrary(path);
        if (QFunctionPointer function = library->resolve(entry))
            return function;
        // A candidate that exists but does not load or lacks the entry is logged and the next one
        // is tried.
        qCWarning(lcApp).noquote() << "[ModuleLoader]" << library->errorString();
        delete library;
    }
    qCWarning(lcApp).noquote() << "[ModuleLoader] Module" << fileName << "not found";
    return nullptr;
}
