#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

// Makes log text safe: tokens, credentials and self-authorising download addresses never reach
// the debug output, verbose or not.
class LogRedactor
{
public:
    static constexpr const char *Mask = "<redacted>";

    // Values that are replaced wherever they appear (token, tracker token, user, password).
    void addSecret(const QString &secret);

    // Any text with every known secret masked.
    QString text(const QString &raw) const;

    // A reply body for the log: JSON with the token members masked at every depth, then the
    // secrets; other bytes as text, cut to a sensible length.
    QString body(const QByteArray &raw) const;

    // A request address: user information always dropped; for a download address (which
    // grants access by itself) the query is dropped too.
    QString url(const QUrl &url, bool download = false) const;

private:
    QStringList m_secrets;
};
