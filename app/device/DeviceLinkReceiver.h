#pragma once

#include "FrameChunk.h"

#include <QJsonObject>

// What the device link reports to the controller that owns it: the device's answers and the DB
// link's state. BluetoothControl hands each report over on its own (the controller's) thread, in
// the order the manager sent them; MainController is the one receiver the application has.
class DeviceLinkReceiver
{
public:
    virtual ~DeviceLinkReceiver() = default;

    // A JSON answer of either link.
    virtual void handleBtServerResponse(QJsonObject serverResponse) = 0;
    // A binary frame answer of the DB link, read into rows on the link's thread.
    virtual void handleBtFramesResponse(const QJsonObject &response, const FrameChunk &frames) = 0;
    // The manager asks for the DB link to be set up again.
    virtual void handleResetDatabaseConnection() = 0;
    virtual void dbConnected() = 0;
    // The acknowledgements held back during a transfer have gone out.
    virtual void onDbOutboundInfoAckFlushed() = 0;
    // The DB link dropped a frame it could not read.
    virtual void onDbRxFrameDropped() = 0;
};
