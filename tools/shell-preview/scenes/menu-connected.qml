import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "menu"

// The connected device page's menu: report, text export, sign out, language and screening.
MenuScene {
    page: ENUMS.CONNECTED_PAGE
}
