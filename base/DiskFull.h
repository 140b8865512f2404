#pragma once

#include <QString>

// Whether a failed write ran out of room (a full disk, a quota or the process's file size limit),
// told apart from other failures so the user is told to free space rather than shown an error.
class DiskFull
{
public:
    // The reason a writer gives for a write that ran out of room.
    static QString reason();

    // An error number of the failed call: ENOSPC, EDQUOT or EFBIG.
    static bool isErrorNumber(int error);

    // A failure's text: SQLite's "database or disk is full", the system's texts of the error
    // numbers above, or reason().
    static bool isDiskFull(const QString &errorText);
};
