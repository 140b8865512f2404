#include "settings/AppSettings.h"

#include "AtomicFile.h"
#include "KillPoint.h"
#include "LogCategories.h"
#include "OwnerOnly.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QVariantMap>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The values the file's keys may take, the setters' too: a value outside them is no setting.
struct DisplayKey
{
    const char *key;
    int t_UnitDisplayOptions::*field;
    int min;
    int max;
    int readDefault;
};
const DisplayKey kDisplayKeys[] = {
    {"DIOPTER_PRECISION", &t_UnitDisplayOptions::diopterPrecision, 0, 2, 0},  // 1/4, 1/8, 1/100 D
    {"AXIS_PRECISION", &t_UnitDisplayOptions::axisPrecision, 0, 2, 1},        // 1, 5, 10 degrees
    {"CYL_NOTATION", &t_UnitDisplayOptions::cylinderNotation, 0, 1, 0},       // minus, plus
    {"EYE_NOTATION", &t_UnitDisplayOptions::eyeNotation, 0, 1, 0},            // OD/OS, R/L
    {"KERATOMETRY_UNIT", &t_UnitDisplayOptions::keratometryUnit, 0, 1, 0},    // mm, D
    {"KERATOMETRIC_INDEX", &t_UnitDisplayOptions::keratometryIndex, 0, 4, 0}, // five indices
    {"MATCH_CURRENT_DEVICE", &t_UnitDisplayOptions::matchCurrentDevice, 0, 1, 0},
    {"VA_NOTATION", &t_UnitDisplayOptions::vaNotation, 0, 3, 0}, // decimal, logMAR, feet, metres
};
constexpr double kVisualExamMax = 99.99; // what the report settings accept
constexpr int kLanguageVersionMaxLength = 64;

// A language code as the first run derives it from the locale name ("EN", "DA", "C").
bool isLanguageCode(const QString &s)
{
    static const QRegularExpression form(QStringLiteral("^[A-Za-z]{1,8}$"));
    return s.isEmpty() || form.match(s).hasMatch();
}

bool isVersionText(const QString &s)
{
    return s.size() <= kLanguageVersionMaxLength &&
           std::none_of(s.cbegin(), s.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

bool isSyncTime(const QString &s)
{
    return s.isEmpty() || QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd hh:mm")).isValid();
}

// Reads one group's keys with their types and ranges. A missing key takes its read default
// quietly; a present one that is not a value of its key takes it too, and is logged.
class GroupReader
{
public:
    GroupReader(const QSettings &ini, const char *group, QStringList *refused)
        : m_ini(ini)
        , m_group(QLatin1String(group))
        , m_refused(refused)
    {}

    int integer(const char *key, int min, int max, int fallback) const
    {
        if (!present(key))
            return fallback;
        const QVariant v = value(key);
        bool ok = false;
        const int n = isText(v) ? v.toString().trimmed().toInt(&ok) : 0;
        if (ok && n >= min && n <= max)
            return n;
        return refuse(key, v, QString::number(fallback), fallback);
    }

    // A floating-point number, its whole part taken.
    int truncated(const char *key, int min, int max, int fallback) const
    {
        if (!present(key))
            return fallback;
        const QVariant v = value(key);
        bool ok = false;
        const double d = isText(v) ? std::trunc(v.toString().trimmed().toDouble(&ok)) : 0;
        if (ok && std::isfinite(d) && d >= min && d <= max)
            return static_cast<int>(d);
        return refuse(key, v, QString::number(fallback), fallback);
    }

    double number(const char *key, double min, double max, double fallback) const
    {
        if (!present(key))
            return fallback;
        const QVariant v = value(key);
        bool ok = false;
        const double d = isText(v) ? v.toString().trimmed().toDouble(&ok) : 0;
        if (ok && std::isfinite(d) && d >= min && d <= max)
            return d;
        return refuse(key, v, QString::number(fallback), fallback);
    }

    // "true" and "false" as the settings library writes them, 1 and 0 as integers are written.
    bool flag(const char *key, bool fallback) const
    {
        if (!present(key))
            return fallback;
        const QVariant v = value(key);
        const QString s = isText(v) ? v.toString().trimmed() : QString();
        if (s == QLatin1String("1") || s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (s == QLatin1String("0") || s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        return refuse(key, v, fallback ? QStringLiteral("true") : QStringLiteral("false"), fallback);
    }

    QString text(const char *key, const QString &fallback, bool (*valid)(const QString &) = nullptr) const
    {
        if (!present(key))
            return fallback;
        const QVariant v = value(key);
        if (isText(v) && (!valid || valid(v.toString())))
            return v.toString();
        return refuse(key, v, QLatin1Char('"') + fallback + QLatin1Char('"'), fallback);
    }

private:
    QString fullKey(const char *key) const { return m_group + QLatin1Char('/') + QLatin1String(key); }
    bool present(const char *key) const { return m_ini.contains(fullKey(key)); }
    // A typed value the settings library cannot make ("@Variant(...)" of no known type) is invalid.
    QVariant value(const char *key) const { return m_ini.value(fullKey(key)); }

    // The settings library reads a plain value as a text; a list (commas) or a typed "@Variant"
    // value is none of the application's. A file this process wrote through the library reads
    // back from its memory, with the types that were set: those scalars stand for their text.
    static bool isText(const QVariant &v)
    {
        switch (v.typeId()) {
        case QMetaType::QString:
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Double:
            return true;
        default:
            return false;
        }
    }

    template <typename T> T refuse(const char *key, const QVariant &v, const QString &fallbackText, T fallback) const
    {
        const QString shown = isText(v)     ? QLatin1Char('"') + v.toString().left(40) + QLatin1Char('"')
                              : v.isValid() ? QStringLiteral("a value of type %1").arg(QLatin1String(v.typeName()))
                                            : QStringLiteral("a value of no known type");
        qCWarning(lcApp).noquote() << QStringLiteral("settings.ini: %1 holds %2, none of its values; %3 is used")
                                          .arg(fullKey(key), shown, fallbackText);
        m_refused->append(fullKey(key));
        return fallback;
    }

    const QSettings &m_ini;
    QString m_group;
    QStringList *m_refused;
};

// Writes nothing but creates an empty file 0600, so that what the settings library then writes
// there keeps that mode.
bool createPrivate(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.setPermissions(OwnerOnly::FilePermissions);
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
    lastSync.clear();
}

bool AppSettings::load(const QString &path)
{
    m_damaged = false;
    m_unparsable = false;
    if (!QFile::exists(path))
        return false;
    QSettings ini(path, QSettings::IniFormat);
    // A file without a single key (left empty by an earlier version stopped while creating it)
    // holds no settings: it is treated as missing, so the defaults are written again.
    if (ini.allKeys().isEmpty())
        return false;

    QStringList refused;
    const GroupReader displayKeys(ini, "DISPLAY_CONFIGURATION", &refused);
    for (const DisplayKey &k : kDisplayKeys) {
        int &field = display.*k.field;
        if (k.field == &t_UnitDisplayOptions::keratometryIndex)
            field = displayKeys.truncated(k.key, k.min, k.max, k.readDefault);
        else if (k.field == &t_UnitDisplayOptions::matchCurrentDevice)
            field = displayKeys.flag(k.key, k.readDefault != 0) ? 1 : 0;
        else
            field = displayKeys.integer(k.key, k.min, k.max, k.readDefault);
    }

    const GroupReader pdfKeys(ini, "PDF_REPORT", &refused);
    pdf.storeName = pdfKeys.text("STORE_NAME", QString());
    pdf.storeAddress = pdfKeys.text("STORE_ADDRESS", QString());
    pdf.storeLogoDir = pdfKeys.text("STORE_LOGO_DIR", QString());
    pdf.visualExamHandle1 = pdfKeys.number("VISUAL_EXAM_HANDLE_1", 0, kVisualExamMax, 1.0);
    pdf.visualExamHandle2 = pdfKeys.number("VISUAL_EXAM_HANDLE_2", std::numeric_limits<double>::lowest(),
                                           std::numeric_limits<double>::max(), 1.0);
    pdf.customMessage = pdfKeys.text("CUSTOM_MESSAGE", QString());
    pdf.customMessageCheck = pdfKeys.integer("CUSTOM_MESSAGE_CHECK", 0, 1, 0);

    const GroupReader generalKeys(ini, "GENERAL_CONFIGURATION", &refused);
    language = generalKeys.text("LANGUAGE", QString(), &isLanguageCode);
    dataUsagePolicy = generalKeys.integer("DATA_PROTECTION_POLICY", 0, 1, 0);
    lastSync = generalKeys.text("LAST_SYNC", QString(), &isSyncTime);

    // A validation flag is any integer, non-zero meaning validated.
    const GroupReader validationKeys(ini, "LANGUAGE_VALIDATION", &refused);
    const auto &langs = LanguageCodes::all();
    for (int i = 0; i < LanguageCodes::Count; ++i)
        languageValidation[i] =
            validationKeys.integer(langs[i].code, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 0);
    languageVersion = validationKeys.text("languageVersion", QStringLiteral("0.0"), &isVersionText);

    const GroupReader screeningKeys(ini, "SCREENING", &refused);
    screeningMode = screeningKeys.flag("SCREENING_MODE", false);
    screeningPopUp = screeningKeys.flag("SCREENING_POP_UP", false);

    // The file as it was stays beside the one the next save writes, which holds sane values only.
    m_unparsable = ini.status() != QSettings::NoError;
    if (!refused.isEmpty() || m_unparsable) {
        m_damaged = true;
        const QString broken = path + QStringLiteral(".broken");
        QFile::remove(broken);
        const bool kept = QFile::copy(path, broken);
        OwnerOnly::restrictFile(broken);
        qCWarning(lcApp).noquote()
            << (m_unparsable ? QStringLiteral("settings.ini does not read as a settings file")
                             : QStringLiteral("settings.ini holds %1 values that do not read").arg(refused.size())) +
                   (kept ? QStringLiteral("; kept as settings.ini.broken")
                         : QStringLiteral("; settings.ini.broken cannot be written"));
    }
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
          {{"LANGUAGE", language}, {"DATA_PROTECTION_POLICY", dataUsagePolicy}, {"LAST_SYNC", lastSync}});
    const auto &langs = LanguageCodes::all();
    for (int i = 0; i < LanguageCodes::Count; ++i)
        values.append({QStringLiteral("LANGUAGE_VALIDATION/") + QLatin1String(langs[i].code), languageValidation[i]});
    values.append({QStringLiteral("LANGUAGE_VALIDATION/languageVersion"), languageVersion});
    group(QStringLiteral("SCREENING"), {{"SCREENING_MODE", screeningMode}, {"SCREENING_POP_UP", screeningPopUp}});

    QList<QPair<QString, QVariant>> expected;
    if (QFile::exists(path)) {
        // A file that does not parse may give any line as a key: none of it is carried. (The
        // settings library keeps a file it parsed once in memory, status and all: the load's
        // finding stands for it.)
        const QSettings earlier(path, QSettings::IniFormat);
        const bool parses = !m_unparsable && earlier.status() == QSettings::NoError;
        for (const QString &key : parses ? earlier.allKeys() : QStringList()) {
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
    if (!createPrivate(staging))
        return failed();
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
    const bool written = AtomicFile::write(path, bytes, nullptr, AtomicFile::Access::OwnerOnly);
    QFile::remove(checked);
    return written;
}

void AppSettings::setDisplay(const t_UnitDisplayOptions &wanted)
{
    for (const DisplayKey &k : kDisplayKeys) {
        const int value = wanted.*k.field;
        if (value >= k.min && value <= k.max)
            display.*k.field = value;
        else
            qCWarning(lcApp) << "Display option" << k.key << "refused:" << value << "is none of its values";
    }
}

void AppSettings::setPdf(const t_PdfReport &wanted)
{
    const double handle1 = pdf.visualExamHandle1;
    const double handle2 = pdf.visualExamHandle2;
    const int check = pdf.customMessageCheck;
    pdf = wanted;
    if (!(std::isfinite(wanted.visualExamHandle1) && wanted.visualExamHandle1 >= 0 &&
          wanted.visualExamHandle1 <= kVisualExamMax)) {
        qCWarning(lcApp) << "Report threshold refused:" << wanted.visualExamHandle1;
        pdf.visualExamHandle1 = handle1;
    }
    if (!std::isfinite(wanted.visualExamHandle2))
        pdf.visualExamHandle2 = handle2;
    if (wanted.customMessageCheck != 0 && wanted.customMessageCheck != 1) {
        qCWarning(lcApp) << "Custom message switch refused:" << wanted.customMessageCheck;
        pdf.customMessageCheck = check;
    }
}

bool AppSettings::setLanguage(const QString &code)
{
    if (!isLanguageCode(code)) {
        qCWarning(lcApp) << "Language code refused:" << code.left(40);
        return false;
    }
    language = code;
    return true;
}

bool AppSettings::setDataUsagePolicy(int policy)
{
    if (policy != 0 && policy != 1) {
        qCWarning(lcApp) << "Data usage policy refused:" << policy;
        return false;
    }
    dataUsagePolicy = policy;
    return true;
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
