import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "menu"

// The records page's export to CSV: a standard message, Ok grey above an orange Cancel.
MenuScene {
    page: ENUMS.RECORDS_PAGE
    entry: "exportAllEntry"
}
