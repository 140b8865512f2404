#include "ImageFileWriter.h"

#include <QFileInfo>
#include <QSaveFile>

bool ImageFileWriter::save(const QImage &image, const QString &path)
{
    if (image.isNull())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray format = QFileInfo(path).suffix().toLatin1();
    if (!image.save(&file, format.isEmpty() ? nullptr : format.constData())) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
