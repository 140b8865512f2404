import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "menu"

// The records page's menu: export to CSV, erase all logs, unit display options, sign out,
// language and screening.
MenuScene {
    page: ENUMS.RECORDS_PAGE
}
