import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "menu"

// The sign-out page: title, question and the grey sign-out button.
MenuScene {
    page: ENUMS.CONNECTED_PAGE
    entry: "signOutEntry"
}
