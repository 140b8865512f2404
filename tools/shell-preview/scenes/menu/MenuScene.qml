import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "qrc:/global"
import "qrc:/components/HamburgerMenu"

// A top bar with its menu over a grey page: the menu opens once the window shows and, when
// `entry` names one, that entry is chosen; `afterEntry(page)` may act on the page it opened.
Rectangle {
    id: scene

    property int page: ENUMS.PATIENT_PAGE
    property string entry: ""
    property string language: "EN"
    property string headerSelected: "Results"
    property var resultsGrouped: undefined
    property int dataUsagePolicy: 0
    property var afterEntry: null
    property bool __started: false
    property bool __done: false
    readonly property bool sceneReady: __done && !menu.stackView.busy
    readonly property alias menu: menu

    color: Colors.backgroundGray

    readonly property var __names: ["English", "Español", "Nederlands", "Français", "Deutsch", "Italiano", "Norsk",
                                    "Português", "Svenska", "中文 (简体)", "中文 (繁體)", "日本語", "العربية", "Polski",
                                    "Ελληνικά", "Türkçe", "Dansk"]

    ListModel { id: languageOptions }
    ListModel { id: currentGlasses }

    Component.onCompleted: {
        for (let i = 0; i < __names.length; ++i)
            languageOptions.append({ "value": __names[i], "valid": i !== 11 })
        for (let r = 0; r < 8; ++r)
            currentGlasses.append({ "OD": "-", "OS": "-", "Bino": "-" })
    }

    function start() {
        menu.menuClicked()
        if (entry === "") {
            __done = true
            return
        }
        __started = true
        const list = menu.stackView.get(0)
        for (let i = 0; i < list.children.length; ++i) {
            if (list.children[i].objectName === entry)
                list.children[i].clicked()
        }
    }

    // Once the page has slid in, the scene's own step.
    Timer {
        interval: 50
        repeat: true
        running: scene.__started && !scene.__done
        onTriggered: {
            if (menu.stackView.busy)
                return
            if (scene.afterEntry)
                scene.afterEntry(menu.stackView.currentItem)
            scene.__done = true
        }
    }

    Rectangle {
        id: bar
        z: 1
        width: parent.width
        height: Sizes.topNavBarMinHeight
        color: Colors.background

        Text {
            x: Sizes.lateralPadding
            anchors.bottom: parent.bottom
            anchors.bottomMargin: Sizes.topNavBarPadding
            text: HvLanguage.translatedText.PatientLog.Log
            color: Colors.darkGray
            font.pixelSize: Sizes.h1FontSize
            font.family: Sizes.fontBold.font.family
            font.weight: Sizes.fontBold.font.weight
        }

        HamburgerMenu {
            id: menu
            anchors.fill: parent
            anchors.topMargin: Sizes.topNavBarPadding
            anchors.bottomMargin: Sizes.topNavBarPadding
            page: scene.page
            displayOptions: MainController.displayOptions
            language: scene.language
            languageOptions: languageOptions
            headerSelected: scene.headerSelected
            resultsGrouped: scene.resultsGrouped
            currentGlasses: currentGlasses
            dataUsagePolicy: scene.dataUsagePolicy
        }
    }

    Column {
        x: Sizes.lateralPadding
        y: bar.height + 30
        spacing: 16
        Repeater {
            model: 6
            Rectangle {
                width: scene.width - 2 * Sizes.lateralPadding
                height: 60
                radius: 10
                color: Colors.hvWhite
            }
        }
    }
}
