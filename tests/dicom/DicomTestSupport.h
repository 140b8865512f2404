/*
 * Helpers for checking written DICOM files: load a file, step into its sequences and read
 * attributes as text, with small sample attachments and a request map as input. A failed step
 * gives null, and the next helper accepts null, so calls can be nested and end in "<absent>".
 */
#pragma once

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcitem.h>
#include <dcmtk/dcmdata/dcmetinf.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <string>

// A root of the shipped length: "2.25." and 22 digits.
inline const char *testUidRoot()
{
    return "2.25.1234567890123456789012";
}

inline std::unique_ptr<DcmFileFormat> loadDicom(const QString &path)
{
    auto file = std::make_unique<DcmFileFormat>();
    if (file->loadFile(OFFilename(path.toUtf8().constData())).bad())
        return nullptr;
    return file;
}

// The attribute as text, "<absent>" when the item has none.
inline QString attr(DcmItem *item, const DcmTagKey &tag)
{
    // A tag that exists without a value gives an empty string, so tests can tell empty from
    // absent.
    if (!item || !item->tagExists(tag))
        return QStringLiteral("<absent>");
    OFString value;
    item->findAndGetOFStringArray(tag, value);
    return QString::fromUtf8(value.c_str());
}

// Counts items from 0. The returned item belongs to the loaded file and is valid only while that
// file lives.
inline DcmItem *seqItem(DcmItem *item, const DcmTagKey &sequence, long n = 0)
{
    DcmItem *child = nullptr;
    if (!item || item->findAndGetSequenceItem(sequence, child, n).bad())
        return nullptr;
    return child;
}

inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QByteArray tinyPdf()
{
    return QByteArrayLiteral("%PDF-1.4\n1 0 obj<<>>endobj\ntrailer<<>>\n%%EOF\n");
}

inline QByteArray tinyJpeg()
{
    return QByteArray::fromHex("ffd8ffe000104a46494600010100000100010000ffd9");
}

// A minimal well-formed request: patient, a "K" device and the right eye.
inline QVariantMap baseRequest()
{
    // Each call builds a new map, so a test can add or replace keys in its own copy.
    return QVariantMap{
        {QStringLiteral("patient"), QVariantMap{{QStringLiteral("name"), QStringLiteral("Doe^Jane")},
                                                {QStringLiteral("id"), QStringLiteral("P-1")}}},
        {QStringLiteral("device"), QVariantMap{{QStringLiteral("serialNumber"), QStringLiteral("K100")},
                                               {QStringLiteral("model"), QStringLiteral("Zenvara One Pro")}}},
    };
}
