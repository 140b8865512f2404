#include "cloud/FirmwarePackageCheck.h"

#include <QChar>
#include <QCryptographicHash>
#include <QJsonValue>

#include <algorithm>
#include <limits>

QString FirmwarePackageCheck::sha256Hex(const QByteArray &package)
{
    return QString::fromLatin1(QCryptographicHash::hash(package, QCryptographicHash::Sha256).toHex());
}

FirmwarePackageCheck::Expectation FirmwarePackageCheck::expectationFrom(const QJsonObject &addressReply)
{
    Expectation expected;
    const QJsonValue sha = addressReply.value(QStringLiteral("sha256"));
    if (sha.isString())
        expected.sha256Hex = sha.toString();
    const QJsonValue size = addressReply.value(QStringLiteral("size"));
    if (size.isDouble()) {
        // A number beyond what a file size can be announces a size no package has.
        const double announced = size.toDouble();
        const bool representable = announced >= -9223372036854775808.0 && announced < 9223372036854775808.0;
        expected.size = representable ? static_cast<qint64>(announced) : qint64(-1);
    } else if (size.isString() && !size.toString().isEmpty())
        expected.size = size.toString().toLongLong();
    return expected;
}

QString FirmwarePackageCheck::refusal(const QByteArray &package, const Expectation &expected, Device device)
{
    if (package.isEmpty())
        return QStringLiteral("empty package");
    if (expected.size && *expected.size != package.size())
        return QStringLiteral("size %1 instead of %2").arg(package.size()).arg(*expected.size);
    if (!expected.sha256Hex.isEmpty() &&
        expected.sha256Hex.trimmed().compare(sha256Hex(package), Qt::CaseInsensitive) != 0)
        return QStringLiteral("SHA-256 differs from the announced one");
    // The form decides before any guess at the content: a legacy package's checksum may well
    // begin with "<" or "{".
    if (isTarArchive(package) || (device == Device::Legacy && carriesIso3309Checksum(package)))
        return QString();
    // For the log: an HTML or XML error page, or a JSON error document, in place of the binary.
    qsizetype i = 0;
    while (i < package.size() && QChar::isSpace(static_cast<uchar>(package.at(i))))
        ++i;
    if (i == package.size())
        return QStringLiteral("blank package");
    if (package.at(i) == '<' || package.at(i) == '{')
        return QStringLiteral("error page instead of a package");
    return device == Device::Legacy ? QStringLiteral("neither a tar archive nor a package with its ISO 3309 checksum")
                                    : QStringLiteral("not a tar archive");
}

namespace {

constexpr qsizetype kBlock = 512;

// An octal number field of a tar header: leading blanks, digits, then NUL or blank to the end;
// GNU's base-256 form (high bit of the first byte) for large sizes. -1 when malformed.
qint64 tarNumber(const char *field, int width)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(field);
    if (bytes[0] & 0x80) {
        qint64 value = bytes[0] & 0x3f;
        for (int i = 1; i < width; ++i) {
            if (value > (std::numeric_limits<qint64>::max() >> 8))
                return -1;
            value = (value << 8) | bytes[i];
        }
        return value;
    }
    int i = 0;
    while (i < width && bytes[i] == ' ')
        ++i;
    qint64 value = 0;
    int digits = 0;
    for (; i < width && bytes[i] >= '0' && bytes[i] <= '7'; ++i, ++digits) {
        if (value > (std::numeric_limits<qint64>::max() >> 3))
            return -1;
        value = value * 8 + (bytes[i] - '0');
    }
    if (digits == 0)
        return -1;
    for (; i < width; ++i) {
        if (bytes[i] != 0 && bytes[i] != ' ')
            return -1;
    }
    return value;
}

bool headerChecksumHolds(const char *header)
{
    const qint64 stored = tarNumber(header + 148, 8);
    if (stored < 0)
        return false;
    // The checksum field counts as eight blanks; old archivers summed signed bytes.
    qint64 unsignedSum = 0;
    qint64 signedSum = 0;
    for (int i = 0; i < kBlock; ++i) {
        const bool inField = i >= 148 && i < 156;
        const char c = inField ? ' ' : header[i];
        unsignedSum += static_cast<unsigned char>(c);
        signedSum += static_cast<signed char>(c);
    }
    return stored == unsignedSum || stored == signedSum;
}

} // namespace

bool FirmwarePackageCheck::isTarArchive(const QByteArray &package)
{
    const qsizetype size = package.size();
    qsizetype offset = 0;
    int entries = 0;
    while (offset + kBlock <= size) {
        const char *header = package.constData() + offset;
        if (std::all_of(header, header + kBlock, [](char c) { return c == 0; }))
            return entries > 0; // the end-of-archive blocks
        if (header[0] == 0 || !headerChecksumHolds(header))
            return false;
        const qint64 entrySize = tarNumber(header + 124, 12);
        if (entrySize < 0 || entrySize > size)
            return false;
        const qint64 padded = (entrySize + kBlock - 1) / kBlock * kBlock;
        if (offset + kBlock + padded > size)
            return false; // an entry cut off
        offset += kBlock + padded;
        ++entries;
    }
    // Without end blocks the archive must end at an entry's end.
    return entries > 0 && offset == size;
}

bool FirmwarePackageCheck::carriesIso3309Checksum(const QByteArray &package)
{
    if (package.size() < 3)
        return false;
    const quint16 stored =
        quint16((static_cast<unsigned char>(package.at(0)) << 8) | static_cast<unsigned char>(package.at(1)));
    return stored == qChecksum(QByteArrayView(package.constData() + 2, package.size() - 2), Qt::ChecksumIso3309);
}
