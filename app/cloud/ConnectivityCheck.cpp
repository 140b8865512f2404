/*
 * Sends a HEAD request and reports the outcome under the id returned to the caller, so overlapping
 * checks can be told apart.
 */
#include "cloud/ConnectivityCheck.h"

#include "Timing.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

ConnectivityCheck::ConnectivityCheck(QObject *parent)
    : QObject(parent)
{}

int ConnectivityCheck::check(const QString &address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return 0;
    if (!m_network)
        m_network = new QNetworkAccessManager(this);

    QNetworkRequest request(url);
    // The time-out covers the whole exchange: a server that accepts and stays silent is offline.
    request.setTransferTimeout(Timing::scaled(TimeoutMs));
    // A cached reply would report a site as reachable while the network is down.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // Incremented before use, so the first id is 1 and 0 stays free for a refused address.
    const int id = ++m_lastId;
    QNetworkReply *reply = m_network->head(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply, id] {
        // Without an HTTP answer, as after a time-out, the attribute is empty and reads as 0,
        // hence offline.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        reply->deleteLater();
        emit checked(id, status >= 200 && status < 300);
    });
    return id;
}
