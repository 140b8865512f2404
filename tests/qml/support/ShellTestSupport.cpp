/*
 * Diverts https links into a list for as long as the object lives, so tests can read what would
 * have been opened, and writes fixed test values into a QML engine's root context. attach has to
 * run before the setters have any effect, because they write through the engine it stores.
 */
#include "ShellTestSupport.h"

#include <QDesktopServices>
#include <QQmlContext>

ShellTestSupport::ShellTestSupport(QObject *parent)
    : QObject(parent)
{
    // The slot is found by its name at run time, so renaming openUrl without changing this string
    // would still compile.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "openUrl");
}

ShellTestSupport::~ShellTestSupport()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}

void ShellTestSupport::attach(QQmlEngine *engine)
{
    m_engine = engine;
    setOsName(QStringLiteral("Debian GNU/Linux 12 (bookworm)"));
    setMakerWebSiteUrl(QStringLiteral("https://maker.test/"));
    setSiteAddress(QStringLiteral("manualLinkUrl"), QStringLiteral("https://manual.test/"));
    setSiteAddress(QStringLiteral("contactPageUrl"), QStringLiteral("https://contact.test/"));
    setSiteAddress(QStringLiteral("userManualsPageUrl"), QStringLiteral("https://manuals.test/"));
    setSiteAddress(QStringLiteral("appStorePageUrl"), QStringLiteral("https://store.test/"));
}

void ShellTestSupport::setSiteAddress(const QString &name, const QString &url)
{
    // The QPointer turns null when the engine is destroyed, so a late call does nothing.
    if (m_engine)
        m_engine->rootContext()->setContextProperty(name, url);
}

void ShellTestSupport::clearOpenedUrls()
{
    m_openedUrls.clear();
    emit openedUrlsChanged();
}

void ShellTestSupport::setOsName(const QString &osName)
{
    if (m_engine)
        m_engine->rootContext()->setContextProperty(QStringLiteral("QtOsName"), osName);
}

void ShellTestSupport::setMakerWebSiteUrl(const QString &url)
{
    if (m_engine)
        m_engine->rootContext()->setContextProperty(QStringLiteral("makerWebSiteUrl"), url);
}

void ShellTestSupport::openUrl(const QUrl &url)
{
    m_openedUrls << url.toString();
    emit openedUrlsChanged();
}
