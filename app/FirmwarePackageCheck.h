#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

// What a downloaded firmware package must pass before it may go to the device: not empty, not
// an error page, and equal to the digest and size the package address announced, where it
// announced them. Nothing is assumed about the package's inner format (the device checks its
// CRCs). Pure.
class FirmwarePackageCheck
{
public:
    struct Expectation
    {
        QString sha256Hex; // empty when not announced
        std::optional<qint64> size;
    };

    // What the package-address reply announces: its "sha256" (hex) and "size", where present.
    static Expectation expectationFrom(const QJsonObject &addressReply);
    // Empty when acceptable, else the reason (for the log).
    static QString refusal(const QByteArray &package, const Expectation &expected = {});
    static QString sha256Hex(const QByteArray &package);
};
