import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "menu"

// The login page's menu: the language entry alone, a 170 px pane.
MenuScene {
    page: ENUMS.LOGIN_PAGE
}
