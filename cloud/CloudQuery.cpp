#include "CloudQuery.h"

QString CloudQuery::productSuffix(int deviceType)
{
    return deviceType == 2 ? QStringLiteral("/zenvara-one-companion-app") : QStringLiteral("/zenvara-one");
}

CloudQuery::Items CloudQuery::productQuery(int deviceType, const QString &platform, const QString &develStage)
{
    Items items;
    switch (deviceType) {
    case 2:
        items.append({QStringLiteral("platform"), platform});
        break;
    case 0:
        items.append({QStringLiteral("device-model"), QStringLiteral("Zenvara One")});
        break;
    case 1:
        items.append({QStringLiteral("device-model"), QStringLiteral("Zenvara One Pro Keratometry")});
        break;
    default:
        break;
    }
    items.append({QStringLiteral("develStage"), develStage});
    return items;
}

CloudQuery::Items CloudQuery::languageQuery(const QString &develStage, const QString &appVersion)
{
    return {{QStringLiteral("develStage"), develStage}, {QStringLiteral("appVersion"), appVersion}};
}

CloudQuery::Items CloudQuery::saveRecordQuery(const QString &softwareVersion, const QString &serialNumber,
                                              const QString &timestamp)
{
    return {{QStringLiteral("software-version"), softwareVersion},
            {QStringLiteral("serial-number"), serialNumber},
            {QStringLiteral("timestamp"), timestamp}};
}

CloudQuery::Items CloudQuery::taskSearchQuery(const QDateTime &since, const QString &pageToken)
{
    Items items{
        {QStringLiteral("fields"), QStringLiteral("[\"description\"]")},
        {QStringLiteral("createdDate"),
         QStringLiteral("{\"start\":\"%1\"}").arg(since.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ")))}};
    if (!pageToken.isEmpty())
        items.append({QStringLiteral("nextPageToken"), pageToken});
    return items;
}

QString CloudQuery::encodeQuery(const Items &items)
{
    QStringList parts;
    parts.reserve(items.size());
    for (const auto &item : items) {
        parts.append(QString::fromLatin1(QUrl::toPercentEncoding(item.first)) + QLatin1Char('=') +
                     QString::fromLatin1(QUrl::toPercentEncoding(item.second)));
    }
    return parts.join(QLatin1Char('&'));
}

QUrl CloudQuery::endpoint(const QString &baseUrl, const QString &encodedPath, const Items &query)
{
    QUrl url(baseUrl.trimmed(), QUrl::StrictMode);
    QString prefix = url.path(QUrl::FullyEncoded);
    while (prefix.endsWith(QLatin1Char('/')))
        prefix.chop(1);
    url.setPath(prefix + encodedPath, QUrl::TolerantMode);
    if (query.isEmpty())
        url.setQuery(QString());
    else
        url.setQuery(encodeQuery(query), QUrl::TolerantMode);
    url.setFragment(QString());
    return url;
}

QString CloudQuery::pathSegment(const QString &id)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(id));
}

bool CloudQuery::isUsableId(const QString &id)
{
    return !id.isEmpty() && id != QLatin1String(".") && id != QLatin1String("..");
}

bool CloudQuery::isAcceptableDownload(const QUrl &url, const QString &cloudBaseUrl)
{
    const QString required = QUrl(cloudBaseUrl.trimmed()).scheme().toLower();
    return url.isValid() && !url.isRelative() && !url.host().isEmpty() && !required.isEmpty() &&
           url.scheme().toLower() == required;
}

QString CloudQuery::platformName(const QString &productType)
{
    if (productType == QLatin1String("windows"))
        return QStringLiteral("Windows10");
    if (productType == QLatin1String("macos"))
        return QStringLiteral("macOS");
    if (productType == QLatin1String("android"))
        return QStringLiteral("Android");
    return QString();
}
