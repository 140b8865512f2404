#include "FieldCipher.h"

#include "SiteConfig.h"

#include <QCryptographicHash>
#include <QRegularExpression>

QByteArray FieldCipher::xorWithKeyDigest(const QByteArray &data, const QString &keyText, qint64 offset)
{
    const QByteArray digest = QCryptographicHash::hash(keyText.toUtf8(), QCryptographicHash::Sha256);
    QByteArray out(data.size(), '\0');
    for (qsizetype i = 0; i < data.size(); ++i)
        out[i] = static_cast<char>(data[i] ^ digest[static_cast<qsizetype>((offset + i) % 32)]);
    return out;
}

QString FieldCipher::encryptField(const QString &text, const QString &passphrase)
{
    return QString::fromLatin1(xorWithKeyDigest(text.toUtf8(), passphrase, 0).toHex());
}

QString FieldCipher::decryptField(const QString &text, const QString &passphrase)
{
    static const QRegularExpression hexPattern(QStringLiteral("^[0-9A-Fa-f]+$"));
    if (text.isEmpty() || text.size() % 2 != 0 || !hexPattern.match(text).hasMatch())
        return text;
    return QString::fromUtf8(xorWithKeyDigest(QByteArray::fromHex(text.toLatin1()), passphrase, 0));
}

const QStringList &FieldCipher::encryptedPatientFields()
{
    static const QStringList fields{
        QStringLiteral("study_ID"),
        QStringLiteral("patient_name"),
        QStringLiteral("patient_birthday"),
        QStringLiteral("patient_ethnicity"),
        QStringLiteral("patient_occupation"),
        QStringLiteral("patient_student_current_grade"),
        QStringLiteral("patient_academic_qualification"),
        QStringLiteral("patient_phone"),
        QStringLiteral("patient_email"),
        QStringLiteral("patient_address"),
        QStringLiteral("organization_name"),
        QStringLiteral("organization_site"),
        QStringLiteral("country"),
        QStringLiteral("additional_comments"),
    };
    return fields;
}

QString FieldCipher::passphrase()
{
    return SiteConfig::value(SiteConfig::FieldCipherPassphrase);
}
