/*
 * Stands in for a DICOM writer that lives in a separately loaded module: the first generateDicom
 * call resolves the factory, makes the writer and links its signals, and later calls reuse it. The
 * call runs directly in the caller's thread and blocks until the writer returns.
 */
#include "reports/DicomWrapperProxy.h"

#include "SiteConfig.h"
#include "reports/ModuleLoader.h"

#include <QFileInfo>

DicomWrapperProxy::DicomWrapperProxy(QObject *parent)
    : QObject(parent)
{}

bool DicomWrapperProxy::generateDicom(QString outputPath, QVariantMap data)
{
    if (!writer) {
        using CreateWriter = QObject *(*)(QObject *, const QString &);
        static const auto entry = reinterpret_cast<CreateWriter>(
            ModuleLoader::resolve(QStringLiteral(ZV_DICOM_MODULE_PATH), "zvCreateDicomWrapper"));
        // The writer would have reported the outcome itself; without one, the signal has to be
        // sent from here.
        if (!entry) {
            emit dicomCreated(false, QStringLiteral("[ERROR] There was an error trying to generate DICOM"));
            return false;
        }
        // The module holds its own site configuration: it reads the same site.ini as the controller.
        const QString siteFile = SiteConfig::siteFilePath();
        writer = entry(this, siteFile.isEmpty() ? QString() : QFileInfo(siteFile).path());
        connect(writer, SIGNAL(progressChanged(int, QString)), this, SIGNAL(progressChanged(int, QString)));
        connect(writer, SIGNAL(dicomCreated(bool, QString)), this, SIGNAL(dicomCreated(bool, QString)));
    }
    // Stays false if the call by name cannot be made.
    bool ok = false;
    QMetaObject::invokeMethod(writer, "generateDicom", Qt::DirectConnection, Q_RETURN_ARG(bool, ok),
                              Q_ARG(QString, outputPath), Q_ARG(QVariantMap, data));
    return ok;
}
