/*
 * Swaps the application's Qt translator when the language changes: the old one is dropped, the
 * code is mapped to a locale and its catalogue loaded. The current translator lives in one static
 * that only install changes, without locking, so calls must come from one thread.
 */
#include "QtTranslations.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace {

std::unique_ptr<QTranslator> &installed()
{
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

} // namespace

QString QtTranslations::localeName(const QString &languageCode)
{
    static const QHash<QString, QString> names{
        {QStringLiteral("EN"), QStringLiteral("en")},     {QStringLiteral("ES"), QStringLiteral("es")},
        {QStringLiteral("NL"), QStringLiteral("nl")},     {QStringLiteral("FR"), QStringLiteral("fr")},
        {QStringLiteral("DE"), QStringLiteral("de")},     {QStringLiteral("IT"), QStringLiteral("it")},
        {QStringLiteral("NO"), QStringLiteral("nb")},     {QStringLiteral("PT"), QStringLiteral("pt_PT")},
        {QStringLiteral("SV"), QStringLiteral("sv")},     {QStringLiteral("ZH"), QStringLiteral("zh_CN")},
        {QStringLiteral("ZHT"), QStringLiteral("zh_TW")}, {QStringLiteral("JA"), QStringLiteral("ja")},
        {QStringLiteral("AR"), QStringLiteral("ar")},     {QStringLiteral("PL"), QStringLiteral("pl")},
        {QStringLiteral("EL"), QStringLiteral("el")},     {QStringLiteral("TR"), QStringLiteral("tr")},
        {QStringLiteral("DK"), QStringLiteral("da")}};
    // Upper-casing lets "de" and "DE" both match; an unknown code gives an empty string.
    return names.value(languageCode.toUpper());
}

bool QtTranslations::install(const QString &languageCode)
{
    // Removed before anything can fail, so each early return below leaves Qt's built-in English
    // texts.
    if (installed()) {
        QCoreApplication::removeTranslator(installed().get());
        installed().reset();
    }
    const QString name = localeName(languageCode);
    // False here means nothing was installed, not an error.
    if (name.isEmpty() || name == QLatin1String("en"))
        return false;
    auto translator = std::make_unique<QTranslator>();
    // "qt_<locale>" gathers the modules' catalogues (qtbase, qtdeclarative, ...).
    if (!translator->load(QLocale(name), QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    if (!QCoreApplication::installTranslator(translator.get()))
        return false;
    // QCoreApplication keeps only a pointer, so the translator must outlive this call; moving the
    // unique_ptr leaves its address unchanged.
    installed() = std::move(translator);
    return true;
}
