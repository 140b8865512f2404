#pragma once

#include <QString>

// The window on the real controller and the simulated Bluetooth backend against a
// zv-device-sim it starts itself, in a data folder of its own where it sets a PIN through the
// login section. The developer setting DEV_AUTO_CONNECT connects the device without input;
// then it writes
//   device-connected.png      the connected page: the device's serial number in the top bar
//                             and its result cards,
// and checks what it shows. Returns the exit code (0 when every check holds).
class DevicePreview
{
public:
    static int run(const QString &outDir, const QString &profile);
};
