// A downloaded firmware package through its check before it goes to the device
// (FirmwarePackageCheck::expectationFrom on the package-address reply, then refusal). The input is
// the reply's JSON text, a line feed, then the package. A package passes only when it is not empty,
// not an error page, and of the size and digest the reply announced.
#include "cloud/FirmwarePackageCheck.h"

#include <QCryptographicHash>
#include <QJsonDocument>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {
void require(bool condition, const char *promise)
{
    if (!condition) {
        fprintf(stderr, "fuzz: broken promise: %s\n", promise);
        abort();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray in(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype split = in.indexOf('\n');
    const QByteArray reply = split < 0 ? QByteArray() : in.left(split);
    const QByteArray package = split < 0 ? in : in.mid(split + 1);

    const FirmwarePackageCheck::Expectation expected =
        FirmwarePackageCheck::expectationFrom(QJsonDocument::fromJson(reply).object());
    if (!FirmwarePackageCheck::refusal(package, expected).isEmpty())
        return 0;
    require(!package.trimmed().isEmpty(), "a passed package is not blank");
    const char first = package.trimmed().at(0);
    require(first != '<' && first != '{', "a passed package is no error page");
    require(!expected.size || *expected.size == package.size(), "a passed package has the announced size");
    const QByteArray digest = QCryptographicHash::hash(package, QCryptographicHash::Sha256).toHex();
    require(expected.sha256Hex.isEmpty() || expected.sha256Hex.trimmed().toLower().toLatin1() == digest,
            "a passed package has the announced digest");
    return 0;
}
