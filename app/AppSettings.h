#pragma once

#include "LanguageCodes.h"
#include "PdfReportSettings.h"

#include <QJsonObject>
#include <QString>
#include <QVariantList>

#include <array>

// How results are rounded and written wherever they are shown or exported.
struct t_UnitDisplayOptions
{
    int diopterPrecision = -1;
    int axisPrecision = -1;
    int cylinderNotation = -1;
    int eyeNotation = -1;
    int keratometryUnit = -1;
    int keratometryIndex = -1;
    int matchCurrentDevice = -1;
    int vaNotation = -1;
};

// The user's application preferences and their settings.ini form. Plain data and file I/O,
// no signals: the controller publishes them.
class AppSettings
{
public:
    t_UnitDisplayOptions display;
    t_PdfReport pdf;
    QString language;
    int dataUsagePolicy = 0;
    std::array<int, LanguageCodes::Count> languageValidation{};
    QString languageVersion = QStringLiteral("0.0");
    bool screeningMode = false;
    bool screeningPopUp = false;

    // First-run values; the language comes from the locale name ("en_US" gives "EN").
    void applyDefaults(const QString &localeName);

    // Reads the file; false (and nothing changed) when it does not exist.
    bool load(const QString &path);
    // Writes every key; creates the file first. False when it cannot be created or written.
    bool save(const QString &path) const;

    QJsonObject unitDisplayJson() const;
    QJsonObject pdfConfigJson() const;
    QJsonObject screeningJson() const;
    QJsonObject languageValidationJson() const;

    // The language menu: one {"value": shown name, "valid": bool} per language in menu order.
    static QVariantList buildLanguageOptions(const QJsonObject &validationJson);
};
