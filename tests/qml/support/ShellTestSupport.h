#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QStringList>
#include <QUrl>

// Test-only helpers of the window-shell tests (singleton ShellTestSupport): the root-context
// properties main publishes, and a recorder for what would open in the system browser.
class ShellTestSupport : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList openedUrls READ openedUrls NOTIFY openedUrlsChanged)

public:
    explicit ShellTestSupport(QObject *parent = nullptr);
    ~ShellTestSupport() override;

    // Publishes the defaults in a new test engine's root context.
    void attach(QQmlEngine *engine);

    QStringList openedUrls() const { return m_openedUrls; }
    Q_INVOKABLE void clearOpenedUrls();
    Q_INVOKABLE void setOsName(const QString &osName);
    Q_INVOKABLE void setMakerWebSiteUrl(const QString &url);
    // One of the addresses the Support section opens (manualLinkUrl, contactPageUrl, ...).
    Q_INVOKABLE void setSiteAddress(const QString &name, const QString &url);

public slots:
    // QDesktopServices handler for "https".
    void openUrl(const QUrl &url);

signals:
    void openedUrlsChanged();

private:
    QPointer<QQmlEngine> m_engine;
    QStringList m_openedUrls;
};
