// settings.ini as read at start (AppSettings::load). The input is the file. Loading never
// changes the file; a file with a value it may not hold, or one that does not parse, is kept whole
// as settings.ini.broken; what was read, saved over it as the application does on a change, reads
// back the same and without a bad value.
#include "FuzzFolder.h"
#include "settings/AppSettings.h"

#include <QSettings>

#include <cmath>

namespace {

bool same(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

bool same(const AppSettings &a, const AppSettings &b)
{
    const t_UnitDisplayOptions &x = a.display;
    const t_UnitDisplayOptions &y = b.display;
    return x.diopterPrecision == y.diopterPrecision && x.axisPrecision == y.axisPrecision &&
           x.cylinderNotation == y.cylinderNotation && x.eyeNotation == y.eyeNotation &&
           x.keratometryUnit == y.keratometryUnit && x.keratometryIndex == y.keratometryIndex &&
           x.matchCurrentDevice == y.matchCurrentDevice && x.vaNotation == y.vaNotation &&
           a.pdf.storeName == b.pdf.storeName && a.pdf.storeAddress == b.pdf.storeAddress &&
           a.pdf.storeLogoDir == b.pdf.storeLogoDir && same(a.pdf.visualExamHandle1, b.pdf.visualExamHandle1) &&
           same(a.pdf.visualExamHandle2, b.pdf.visualExamHandle2) && a.pdf.customMessage == b.pdf.customMessage &&
           a.pdf.customMessageCheck == b.pdf.customMessageCheck && a.language == b.language &&
           a.dataUsagePolicy == b.dataUsagePolicy && a.languageValidation == b.languageValidation &&
           a.languageVersion == b.languageVersion && a.screeningMode == b.screeningMode &&
           a.screeningPopUp == b.screeningPopUp;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::emptyFolder();
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString file = fuzz::path(QStringLiteral("settings/settings.ini"));
    fuzz::writeFile(file, input);

    AppSettings read;
    read.applyDefaults(QStringLiteral("en_US"));
    const bool loaded = read.load(file);
    fuzz::require(fuzz::readFile(file) == input, "loading leaves settings.ini as it is");
    // A file without a single key holds no settings and reads as missing (the defaults follow).
    fuzz::require(loaded || QSettings(file, QSettings::IniFormat).allKeys().isEmpty(),
                  "a settings.ini with keys loads");
    if (!loaded)
        return 0;
    const QString broken = file + QStringLiteral(".broken");
    if (read.damaged())
        fuzz::require(fuzz::readFile(broken) == input, "a damaged settings.ini is kept aside whole");
    else
        fuzz::require(!fuzz::exists(broken), "a sound settings.ini is not kept aside");
    read.unitDisplayJson();
    read.pdfConfigJson();
    AppSettings::buildLanguageOptions(read.languageValidationJson());

    fuzz::require(read.save(file), "settings.ini takes the settings");
    AppSettings back;
    back.applyDefaults(QStringLiteral("de_DE"));
    fuzz::require(back.load(file), "the saved settings.ini loads");
    fuzz::require(!back.damaged(), "the saved settings.ini holds sane values only");
    fuzz::require(same(read, back), "saved settings read back the same");
    return 0;
}
