/*
 * Stores the given record, then emits changed() even when nothing differs.
 */
#include "device/DeviceState.h"

DeviceState::DeviceState(QObject *parent)
    : QObject(parent)
{}

void DeviceState::setRecord(const DeviceShadowRecord &record)
{
    m_record = record;
    emit changed();
}
