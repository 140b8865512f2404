// pairedDevices.json as read at start (PairedDeviceStore::load). The input is the file. Loading
// never changes the file; a file that does not load, or some of whose elements are refused, is
// kept byte for byte as pairedDevices.json.broken; a loaded list saved and loaded again is the
// same list, with nothing refused.
#include "FuzzFolder.h"
#include "PairedDeviceStore.h"

#include <QJsonArray>

namespace {

QJsonArray asJson(const PairedDeviceStore &store)
{
    QJsonArray list;
    for (const PairedDevice &d : store.devices()) {
        QJsonObject o;
        PairedDeviceStore::toJson(d, o);
        list << o;
    }
    return list;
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
    PairedDeviceStore store(fuzz::folder());
    fuzz::writeFile(store.filePath(), input);
    const bool loaded = store.load();
    fuzz::require(fuzz::readFile(store.filePath()) == input, "loading leaves pairedDevices.json as it is");
    const QString broken = store.filePath() + QStringLiteral(".broken");
    if (!loaded) {
        fuzz::require(store.devices().isEmpty(), "a file that does not load gives no devices");
        fuzz::require(fuzz::readFile(broken) == input, "a file that does not load is kept aside whole");
        return 0;
    }
    if (store.refusedCount() > 0)
        fuzz::require(fuzz::readFile(broken) == input, "a file with refused elements is kept aside whole");
    else
        fuzz::require(!fuzz::exists(broken), "a file loaded whole is not kept aside");
    for (const PairedDevice &d : store.devices()) {
        const int channel = d.serviceInfo.serverChannel();
        fuzz::require(channel >= PairedDeviceStore::MinChannel && channel <= PairedDeviceStore::MaxChannel,
                      "every loaded device has an RFCOMM channel");
    }
    store.listString();

    const QJsonArray first = asJson(store);
    fuzz::require(store.save(), "the list is written");
    PairedDeviceStore again(fuzz::folder());
    fuzz::require(again.load(), "a written list loads");
    fuzz::require(again.refusedCount() == 0, "a written list loads whole");
    fuzz::require(asJson(again) == first, "a written list loads as the same list");
    fuzz::require(again.listString() == store.listString(), "a written list shows as the same list");
    return 0;
}
