import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "menu"

// The patient page's menu: report, text export, delete result, unit display options, sign out,
// language and screening; 410 px of entries.
MenuScene {
    page: ENUMS.PATIENT_PAGE
}
