// screening.json as read at start (ZvScreening::load). The input is the file. A file that does not
// parse is kept byte for byte as screening.json.bak before the default replaces it; one whose known
// categories have the wrong shape is kept so too, and its guidelines that validate stay in use (the
// default when none does); a readable one is used and left as it is.
#include "ScreeningConfigValidator.h"
#include "ScreeningFuzz.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::emptyFolder();
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    ZvScreening screening;
    const QString file = screening.configFilePath();
    fuzz::writeFile(file, input);
    QVariantMap read;
    QString error;
    const auto status = ScreeningConfigFile::read(file, &read, &error);
    screening.load();

    const QByteArray after = fuzz::readFile(file);
    const bool valid = ScreeningConfigValidator::validate(read).isEmpty();
    if (status == ScreeningConfigFile::ReadStatus::Read && !read.isEmpty() && valid) {
        fuzz::require(after == input, "a readable screening.json is not rewritten at start");
        fuzz::require(screening.config() == read, "a readable screening.json is the configuration in use");
        fuzz::require(!fuzz::exists(file + QStringLiteral(".bak")), "no backup of a readable file");
    } else if (status == ScreeningConfigFile::ReadStatus::Read && !read.isEmpty()) {
        // A parsed file of which some guidelines validate keeps those; one of which none does
        // gives the default.
        const QVariantMap kept = ScreeningConfigValidator::salvage(read, ScreeningDefaults::builtInConfig());
        fuzz::require(screening.config() == kept, "a partly readable file gives the guidelines that validate");
        fuzz::require(ScreeningConfigValidator::validate(screening.config()).isEmpty(),
                      "what is in use after a partly readable file validates");
        QVariantMap written;
        fuzz::require(ScreeningConfigFile::read(file, &written, &error) == ScreeningConfigFile::ReadStatus::Read &&
                          written == screening.config(),
                      "a partly readable file is replaced by what is in use");
        fuzz::require(fuzz::readFile(file + QStringLiteral(".bak")) == input,
                      "a damaged screening.json is kept as screening.json.bak");
    } else {
        fuzz::require(screening.config() == ScreeningDefaults::builtInConfig(), "an unusable file gives the default");
        fuzz::require(after == fuzz::defaultConfigBytes(), "an unusable file is replaced by the default");
        if (status == ScreeningConfigFile::ReadStatus::ParseError)
            fuzz::require(fuzz::readFile(file + QStringLiteral(".bak")) == input,
                          "a damaged screening.json is kept as screening.json.bak");
    }
    fuzz::useConfiguration(screening);
    return 0;
}
