#pragma once

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

// Paths, query items and addresses of the cloud service and the task tracker. Plain functions:
// the order of the query items is part of the service's contract.
class CloudQuery
{
public:
    using Items = QList<QPair<QString, QString>>;

    // Path suffix of the version and package requests for a device type.
    static QString productSuffix(int deviceType);
    // Query of the version and package requests; "develStage" always last.
    static Items productQuery(int deviceType, const QString &platform, const QString &develStage);
    // Query of the translation validation and database requests.
    static Items languageQuery(const QString &develStage, const QString &appVersion);
    static Items saveRecordQuery(const QString &softwareVersion, const QString &serialNumber, const QString &timestamp);
    // Query of the tracker's task list: the tasks' descriptions, of tasks created since `since`
    // (UTC, to the second), from the page of `pageToken` when one is given.
    static Items taskSearchQuery(const QDateTime &since, const QString &pageToken);

    // "k=v&k=v", every key and value percent-encoded (space as %20); an empty value keeps its "=".
    static QString encodeQuery(const Items &items);

    // The base URL (scheme, host, port and an optional path prefix) joined with an endpoint path
    // that is already percent-encoded, and the query.
    static QUrl endpoint(const QString &baseUrl, const QString &encodedPath, const Items &query = {});

    // An id from a reply as one path segment: "/" and every other reserved character encoded.
    static QString pathSegment(const QString &id);
    // An id that can stand as a path segment: not empty and not a dot segment, which URL handling
    // would resolve against the parent folder.
    static bool isUsableId(const QString &id);

    // A download address may only be absolute, with a host, in the scheme of the cloud base URL.
    static bool isAcceptableDownload(const QUrl &url, const QString &cloudBaseUrl);

    // Operating-system name sent as "platform" for a Qt product type; empty when unknown.
    static QString platformName(const QString &productType);
};
