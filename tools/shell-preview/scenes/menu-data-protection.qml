import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "menu"

// The data protection page with the consent given: the policy card and the ticked box. No host
// page shows its entry, so the scene chooses it directly.
MenuScene {
    page: ENUMS.RECORDS_PAGE
    entry: "dataProtectionPageEntry"
    dataUsagePolicy: 1
}
