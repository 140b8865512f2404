/*
 * Gives DCMTK a data dictionary when it has none of its own. DCMTK reads dictionaries from real
 * files, so the bundled resource is first copied to the application data folder; a non-empty copy
 * from an earlier run is reused as it is.
 */
#include "DicomDictionary.h"
#include "LogCategories.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdict.h>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

QString extractedDictionaryPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/dicom.dic");
}

bool loadDataDictionary()
{
    if (dcmDataDict.isDictionaryLoaded())
        return true;

    const QString path = extractedDictionaryPath();
    const QFileInfo info(path);
    if (!info.exists() || info.size() == 0) {
        // QFile does not create missing parent folders, so opening the target would fail on a
        // first run.
        QDir().mkpath(info.absolutePath());
        QFile resource(QStringLiteral(":/dicom/dicom.dic"));
        QFile target(path);
        if (!resource.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            qCWarning(lcDicom) << "[DICOM] Failed to extract bundled dicom.dic to" << path;
            return false;
        }
        target.write(resource.readAll());
        target.close();
    }

    DcmDataDictionary &dict = dcmDataDict.wrlock();
    const bool loaded = dict.loadDictionary(path.toUtf8().constData(), OFFalse);
    // Released before the check below, because isDictionaryLoaded takes the dictionary's lock
    // itself.
    dcmDataDict.wrunlock();

    if (loaded && dcmDataDict.isDictionaryLoaded()) {
        qCDebug(lcDicom) << "[DICOM] Loaded external data dictionary from" << path;
        return true;
    }
    qCWarning(lcDicom) << "[DICOM] Failed to load DCMTK data dictionary from" << path;
    return false;
}
