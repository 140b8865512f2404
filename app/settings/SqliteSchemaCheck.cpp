/*
 * Walks the b-tree of an SQLite file's schema table and compares the payload length each leaf cell
 * claims with the file's size. Page numbers wait on a stack, interior pages add their children to
 * it, and leaf pages are measured. Whatever can't be read or makes no sense is skipped or answered
 * with true; a single oversized claim gives false.
 */
#include "settings/SqliteSchemaCheck.h"

#include <QByteArray>
#include <QFile>
#include <QSet>

#include <vector>

namespace {

constexpr int kHeaderSize = 100;
constexpr quint8 kInteriorTable = 0x05;
constexpr quint8 kLeafTable = 0x0d;

// Callers check that at + bytes lies within the page. Bytes 0x10 0x00 give 4096.
quint32 bigEndian(const QByteArray &page, int at, int bytes)
{
    quint32 v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | quint8(page.at(at + i));
    return v;
}

// SQLite's varint: up to nine bytes, seven bits each, the ninth with all eight. False when it runs
// past the end of the page.
bool varint(const QByteArray &page, int &at, quint64 &value)
{
    value = 0;
    for (int i = 0; i < 9; ++i) {
        if (at >= page.size())
            return false;
        const quint8 b = quint8(page.at(at++));
        // Eight bytes have brought 56 bits, so the ninth adds all eight of its own to fill 64. A
        // shorter example: 0x81 0x00 is (1 << 7) | 0 = 128.
        if (i == 8) {
            value = (value << 8) | b;
            return true;
        }
        value = (value << 7) | (b & 0x7f);
        if (!(b & 0x80))
            return true;
    }
    return true;
}

} // namespace

bool SqliteSchemaCheck::payloadsFitTheFile(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return true;
    const QByteArray header = f.read(kHeaderSize);
    if (header.size() < kHeaderSize || !header.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return true;
    // The field has two bytes and cannot hold 65536, so the format writes 1 for it.
    quint32 pageSize = bigEndian(header, 16, 2);
    if (pageSize == 1)
        pageSize = 65536;
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
        return true;
    const quint64 fileSize = quint64(f.size());
    const quint64 pageCount = fileSize / pageSize;

    // Depth-first over the schema table's b-tree from page 1; each page once, so a loop in a
    // damaged file ends.
    std::vector<quint32> pending{1};
    QSet<quint32> seen;
    while (!pending.empty()) {
        const quint32 number = pending.back();
        pending.pop_back();
        if (number == 0 || number > pageCount || seen.contains(number))
            continue;
        seen.insert(number);
        if (!f.seek(qint64(number - 1) * pageSize))
            continue;
        const QByteArray page = f.read(pageSize);
        if (page.size() != int(pageSize))
            continue;
        // Page 1 begins with the 100-byte file header; its b-tree header follows that. Cell
        // pointers still count from the start of the page.
        const int at = number == 1 ? kHeaderSize : 0;
        const quint8 type = quint8(page.at(at));
        if (type != kInteriorTable && type != kLeafTable)
            continue;
        const int headerSize = type == kInteriorTable ? 12 : 8;
        if (at + headerSize > page.size())
            continue;
        const quint32 cells = bigEndian(page, at + 3, 2);
        // The rightmost child stands in the page header, not in a cell.
        if (type == kInteriorTable)
            pending.push_back(bigEndian(page, at + 8, 4));
        for (quint32 i = 0; i < cells; ++i) {
            const int pointer = at + headerSize + int(i) * 2;
            if (pointer + 2 > page.size())
                break;
            int cell = int(bigEndian(page, pointer, 2));
            if (type == kInteriorTable) {
                if (cell + 4 <= page.size())
                    pending.push_back(bigEndian(page, cell, 4));
                continue;
            }
            quint64 payload = 0;
            if (varint(page, cell, payload) && payload > fileSize)
                return false;
        }
    }
    return true;
}
