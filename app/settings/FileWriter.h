#pragma once

#include <QByteArray>
#include <QString>

// Writes a whole file atomically (QSaveFile): either the new content is there or the old one
// is untouched; the file is its owner's alone (0600). A seam so tests can make a write fail.
class FileWriter
{
public:
    virtual ~FileWriter() = default;
    virtual bool write(const QString &path, const QByteArray &data);
};
