#include "ProjectEnums.h"

ProjectEnums::ProjectEnums()
    : QObject(nullptr)
{
    // The error enumerations cross threads in queued signals.
    qRegisterMetaType<ProjectEnums::BluetoothConnectionError>();
    qRegisterMetaType<ProjectEnums::BluetoothScanError>();
}
