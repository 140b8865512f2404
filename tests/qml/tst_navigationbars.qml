import QtQuick
import QtTest
import ZenvaraOne.Test 1.0
import "qrc:/global"
import "ShellTestUtils.js" as Utils

// The two navigation bars on their own: marking, labels, the held tab, the language row
// and the logo; and the list of placeholder documents still in the tree.
TestCase {
    id: testCase
    name: "NavigationBars"
    when: windowShown
    width: 800
    height: 600

    property var sideBar: null
    property var bottomBar: null
    property var host: null

    Component {
        id: hostComponent
        Item {
            width: 800
            height: 600
        }
    }

    function init() {
        HvLanguage.updateLanguage("EN")
        ShellTestSupport.setMakerWebSiteUrl("https://maker.test/")
        ShellTestSupport.clearOpenedUrls()
        host = hostComponent.createObject(testCase.parent)
        const sideComponent = Qt.createComponent("qrc:/components/Navigation/SideNavigationBar/SideNavigationBar.qml")
        compare(sideComponent.status, Component.Ready, sideComponent.errorString())
        sideBar = sideComponent.createObject(host, { "currentIndex": 1, "width": Sizes.sideNavBarWidth, "height": 600 })
        const bottomComponent = Qt.createComponent("qrc:/components/Navigation/BottomNavigationBar/BottomNavigationBar.qml")
        compare(bottomComponent.status, Component.Ready, bottomComponent.errorString())
        bottomBar = bottomComponent.createObject(host, { "currentIndex": 1, "x": 220, "width": 580 })
        waitForRendering(host)
    }

    function cleanup() {
        host.destroy()
        host = null
        HvLanguage.updateLanguage("EN")
    }

    function sideTab(name) {
        return Utils.deepFind(sideBar, name)
    }

    function bottomTab(name) {
        return Utils.deepFind(bottomBar, name)
    }

    function test_bottomMarking_data() {
        return [
            { tag: "support", index: 0, current: "supportTab", icon: "supportIcon", label: "supportLabelTxt", image: "Support" },
            { tag: "device", index: 1, current: "myDeviceTab", icon: "myDeviceTabIcon", label: "deviceLabelTxt", image: "MyDevice" },
            { tag: "log", index: 2, current: "patientLogTab", icon: "patientLogTabIcon", label: "logLabelTxt", image: "PatientLog" },
        ]
    }

    function test_bottomMarking(data) {
        bottomBar.currentIndex = data.index
        const tabs = [["supportTab", "supportIcon", "supportLabelTxt", "Support"],
                      ["myDeviceTab", "myDeviceTabIcon", "deviceLabelTxt", "MyDevice"],
                      ["patientLogTab", "patientLogTabIcon", "logLabelTxt", "PatientLog"]]
        for (let i = 0; i < tabs.length; ++i) {
            const current = i === data.index
            compare(bottomTab(tabs[i][0]).tabIndex, i)
            compare(String(bottomTab(tabs[i][1]).source),
                    "qrc:/assets/images/" + tabs[i][3] + (current ? "Selected.svg" : "NotSelected.svg"))
            compare(Qt.colorEqual(bottomTab(tabs[i][2]).color, current ? Colors.hvOrange : Colors.lightGray), true)
        }
        // Left to right: Patient log, My device, Support.
        const x = function (name) { return bottomTab(name).mapToItem(host, 0, 0).x }
        verify(Math.min(x("patientLogTab"), x("patientLogTab") + bottomTab("patientLogTab").width) < x("supportTab"))
        const log = bottomTab("patientLogTabIcon")
        compare(log.width, 25)
        compare(log.height, 25)
        compare(bottomTab("logLabelTxt").font.pixelSize, 12)
    }

    function test_bottomClicks() {
        mouseClick(bottomTab("patientLogTab"))
        compare(bottomBar.currentIndex, 2)
        mouseClick(bottomTab("supportTab"))
        compare(bottomBar.currentIndex, 0)
    }

    function test_heldBottomTabIsShaded() {
        const tab = bottomTab("supportTab")
        const background = bottomTab("supportTabBackground")
        mousePress(tab)
        compare(Qt.colorEqual(background.color, Colors.activeBkgd), true)
        mouseRelease(tab)
        compare(Qt.colorEqual(background.color, Colors.background), true)
        // The current tab shades as well.
        const current = bottomTab("myDeviceTab")
        mousePress(current)
        compare(Qt.colorEqual(bottomTab("myDeviceTabBackground").color, Colors.activeBkgd), true)
        mouseRelease(current)
    }

    function test_sideMarkingAndClicks() {
        compare(sideTab("myDeviceTab").isActive, true)
        mouseClick(sideTab("supportTab"))
        compare(sideBar.currentIndex, 2)
        compare(sideTab("supportTab").isActive, true)
        compare(sideTab("myDeviceTab").isActive, false)
        compare(String(Utils.deepFind(sideTab("supportTab"), "tabIcon").source), "qrc:/assets/images/SupportSelected.svg")
        compare(Qt.colorEqual(Utils.deepFind(sideTab("supportTab"), "tabLabelTxt").color, Colors.hvOrange), true)
        compare(Qt.colorEqual(Utils.deepFind(sideTab("myDeviceTab"), "tabLabelTxt").color, Colors.lightGray), true)
        // Written from outside (after a bottomBar-bar change) and clicked again afterwards.
        sideBar.currentIndex = 0
        compare(sideTab("patientLogTab").isActive, true)
        compare(Utils.deepFind(sideBar, "navTabBar").currentIndex, 0)
        mouseClick(sideTab("supportTab"))
        compare(sideBar.currentIndex, 2)
        sideBar.currentIndex = 1
        compare(Utils.deepFind(sideBar, "navTabBar").currentIndex, 1)
        // Tabs stacked from the top, each 200 x 50.
        compare(sideTab("patientLogTab").mapToItem(sideBar, 0, 0).y + 50, sideTab("myDeviceTab").mapToItem(sideBar, 0, 0).y)
        compare(sideTab("myDeviceTab").width, 200)
        compare(sideTab("myDeviceTab").height, 50)
    }

    function test_labelsFollowTheLanguage() {
        const english = [bottomTab("logLabelTxt").text, bottomTab("deviceLabelTxt").text, bottomTab("supportLabelTxt").text,
                         Utils.deepFind(sideTab("patientLogTab"), "tabLabelTxt").text, Utils.deepFind(sideBar, "label").text]
        compare(english, ["Log", "Device", "Support", "Log", "Language"])
        HvLanguage.updateLanguage("ES")
        const texts = HvLanguage.translatedText
        compare(bottomTab("logLabelTxt").text, texts.PatientLog.Log)
        compare(bottomTab("deviceLabelTxt").text, texts.Device.Device)
        compare(bottomTab("supportLabelTxt").text, texts.Support.Support)
        compare(Utils.deepFind(sideTab("myDeviceTab"), "tabLabelTxt").text, texts.Device.Device)
        compare(Utils.deepFind(sideBar, "label").text, texts.Settings.Language)
        verify(bottomTab("deviceLabelTxt").text !== "Device")
        compare(bottomBar.currentIndex, 1)
        compare(sideBar.currentIndex, 1)
    }

    function test_languageRowLooks() {
        const row = Utils.deepFind(sideBar, "languageBtn")
        const icon = Utils.deepFind(sideBar, "icon")
        const label = Utils.deepFind(sideBar, "label")
        const spy = createTemporaryObject(spyComponent, testCase, { target: sideBar, signalName: "languageClicked" })
        mousePress(row)
        compare(String(icon.source), "qrc:/assets/images/LanguageDarkGray.svg")
        compare(Qt.colorEqual(label.color, Colors.darkGray), true)
        mouseRelease(row)
        compare(String(icon.source), "qrc:/assets/images/LanguageLightGray.svg")
        compare(Qt.colorEqual(label.color, Colors.lightGray), true)
        compare(spy.count, 1)
        // Released off the row: light again and no menu.
        mousePress(row)
        mouseMove(host, 600, 300)
        mouseRelease(host, 600, 300)
        compare(String(icon.source), "qrc:/assets/images/LanguageLightGray.svg")
        compare(spy.count, 1)
        // Cancelled press: the row is disabled while held.
        mousePress(row)
        compare(Qt.colorEqual(label.color, Colors.darkGray), true)
        sideBar.enabled = false
        compare(Qt.colorEqual(label.color, Colors.lightGray), true)
        compare(String(icon.source), "qrc:/assets/images/LanguageLightGray.svg")
        mouseRelease(row)
        compare(spy.count, 1)
    }

    function test_logoOpensTheMakerSite() {
        const logo = Utils.deepFind(sideBar, "hvLogo")
        verify(logo.mapToItem(sideBar, 0, 0).y + logo.height > sideBar.height - 20) // at the foot
        mouseClick(logo)
        compare(ShellTestSupport.openedUrls, ["https://maker.test/"])
        compare(sideBar.currentIndex, 1)
    }

    function test_logoWithoutAddressWarns() {
        ShellTestSupport.setMakerWebSiteUrl("")
        ignoreWarning(/No maker web site configured/)
        mouseClick(Utils.deepFind(sideBar, "hvLogo"))
        compare(ShellTestSupport.openedUrls, [])
    }

    function test_disabledBarsTakeNoInput() {
        sideBar.enabled = false
        bottomBar.enabled = false
        mouseClick(sideTab("supportTab"))
        mouseClick(bottomTab("supportTab"))
        compare(sideBar.currentIndex, 1)
        compare(bottomBar.currentIndex, 1)
    }

    // Every document still standing in for later work, loaded with its contract inputs.
    function test_placeholders() {
        const model = Qt.createQmlObject("import QtQuick; ListModel {}", testCase)
        const options = Qt.createQmlObject("import ZenvaraOne.Cpp.Extensions 1.0; DisplayOptions {}", testCase)
        const all = [
            ["qrc:/components/HamburgerMenu/HamburgerMenu.qml", { language: "EN", languageOptions: model, page: 4, displayOptions: options }],
            ["qrc:/screens/MyDeviceSection/DeviceNotConnectedPage.qml", { language: "EN", languageOptions: model, dataUsagePolicy: 0 }],
            ["qrc:/screens/MyDeviceSection/DeviceConnectedPage.qml", { studyID: "", prevPatientID: 0, language: "EN", languageOptions: model, active: false }],
            ["qrc:/screens/MyDeviceSection/DeviceSettingsPage.qml", {}],
            ["qrc:/components/MyDeviceSection/DeviceSettings/SettingsFloatingMenu.qml", { optionsList: model, title: "", type: 0 }],
            ["qrc:/screens/MyDeviceSection/DetailedResults.qml", { result: model, eye: "OD", patientId: 0, studyId: "", date: "", deviceModel: false, test: 1, nTest: 1, subjectiveRefraction: model, currentGlasses: model, isDevicePage: true, zernikesFromShadow: true, language: "EN", languageOptions: model }],
            ["qrc:/components/Screening/ScreeningResultsPage.qml", { eye: "OD", patientId: 0, studyId: "", date: "", deviceModel: false, test: 1, nTest: 1, isDevicePage: true, language: "EN", languageOptions: model }],
            ["qrc:/screens/PatientLog/RecordsPage.qml", { filter: "", statusText: "", lastSync: "", lastIdSelected: 0, lastHeaderSelected: "Results", dataUsagePolicy: 0, language: "EN", languageOptions: model, active: true }],
            ["qrc:/screens/PatientLog/PatientPage.qml", { headerSelected: "Results", studyID: "", patientId: 0, serialNumber: "", resetIndex: 0, language: "EN", languageOptions: model, active: true }],
            ["qrc:/navigation_sections/SupportSection.qml", { language: "EN", languageOptions: model, dataUsagePolicy: 0 }],
            ["qrc:/screens/SupportSection/TechnicalSupportPage.qml", { language: "EN", languageOptions: model }],
        ]
        const standing = []
        for (const entry of all) {
            const component = Qt.createComponent(entry[0])
            compare(component.status, Component.Ready, entry[0] + ": " + component.errorString())
            const object = component.createObject(host, entry[1])
            verify(object !== null, entry[0])
            if (object.placeholder === true)
                standing.push(entry[0].substring(entry[0].lastIndexOf("/") + 1).replace(".qml", ""))
            object.destroy()
        }
        console.log("Placeholders still standing (" + standing.length + "): " + standing.join(", "))
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }
}
