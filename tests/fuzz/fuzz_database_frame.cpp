#include "DatabaseFrame.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Inputs without the tag are given one, so the fuzzer spends its time past the header.
    QByteArray in(reinterpret_cast<const char *>(data), qsizetype(size));
    if (!in.startsWith("ZVDB"))
        in.prepend("ZVDB");
    bool ok = false;
    const QJsonObject o = DatabaseFrame::decodeDatabaseFrame(in, &ok);
    if (ok == o.isEmpty())
        abort();
    if (ok && o.value(QStringLiteral("messageId")).toInteger() != DatabaseFrame::peekDatabaseFrameMessageId(in))
        abort();
    return 0;
}
