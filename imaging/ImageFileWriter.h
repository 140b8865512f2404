#pragma once

#include <QImage>
#include <QString>

// Writes an image through a temporary file in the target folder and a rename, so a reader
// or a concurrent job never sees a torn file (every job writes the same "PSF.png").
class ImageFileWriter
{
public:
    // Format from the file suffix; false when the image could not be written.
    static bool save(const QImage &image, const QString &path);
};
