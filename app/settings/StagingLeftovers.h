#pragma once

#include <QString>
#include <QStringList>

// Staging copies that a save ended by a kill or a power cut leaves beside its file: the temporary
// file of a replace ("pairedDevices.json.Ab3xYz"), the settings' own stages ("settings.ini.saving",
// "settings.ini.written-<pid>-<n>"), an image's hidden one (".PSF.png.Ab3xYz"), a download being
// checked. Only the names this application gives, in the folders of its data tree; anything else
// stays, whatever it looks like. Staging copies beside a report or an export the user saved in a
// folder of their own are not found again (no start knows where they were).
class StagingLeftovers
{
public:
    // Removes them under `appDataDir`; the files removed. Run before anything writes there.
    static QStringList remove(const QString &appDataDir);
};
