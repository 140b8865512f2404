// A screening configuration imported from a file of the user's choice (ZvScreening::importFrom).
// The input is the file. A refused file leaves the installed screening.json and the configuration
// in use as they were; an accepted one is installed and reads back as itself.
#include "ScreeningConfigValidator.h"
#include "ScreeningFuzz.h"

#include <QUrl>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::emptyFolder();
    ZvScreening screening;
    fuzz::writeFile(screening.configFilePath(), fuzz::defaultConfigBytes());
    screening.load();
    const QVariantMap before = screening.config();

    const QString imported = fuzz::path(QStringLiteral("import/screening.json"));
    fuzz::writeFile(imported, QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!screening.importFrom(QUrl::fromLocalFile(imported))) {
        fuzz::require(fuzz::readFile(screening.configFilePath()) == fuzz::defaultConfigBytes(),
                      "a refused import leaves screening.json unchanged");
        fuzz::require(screening.config() == before, "a refused import leaves the configuration in use");
        return 0;
    }
    fuzz::require(ScreeningConfigValidator::validate(screening.config()).isEmpty(),
                  "an imported configuration passes the validator");
    fuzz::require(fuzz::readsBackAs(screening.configFilePath(), screening.config()),
                  "the installed configuration reads back as imported");
    fuzz::useConfiguration(screening);
    return 0;
}
