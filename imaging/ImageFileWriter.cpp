#include "ImageFileWriter.h"

#include <QBuffer>
#include <QFileInfo>
#include <QTemporaryFile>

#include <png.h>

#include <csetjmp>
#include <filesystem>

namespace {
// Other pixel formats go through Qt's writer, which maps quality q to zlib level (100 - q) * 9 / 91.
constexpr int FastPngQuality = 80;

void appendToBytes(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<QByteArray *>(png_get_io_ptr(png))
        ->append(reinterpret_cast<const char *>(data), static_cast<qsizetype>(length));
}

void flushDevice(png_structp) {}

// PNG without row filters: libpng's adaptive filter choice (what QImage::save uses) took most of
// the writing time whatever the level. The files are read back at once by this application, so
// the colour maps (2 MB of pixels, where deflating took a third of a report's imaging job) are
// stored, and the grey pictures deflated at level 1. The pixels are the same.
bool writePng(const QImage &image, QByteArray *bytes)
{
    int colourType = 0;
    switch (image.format()) {
    case QImage::Format_ARGB32:
        colourType = PNG_COLOR_TYPE_RGB_ALPHA;
        break;
    case QImage::Format_Grayscale8:
        colourType = PNG_COLOR_TYPE_GRAY;
        break;
    default:
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_set_write_fn(png, bytes, appendToBytes, flushDevice);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width()), static_cast<png_uint_32>(image.height()), 8,
                 colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    if (image.dotsPerMeterX() > 0 && image.dotsPerMeterY() > 0)
        png_set_pHYs(png, info, static_cast<png_uint_32>(image.dotsPerMeterX()),
                     static_cast<png_uint_32>(image.dotsPerMeterY()), PNG_RESOLUTION_METER);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, colourType == PNG_COLOR_TYPE_RGB_ALPHA ? 0 : 1);
    png_write_info(png, info);
    if (colourType == PNG_COLOR_TYPE_RGB_ALPHA) {
        // ARGB32 is one 32-bit word a pixel: B, G, R, A in memory on little-endian machines.
        if (QSysInfo::ByteOrder == QSysInfo::LittleEndian)
            png_set_bgr(png);
        else
            png_set_swap_alpha(png);
    }
    for (int y = 0; y < image.height(); ++y)
        png_write_row(png, const_cast<png_bytep>(image.constScanLine(y)));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

bool ImageFileWriter::save(const QImage &image, const QString &path)
{
    if (image.isNull())
        return false;
    // A temporary file beside the target, renamed over it. Not QSaveFile: its commit syncs every
    // file to disk, which doubled an imaging job's time on a busy disk, and the images are made
    // anew by every job; the rename alone keeps readers from torn files.
    // The file is encoded in memory and written in one call: on the loaded machine every write
    // call could wait for the file system, and a 2 MB map took 250 of them.
    const QFileInfo target(path);
    const QByteArray format = target.suffix().toLatin1();
    const bool png = format.compare("png", Qt::CaseInsensitive) == 0;
    QByteArray bytes;
    bool encoded = false;
    if (png && (image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_Grayscale8)) {
        // Stored maps take their pixels plus a filter byte a row and a few bytes a block.
        bytes.reserve(static_cast<qsizetype>(image.sizeInBytes() + image.height()) + 65536);
        encoded = writePng(image, &bytes);
    } else {
        QBuffer buffer(&bytes);
        encoded = buffer.open(QIODevice::WriteOnly) &&
                  image.save(&buffer, format.isEmpty() ? nullptr : format.constData(), png ? FastPngQuality : -1);
    }
    if (!encoded)
        return false;
    QTemporaryFile file(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush())
        return false;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                        QFileDevice::ReadOther);
    file.close();
    std::error_code error;
    std::filesystem::rename(QFileInfo(file.fileName()).filesystemAbsoluteFilePath(),
                            target.filesystemAbsoluteFilePath(), error);
    if (error)
        return false;
    file.setAutoRemove(false);
    return true;
}
