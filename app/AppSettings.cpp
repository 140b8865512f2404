#include "AppSettings.h"

#include "AtomicFile.h"
#include "KillPoint.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QVariantMap>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A present value that is not a number reads as 0, as QVariant's conversions do.
int readInt(const QSettings &ini, const char *key, int fallback)
{
    const QVariant v = ini.value(QLatin1String(key));
    return v.isValid() ? v.toInt() : fallback;
}

double readDouble(const QSettings &ini, const char *key, double fallback)
{
    const QVariant v = ini.value(QLatin1String(key));
    return v.isValid() ? v.toDouble() : fallback;
}

// The whole part of a stored number; one that is no number or beyond an int reads as 0, as a
// text does.
int readTruncated(const QSettings &ini, const char *key)
{
    const double v = std::trunc(readDouble(ini, key, 0));
    return v >= double(std::numeric_limits<int>::min()) && v <= double(std::numeric_limits<int>::max())
               ? static_cast<int>(v)
               : 0;
}

// False only for "", "0" and "false" in any case.
bool readBool(const QSettings &ini, const char *key, bool fallback)
{
    const QVariant v = ini.value(QLatin1String(key));
    if (!v.isValid())
        return fallback;
    const QString s = v.toString().trimmed();
    return !(s.isEmpty() || s == QLatin1String("0") || s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0);
}

} // namespace

void AppSettings::applyDefaults(const QString &localeName)
{
    display = t_UnitDisplayOptions{0, 1, 0, 0, 0, 3, 0, 0};
    pdf = t_PdfReport{};
    pdf.visualExamHandle1 = 1.0;
    pdf.visualExamHandle2 = 1.0;
    language = localeName.split(QLatin1Char('_')).value(0).toUpper();
    dataUsagePolicy = 0;
    languageValidation.fill(0);
    languageVersion = QStringLiteral("0.0");
    screeningMode = false;
    screeningPopUp = false;
}

bool AppSettings::load(const QString &path)
{
    if (!QFile::exists(path))
        return false;
    QSettings ini(path, QSettings::IniFormat);
    // A file without a single key (left empty by an earlier version stopped while creating it)
    // holds no settings: it is treated as missing, so the defaults are written again.
    if (ini.allKeys().isEmpty())
        return false;

    ini.beginGroup(QStringLiteral("DISPLAY_CONFIGURATION"));
    display.diopterPrecision = readInt(ini, "DIOPTER_PRECISION", 0);
    display.axisPrecision = readInt(ini, "AXIS_PRECISION", 1);
    display.cylinderNotation = readInt(ini, "CYL_NOTATION", 0);
    display.eyeNotation = readInt(ini, "EYE_NOTATION", 0);
    display.keratometryUnit = readInt(ini, "KERATOMETRY_UNIT", 0);
    display.keratometryIndex = readTruncated(ini, "KERATOMETRIC_INDEX");
    display.matchCurrentDevice = readBool(ini, "MATCH_CURRENT_DEVICE", false) ? 1 : 0;
    display.vaNotation = readInt(ini, "VA_NOTATION", 0);
    ini.endGroup();

    ini.beginGroup(QStringLiteral("PDF_REPORT"));
    pdf.storeName = ini.value(QStringLiteral("STORE_NAME"), QString()).toString();
    pdf.storeAddress = ini.value(QStringLiteral("STORE_ADDRESS"), QString()).toString();
    pdf.storeLogoDir = ini.value(QStringLiteral("STORE_LOGO_DIR"), QString()).toString();
    pdf.visualExamHandle1 = readDouble(ini, "VISUAL_EXAM_HANDLE_1", 1.0);
    pdf.visualExamHandle2 = readDouble(ini, "VISUAL_EXAM_HANDLE_2", 1.0);
    pdf.customMessage = ini.value(QStringLiteral("CUSTOM_MESSAGE"), QString()).toString();
    pdf.customMessageCheck = readInt(ini, "CUSTOM_MESSAGE_CHECK", 0);
    ini.endGroup();

    ini.beginGroup(QStringLiteral("GENERAL_CONFIGURATION"));
    language = ini.value(QStringLiteral("LANGUAGE"), QString()).toString();
    dataUsagePolicy = readInt(ini, "DATA_PROTECTION_POLICY", 0);
    ini.endGroup();

    ini.beginGroup(QStringLiteral("LANGUAGE_VALIDATION"));
    const auto &langs = LanguageCodes::all();
    for (int i = 0; i < LanguageCodes::Count; ++i)
        languageValidation[i] = readInt(ini, langs[i].code, 0);
    languageVersion = ini.value(QStringLiteral("languageVersion"), QStringLiteral("0.0")).toString();
    ini.endGroup();

    ini.beginGroup(QStringLiteral("SCREENING"));
    screeningMode = readBool(ini, "SCREENING_MODE", false);
    screeningPopUp = readBool(ini, "SCREENING_POP_UP", false);
    ini.endGroup();
    return true;
}

bool AppSettings::save(const QString &path) const
{
    if (!QFileInfo(path).absoluteDir().exists())
        return false; // QSettings would make the folders; a missing one is a failed save here

    // The file is written in a staging file beside it, read back, and only then put in place
    // whole: QSettings' own replace commits a file that a full disk cut short, and reports
    // success. Keys of the earlier file that are none of ours are carried over.
    QList<QPair<QString, QVariant>> values;
    const auto group = [&values](const QString &name, std::initializer_list<QPair<const char *, QVariant>> keys) {
        for (const auto &[key, value] : keys)
            values.append({name + QLatin1Char('/') + QLatin1String(key), value});
    };
    group(QStringLiteral("DISPLAY_CONFIGURATION"), {{"DIOPTER_PRECISION", display.diopterPrecision},
                                                    {"AXIS_PRECISION", display.axisPrecision},
                                                    {"CYL_NOTATION", display.cylinderNotation},
                                                    {"EYE_NOTATION", display.eyeNotation},
                                                    {"KERATOMETRY_UNIT", display.keratometryUnit},
                                                    {"KERATOMETRIC_INDEX", display.keratometryIndex},
                                                    {"MATCH_CURRENT_DEVICE", display.matchCurrentDevice},
                                                    {"VA_NOTATION", display.vaNotation}});
    group(QStringLiteral("PDF_REPORT"), {{"STORE_NAME", pdf.storeName},
                                         {"STORE_ADDRESS", pdf.storeAddress},
                                         {"STORE_LOGO_DIR", pdf.storeLogoDir},
                                         {"VISUAL_EXAM_HANDLE_1", pdf.visualExamHandle1},
                                         {"VISUAL_EXAM_HANDLE_2", pdf.visualExamHandle2},
                                         {"CUSTOM_MESSAGE", pdf.customMessage},
                                         {"CUSTOM_MESSAGE_CHECK", pdf.customMessageCheck}});
    group(QStringLiteral("GENERAL_CONFIGURATION"),
          {{"LANGUAGE", language}, {"DATA_PROTECTION_POLICY", dataUsagePolicy}});
    const auto &langs = LanguageCodes::all();
    for (int i = 0; i < LanguageCodes::Count; ++i)
        values.append({QStringLiteral("LANGUAGE_VALIDATION/") + QLatin1String(langs[i].code), languageValidation[i]});
    values.append({QStringLiteral("LANGUAGE_VALIDATION/languageVersion"), languageVersion});
    group(QStringLiteral("SCREENING"), {{"SCREENING_MODE", screeningMode}, {"SCREENING_POP_UP", screeningPopUp}});

    QList<QPair<QString, QVariant>> expected;
    if (QFile::exists(path)) {
        const QSettings earlier(path, QSettings::IniFormat);
        for (const QString &key : earlier.allKeys()) {
            const bool ours =
                std::any_of(values.cbegin(), values.cend(), [&key](const auto &v) { return v.first == key; });
            if (!ours)
                expected.append({key, earlier.value(key)});
        }
    }
    const qsizetype carriedCount = expected.size();
    expected.append(values);

    // QSettings answers a second reader of a file it has just written from its own memory, so the
    // written file is read back under a name this process has never read.
    static QAtomicInt saves;
    const QString staging = path + QStringLiteral(".saving");
    const QString checked =
        path +
        QStringLiteral(".written-%1-%2").arg(QCoreApplication::applicationPid()).arg(saves.fetchAndAddRelaxed(1));
    // Files left by an end during an earlier save would be read as settings, or stay for good.
    const QFileInfo target(path);
    const QDir folder = target.absoluteDir();
    for (const QString &name :
         folder.entryList({target.fileName() + QStringLiteral(".written-*")}, QDir::Files | QDir::Hidden))
        QFile::remove(folder.filePath(name));
    QFile::remove(staging);
    const auto failed = [&staging, &checked]() {
        QFile::remove(staging);
        QFile::remove(checked);
        return false;
    };
    {
        QSettings ini(staging, QSettings::IniFormat);
        for (const auto &[key, value] : expected)
            ini.setValue(key, value);
        ini.sync();
        if (ini.status() != QSettings::NoError)
            return failed();
    }
    if (!QFile::rename(staging, checked))
        return failed();
    {
        const QSettings readBack(checked, QSettings::IniFormat);
        if (readBack.status() != QSettings::NoError)
            return failed();
        // Ours read back as set. Keys carried from a damaged file QSettings may rewrite in its own
        // way; a cut through them shows as a last line without its end.
        for (qsizetype i = carriedCount; i < expected.size(); ++i) {
            const auto &[key, value] = expected.at(i);
            if (!readBack.contains(key) || readBack.value(key).toString() != value.toString())
                return failed();
        }
    }
    QFile file(checked);
    if (!file.open(QIODevice::ReadOnly))
        return failed();
    const QByteArray bytes = file.readAll();
    file.close();
    if (!bytes.endsWith('\n'))
        return failed();
    KillPoint::reach("settings-save");
    const bool written = AtomicFile::write(path, bytes);
    QFile::remove(checked);
    return written;
}

QJsonObject AppSettings::unitDisplayJson() const
{
    return QJsonObject{
        {QStringLiteral("DiopterPrecision"), display.diopterPrecision},
        {QStringLiteral("AxisPrecision"), display.axisPrecision},
        {QStringLiteral("CylinderNotation"), display.cylinderNotation},
        {QStringLiteral("EyeNotation"), display.eyeNotation},
        {QStringLiteral("KeratometryUnit"), display.keratometryUnit},
        {QStringLiteral("KeratometryIndex"), display.keratometryIndex},
        {QStringLiteral("MatchCurrentDevice"), display.matchCurrentDevice},
        {QStringLiteral("VaNotation"), display.vaNotation},
    };
}

QJsonObject AppSettings::pdfConfigJson() const
{
    return QJsonObject{
        {QStringLiteral("storeName"), pdf.storeName},
        {QStringLiteral("storeAddress"), pdf.storeAddress},
        {QStringLiteral("storeLogoDir"), pdf.storeLogoDir},
        {QStringLiteral("visualExamHandle1"), pdf.visualExamHandle1},
        {QStringLiteral("visualExamHandle2"), pdf.visualExamHandle2},
        {QStringLiteral("customMessage"), pdf.customMessage},
        {QStringLiteral("customMessageCheck"), pdf.customMessageCheck},
    };
}

QJsonObject AppSettings::screeningJson() const
{
    return QJsonObject{
        {QStringLiteral("SCREENING_MODE"), screeningMode},
        {QStringLiteral("SCREENING_POP_UP"), screeningPopUp},
    };
}

QJsonObject AppSettings::languageValidationJson() const
{
    QJsonObject out;
    const auto &langs = LanguageCodes::all();
    for (int i = 0; i < LanguageCodes::Count; ++i)
        out.insert(QLatin1String(langs[i].code), languageValidation[i] != 0);
    return out;
}

QVariantList AppSettings::buildLanguageOptions(const QJsonObject &validationJson)
{
    QVariantList out;
    for (const auto &l : LanguageCodes::all()) {
        const QJsonValue v = validationJson.value(QLatin1String(l.code));
        // English is the texts' own language: nothing of it was machine translated.
        const bool source = qstrcmp(l.code, "EN") == 0;
        out.append(QVariantMap{
            {QStringLiteral("value"), QString::fromUtf8(l.shownName)},
            {QStringLiteral("valid"), source || (v.isBool() && v.toBool())},
        });
    }
    return out;
}
