#include "ImageFileWriter.h"

#include <QFileInfo>
#include <QSaveFile>

namespace {
// Qt's PNG writer maps quality q to zlib level (100 - q) * 9 / 91.
constexpr int FastPngQuality = 80;
} // namespace

bool ImageFileWriter::save(const QImage &image, const QString &path)
{
    if (image.isNull())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray format = QFileInfo(path).suffix().toLatin1();
    // PNG at zlib level 1: the default level took half of an imaging job for files read back
    // at once by this application; the pixels are the same.
    const int quality = format.compare("png", Qt::CaseInsensitive) == 0 ? FastPngQuality : -1;
    if (!image.save(&file, format.isEmpty() ? nullptr : format.constData(), quality)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
