#include "FirmwarePackageCheck.h"

#include <QChar>
#include <QCryptographicHash>
#include <QJsonValue>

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

QString FirmwarePackageCheck::refusal(const QByteArray &package, const Expectation &expected)
{
    if (package.isEmpty())
        return QStringLiteral("empty package");
    // An HTML or XML error page, or a JSON error document, in place of the binary.
    qsizetype i = 0;
    while (i < package.size() && QChar::isSpace(static_cast<uchar>(package.at(i))))
        ++i;
    if (i == package.size())
        return QStringLiteral("blank package");
    if (package.at(i) == '<' || package.at(i) == '{')
        return QStringLiteral("error page instead of a package");
    if (expected.size && *expected.size != package.size())
        return QStringLiteral("size %1 instead of %2").arg(package.size()).arg(*expected.size);
    if (!expected.sha256Hex.isEmpty() &&
        expected.sha256Hex.trimmed().compare(sha256Hex(package), Qt::CaseInsensitive) != 0)
        return QStringLiteral("SHA-256 differs from the announced one");
    return QString();
}
