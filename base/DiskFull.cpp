#include "DiskFull.h"

#include <cerrno>
#include <cstring>

namespace {
// No room on the disk, over the user's quota, beyond the process's file size limit.
constexpr int NoRoomErrors[] = {ENOSPC, EDQUOT, EFBIG};
} // namespace

QString DiskFull::reason()
{
    return QStringLiteral("The disk is full");
}

bool DiskFull::isErrorNumber(int error)
{
    for (int e : NoRoomErrors) {
        if (error == e)
            return true;
    }
    return false;
}

bool DiskFull::isDiskFull(const QString &errorText)
{
    if (errorText.isEmpty())
        return false;
    if (errorText.contains(reason()) ||
        errorText.contains(QLatin1String("database or disk is full"), Qt::CaseInsensitive))
        return true;
    for (int e : NoRoomErrors) {
        if (errorText.contains(QString::fromLocal8Bit(std::strerror(e)), Qt::CaseInsensitive))
            return true;
    }
    return false;
}
