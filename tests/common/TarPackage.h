/*
 * Builds in memory a 512-byte ustar header, the content padded to whole blocks and, if asked, the
 * end blocks.
 */
#pragma once

#include <QByteArray>

// A firmware package as the cloud serves one: a ustar archive of one file, optionally without
// its two end-of-archive blocks.
inline QByteArray tarPackage(const QByteArray &name, const QByteArray &content, bool endBlocks = true)
{
    QByteArray header(512, '\0');
    auto field = [&header](int offset, const QByteArray &text) {
        header.replace(offset, text.size(), text);
    };
    field(0, name.left(99));
    field(100, "0000644");
    field(108, "0000000");
    field(116, "0000000");
    field(124, QByteArray::number(content.size(), 8).rightJustified(11, '0'));
    field(136, "14500000000");
    header[156] = '0';
    field(257, QByteArray("ustar\0"
                          "00",
                          8));
    // The checksum is the sum of all header bytes with its own field counted as eight spaces, so
    // every other field must be set before.
    header.replace(148, 8, QByteArray(8, ' '));
    unsigned sum = 0;
    for (char c : header)
        sum += static_cast<unsigned char>(c);
    field(148, QByteArray::number(sum, 8).rightJustified(6, '0') + QByteArray("\0 ", 2));
    QByteArray archive = header + content;
    // 1000 bytes get 24 of padding; the outer modulo keeps 1024 bytes at none.
    archive.append(QByteArray((512 - content.size() % 512) % 512, '\0'));
    if (endBlocks)
        archive.append(QByteArray(1024, '\0'));
    return archive;
}
