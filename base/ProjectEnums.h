#pragma once

#include <QObject>

// The enumerations shared by the back end and the QML documents (published as ENUMS).
class ProjectEnums : public QObject
{
    Q_OBJECT

public:
    ProjectEnums();

    // Int-based, so that a code outside the list (an unknown status or error reported by a newer
    // stack or device) is a valid value, passed on and shown as nothing.
    enum BluetoothStates : int { BTOFF = 0, BTON = 1, PAIRING = 2, SCANNING = 3, CONNECTED = 4 };
    Q_ENUM(BluetoothStates)

    enum BluetoothConnectionError : int {
        PAIRING_ERROR = 0,
        NO_HOST_AVAILABLE = 1,
        READ_WRITE_ERROR = 2,
        HOST_CLOSED_CONNECTION = 3,
        UNKOWN_CONN_ERROR = 4
    };
    Q_ENUM(BluetoothConnectionError)

    enum BluetoothScanError : int {
        POWERED_OFF_ERROR = 0,
        INPUT_OUTPUT_ERROR = 1,
        UNSUPPORTED_PLATFORM = 2,
        UNSUPPORTED_DISCOVERY = 3,
        LOCATION_IS_OFF = 4,
        UNKNOWN_SCAN_ERROR = 5,
        NO_LOCAL_ADAPTER = 6
    };
    Q_ENUM(BluetoothScanError)

    enum DeviceState { STANDBY = 0, SLEEP = 1, ACQUIRING = 2, INSTALLING = 3 };
    Q_ENUM(DeviceState)

    // DB_ERROR: the patient database could not be brought to the current schema.
    enum DatabaseStatus { SYNCING = 0, SYNCED = 1, DB_ERROR = 2 };
    Q_ENUM(DatabaseStatus)

    enum Model { ZVONE = 0, ZVONE_PRO_KERATOMETRY = 1, ZVONE_COMPANION_APP = 2 };
    Q_ENUM(Model)

    enum AberrometryMode { LOAHOA = 1, LOA = 2, HOA = 3 };
    Q_ENUM(AberrometryMode)

    enum ShadowDBTimeCheck { SHADOW_AHEAD = 0, SHADOW_EQUAL = 1, SHADOW_BEHIND = 2 };
    Q_ENUM(ShadowDBTimeCheck)

    enum GuiPage {
        PATIENT_PAGE = 1,
        RECORDS_PAGE = 2,
        CONNECTED_PAGE = 3,
        NOT_CONNECTED_PAGE = 4,
        DETAILED_RESULTS_PAGE = 5,
        SUPPORT_PAGE = 6,
        LOGIN_PAGE = 7,
        SCREENING_RESULTS_PAGE = 8
    };
    Q_ENUM(GuiPage)

    enum MeasureMode { AR_K_MODE = 0, AR_MODE = 1, K_MODE = 2 };
    Q_ENUM(MeasureMode)
};

Q_DECLARE_METATYPE(ProjectEnums::BluetoothConnectionError)
Q_DECLARE_METATYPE(ProjectEnums::BluetoothScanError)
