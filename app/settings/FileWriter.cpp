/*
 * Hands the write to AtomicFile, asking for owner-only access.
 */
#include "settings/FileWriter.h"

#include "AtomicFile.h"

bool FileWriter::write(const QString &path, const QByteArray &data)
{
    return AtomicFile::write(path, data, nullptr, AtomicFile::Access::OwnerOnly);
}
