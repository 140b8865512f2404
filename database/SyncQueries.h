#pragma once

#include <QList>
#include <QString>

// The highest device ids stored for one device and reset index.
struct LastIds
{
    int lastPatientId = 0;
    qint64 lastResultId = 0; // the device's record ids are 32-bit unsigned
};

// A stored result whose frames are not all stored yet.
struct PendingFrameEntry
{
    int resultsId = -1;
    int patientId = 0;
    QString eye;
    int measurementNumber = 0;
    int expectedAbe = 0;
    int expectedKer = 0;
    int storedAbe = 0;
    int storedKer = 0;
};

// Frames stored for one results row.
struct FrameCounts
{
    int abe = 0;
    int ker = 0;
};

// What the synchronisation asks of the local database. Read-only; every failure gives the
// empty or zero result.
class SyncQueries
{
public:
    // Frames a device result has when it announced none (also the request page sizes).
    static constexpr int DefaultAbeFrames = 80;
    static constexpr int DefaultKerFrames = 170;

    static int getConnectedResetIndex(const QString &basePath, const QString &serialNumber);
    static LastIds getLastIds(const QString &basePath, const QString &serialNumber, int resetIndex);
    // Of the device patients `deleted` of one device series, those whose results the next copy
    // brings back once they are deleted: it takes the records after the newest one kept, so a
    // patient comes back when it holds a record newer than every record of the rest. Ascending.
    static QList<int> patientsCopiedAgain(const QString &basePath, const QString &serialNumber, int resetIndex,
                                          const QList<int> &deleted);
    static int countPatientMeasurements(const QString &basePath, int patientId, const QString &serialNumber,
                                        int resetIndex);
    static QString getLastMeasurementDateTime(const QString &basePath, int patientId, const QString &serialNumber,
                                              int resetIndex);
    // Only results rows above afterId are looked at (rows known to hold all their frames lie below).
    static QList<PendingFrameEntry> pendingFrameEntries(const QString &basePath, const QString &serialNumber,
                                                        int resetIndex, int afterId = 0);
    // The stored results of every device whose frames the synchronisation still fetches (the
    // condition below), 0 when none or unreadable.
    static int resultsLackingFrames(const QString &basePath);
    // The highest results row id of the device's results, 0 when none.
    static int lastResultsRowId(const QString &basePath, const QString &serialNumber, int resetIndex);
    // The condition, over a results row aliased "r", under which the synchronisation still
    // fetches frames for it: for either kind the expected count (NULL or 0 or less with nothing
    // stored: the default page) is above the stored count. The upload waits for such rows.
    static QString framesPendingSql();
    // The frames of both kinds stored for a results row: the next offsets of its requests.
    static FrameCounts storedFrameCounts(const QString &basePath, int resultsId);
};
