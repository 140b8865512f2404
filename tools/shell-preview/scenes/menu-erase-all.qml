import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "menu"

// The records page's erase all logs: the warning with the pink icon.
MenuScene {
    page: ENUMS.RECORDS_PAGE
    entry: "deleteAllEntry"
}
