#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

// What a downloaded firmware package must pass before it may go to the device: not empty, not
// an error page, equal to the digest and size the package address announced, where it announced
// them, and of a firmware package's own form: a tar archive whose headers and entries hold
// together; for firmware before the database protocol also a package that carries its ISO 3309
// checksum (CRC-16/X-25 of the rest, big-endian, in its first two bytes). The device checks the
// contents. Pure.
class FirmwarePackageCheck
{
public:
    struct Expectation
    {
        QString sha256Hex; // empty when not announced
        std::optional<qint64> size;
    };

    enum class Device { Modern, Legacy };

    // What the package-address reply announces: its "sha256" (hex) and "size", where present.
    static Expectation expectationFrom(const QJsonObject &addressReply);
    // Empty when acceptable, else the reason (for the log).
    static QString refusal(const QByteArray &package, const Expectation &expected = {}, Device device = Device::Modern);
    static QString sha256Hex(const QByteArray &package);

    // A tar archive: at least one entry, every header's checksum right, every entry inside the file.
    static bool isTarArchive(const QByteArray &package);
    // The first two bytes are the big-endian CRC-16 of ISO 3309 of the bytes after them.
    static bool carriesIso3309Checksum(const QByteArray &package);
};
