#pragma once

#include <QObject>
#include <QString>

class QNetworkAccessManager;

// Whether the internet can be reached: a HEAD request to a site address, true exactly for a
// final status from 200 to 299. Each check has its own id and ends with one answer.
class ConnectivityCheck : public QObject
{
    Q_OBJECT

public:
    static constexpr int TimeoutMs = 3000;

    explicit ConnectivityCheck(QObject *parent = nullptr);

    // An id above 0, answered later by checked(); 0 when the address is empty or not an
    // http(s) URL with a host (nothing is sent then).
    int check(const QString &address);

signals:
    void checked(int requestId, bool online);

private:
    QNetworkAccessManager *m_network = nullptr;
    int m_lastId = 0;
};
