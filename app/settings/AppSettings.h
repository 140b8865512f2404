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
    // The end of the last finished copy from a device, "yyyy-MM-dd hh:mm"; "" for none yet.
    QString lastSync;

    // First-run values; the language comes from the locale name ("en_US" gives "EN").
    void applyDefaults(const QString &localeName);

    // Reads the file; false (and nothing changed) when it does not exist or holds no key. Each key
    // is read with its type and the values it may take; a missing one takes its read default, and
    // so does a bad one, which is logged once. A file with a bad value, or one that does not parse,
    // is copied beside it as settings.ini.broken (see damaged()).
    bool load(const QString &path);
    // The last load found a bad value or an unreadable file: the next save writes sane values.
    bool damaged() const { return m_damaged; }
    // Writes every key (the file 0600); creates the file first. Keys of the earlier file that are
    // none of the application's are carried over when that file parses (and did at the last
    // load). False when it cannot be created or written.
    bool save(const QString &path) const;

    // The setters' part of the rules of load: fields outside the values their key takes keep
    // their current value, and are logged.
    void setDisplay(const t_UnitDisplayOptions &wanted);
    void setPdf(const t_PdfReport &wanted);
    // False (and nothing changed) for a value the file may not hold.
    bool setLanguage(const QString &code);
    bool setDataUsagePolicy(int policy);

    QJsonObject unitDisplayJson() const;
    QJsonObject pdfConfigJson() const;
    QJsonObject screeningJson() const;
    QJsonObject languageValidationJson() const;

    // The language menu: one {"value": shown name, "valid": bool} per language in menu order.
    static QVariantList buildLanguageOptions(const QJsonObject &validationJson);

private:
    bool m_damaged = false;
    bool m_unparsable = false; // the last load's file did not parse as settings
};
