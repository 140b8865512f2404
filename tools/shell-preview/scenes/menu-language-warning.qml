import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "menu"

// The language page after a click on Japanese, whose translation is not validated: the row
// turns orange and the machine-translation warning opens.
MenuScene {
    page: ENUMS.LOGIN_PAGE
    entry: "languageEntry"
    afterEntry: page => page.__selectRow(11)
}
