// The device's copy of the screening configuration, as the link delivers it to ZvScreening::save.
// The input is the JSON text of the copy. A refused copy leaves screening.json and the
// configuration in use as they were; an accepted one is installed and reads back as itself.
#include "ScreeningConfigValidator.h"
#include "ScreeningFuzz.h"

#include <QJsonDocument>
#include <QJsonObject>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QJsonDocument doc =
        QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!doc.isObject())
        return 0; // the message parser hands over objects only
    fuzz::emptyFolder();
    ZvScreening screening;
    fuzz::writeFile(screening.configFilePath(), fuzz::defaultConfigBytes());
    screening.load();
    const QVariantMap before = screening.config();

    if (!screening.save(doc.object())) {
        fuzz::require(fuzz::readFile(screening.configFilePath()) == fuzz::defaultConfigBytes(),
                      "a refused device copy leaves screening.json unchanged");
        fuzz::require(screening.config() == before, "a refused device copy leaves the configuration in use");
        return 0;
    }
    fuzz::require(ScreeningConfigValidator::validate(screening.config()).isEmpty(),
                  "an accepted device copy passes the validator");
    fuzz::require(fuzz::readsBackAs(screening.configFilePath(), screening.config()),
                  "the installed device copy reads back as sent");
    fuzz::useConfiguration(screening);
    return 0;
}
