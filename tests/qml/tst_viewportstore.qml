import QtQuick
import QtTest
import "qrc:/global"
import "qrc:/store"

TestCase {
    name: "ViewportStore"

    SignalSpy {
        id: typeChanged
        target: ViewportStore
        signalName: "screenTypeChanged"
    }

    function test_initialState() {
        compare(ViewportStore.objectName, "viewportStore")
        compare(ViewportStore.settingsOptHeight, 51)
        verify(ViewportStore.viewportWidth > 0)
    }

    function test_screenType_data() {
        return [
            { tag: "420", width: 420, type: Sizes.ScreenSize.Small },
            { tag: "576", width: 576, type: Sizes.ScreenSize.Small },
            { tag: "577", width: 577, type: Sizes.ScreenSize.Medium },
            { tag: "1050", width: 1050, type: Sizes.ScreenSize.Medium },
            { tag: "1051", width: 1051, type: Sizes.ScreenSize.Large },
            { tag: "2560", width: 2560, type: Sizes.ScreenSize.Large }
        ]
    }

    function test_screenType(data) {
        ViewportStore.updateScreenType(data.width, 333)
        compare(ViewportStore.screenType, data.type)
        compare(ViewportStore.viewportWidth, data.width)
    }

    function test_enumValues() {
        compare(Sizes.ScreenSize.Small, 0)
        compare(Sizes.ScreenSize.Medium, 1)
        compare(Sizes.ScreenSize.Large, 2)
    }

    function test_resizeWithinClassKeepsType() {
        ViewportStore.updateScreenType(900, 700)
        typeChanged.clear()
        for (let w = 900; w <= 1000; ++w) {
            ViewportStore.updateScreenType(w, 700)
            compare(ViewportStore.viewportWidth, w)
        }
        compare(typeChanged.count, 0)
        ViewportStore.updateScreenType(1050, 700)
        ViewportStore.updateScreenType(1051, 700)
        compare(typeChanged.count, 1)
        compare(ViewportStore.screenType, Sizes.ScreenSize.Large)
    }

    function test_updateHeight() {
        const width = ViewportStore.viewportWidth
        ViewportStore.updateHeight(700)
        compare(ViewportStore.viewportHeight, 700)
        compare(ViewportStore.settingsOptHeight, 51)
        // The height passed with the width is not used.
        ViewportStore.updateScreenType(width, 1234)
        compare(ViewportStore.viewportHeight, 700)
    }

    function test_boldFontLoads() {
        tryCompare(Sizes.fontBold, "status", FontLoader.Ready)
        verify(Sizes.fontBold.font.family.length > 0)
    }
}
