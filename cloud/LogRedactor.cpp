/*
 * Masks credentials in plain text, JSON replies and addresses before they are logged. Replies are
 * parsed and masked by member name, addresses lose the parts that grant access, and both then pass
 * through text(), which replaces the values gathered by addSecret(). A secret therefore has to be
 * added before the text that holds it is formatted.
 */
#include "LogRedactor.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace {

constexpr int kMaxLoggedChars = 2000;

bool isSecretMember(const QString &key)
{
    return key.compare(QLatin1String("IdToken"), Qt::CaseInsensitive) == 0 ||
           key.compare(QLatin1String("access_token"), Qt::CaseInsensitive) == 0 ||
           key.compare(QLatin1String("refresh_token"), Qt::CaseInsensitive) == 0 ||
           key.compare(QLatin1String("password"), Qt::CaseInsensitive) == 0 ||
           key.compare(QLatin1String("Authorization"), Qt::CaseInsensitive) == 0;
}

// Storage addresses grant access through their query.
QString withoutQuery(const QString &address)
{
    // The mask stands in for everything after the first question mark: "host/a?sig=1" keeps
    // "host/a?" and then shows the mask.
    const int q = address.indexOf(QLatin1Char('?'));
    return q < 0 ? address : address.left(q + 1) + QLatin1String(LogRedactor::Mask);
}

// Recurses through objects and arrays and returns masked copies. A secret member is replaced
// whatever its type, so an object stored under "password" vanishes as a whole.
QJsonValue masked(const QJsonValue &value)
{
    if (value.isObject()) {
        QJsonObject o = value.toObject();
        for (auto it = o.begin(); it != o.end(); ++it) {
            if (isSecretMember(it.key()))
                it.value() = QString::fromLatin1(LogRedactor::Mask);
            else if (it.value().isString() && it.key().compare(QLatin1String("url"), Qt::CaseInsensitive) == 0)
                it.value() = withoutQuery(it.value().toString());
            else
                it.value() = masked(it.value());
        }
        return o;
    }
    if (value.isArray()) {
        QJsonArray a = value.toArray();
        for (int i = 0; i < a.size(); ++i)
            a[i] = masked(a.at(i));
        return a;
    }
    return value;
}

} // namespace

void LogRedactor::addSecret(const QString &secret)
{
    // An empty secret must stay out: replacing an empty string would insert the mask around every
    // character.
    if (!secret.isEmpty() && !m_secrets.contains(secret))
        m_secrets.append(secret);
}

QString LogRedactor::text(const QString &raw) const
{
    QString out = raw;
    for (const QString &secret : m_secrets)
        out.replace(secret, QLatin1String(Mask));
    return out;
}

QString LogRedactor::body(const QByteArray &raw) const
{
    const QJsonDocument doc = QJsonDocument::fromJson(raw);
    QString out;
    if (doc.isObject())
        out = QString::fromUtf8(QJsonDocument(masked(doc.object()).toObject()).toJson(QJsonDocument::Compact));
    else if (doc.isArray())
        out = QString::fromUtf8(QJsonDocument(masked(doc.array()).toArray()).toJson(QJsonDocument::Compact));
    else
        out = QString::fromUtf8(raw);
    // Mask before cutting, so a secret split by the cut cannot survive in part.
    out = text(out);
    // The cut counts characters of the masked text, the suffix counts bytes of the raw reply: a
    // long reply shows 2000 characters and then, say, "... (5000 bytes)".
    if (out.size() > kMaxLoggedChars)
        out = out.left(kMaxLoggedChars) + QStringLiteral("... (%1 bytes)").arg(raw.size());
    return out;
}

QString LogRedactor::url(const QUrl &url, bool download) const
{
    const QUrl safe = url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveFragment);
    // The mask is appended after the encoding, so its angle brackets are not percent-encoded.
    if (download && safe.hasQuery())
        return text(safe.adjusted(QUrl::RemoveQuery).toString(QUrl::FullyEncoded)) + QLatin1Char('?') +
               QLatin1String(Mask);
    return text(safe.toString(QUrl::FullyEncoded));
}
