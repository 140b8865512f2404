import QtQuick
import QtTest
import ZenvaraOne.Cpp.Extensions 1.0
import ZenvaraOne.Test 1.0
import "qrc:/global/."
import "../qml/ShellTestUtils.js" as Utils

// The Support section on the real controller against a simulated 8.1.0 device, with the tracker
// on the scripted server: a service request whose device-log export is slow keeps the page
// through Back until its ticket is filed, and a configuration import whose link is cut ends
// with its failure; the page is usable afterwards.
TestCase {
    id: testCase
    name: "E2ESupportWaits"
    when: windowShown
    width: 1000
    height: 800

    readonly property string mac: "02:5A:56:00:00:44"
    readonly property string tokenPath: "/release/technical-support-companion-app"
    readonly property string taskPath: "/api/v4/folders/FOLDER1/tasks"
    readonly property string attachmentPath: "/api/v4/tasks/TASK42/attachments"
    property var section: null

    ListModel { id: languageOptions }
    SignalSpy { id: statusSpy; target: MainController; signalName: "bluetoothStatusChanged" }

    function find(name, root) {
        const found = Utils.deepFind(root === undefined ? section : root, name)
        verify(found !== null, "no " + name)
        return found
    }
    function page() {
        return find("supportStackView").currentItem
    }
    function stackPage() {
        return find("supportStack", page()).currentItem
    }
    function clickRow(loaderName, root) {
        waitForRendering(section)
        mouseClick(find("itemBtn", find(loaderName, root).item))
    }
    function clickInForm(name) {
        tryCompare(find("supportStack", page()), "busy", false)
        waitForRendering(section)
        mouseClick(find(name, stackPage()))
    }
    function closeMessage(msg) {
        mouseClick(find("okButton", msg))
        tryCompare(msg, "visible", false)
    }

    function connectDevice() {
        MainController.isDeviceNotConnectedPageActive(true)
        MainController.startScanning()
        tryVerify(() => statusSpy.signalArguments.some(a => a[2] === mac), 10000, "the scan did not find the device")
        MainController.connectToDevice(mac)
        tryCompare(MainController, "bluetoothStatus", ENUMS.CONNECTED, 10000)
        tryVerify(() => MainController.deviceState.softwareVersion === "8.1.0", 10000)
        MainController.isDeviceNotConnectedPageActive(false)
    }

    function openTechnicalSupport() {
        const stack = find("supportStackView")
        clickRow("technicalSupportRow")
        tryCompare(stack, "depth", 2, 10000)
        tryCompare(stack, "busy", false)
        tryCompare(page(), "__deviceConnected", MainController.bluetoothStatus === ENUMS.CONNECTED, 5000)
    }

    function initTestCase() {
        verify(E2E.startCloud("8.1.0"))
        E2E.scriptHttp("HEAD", "/connectivity", 204, "")
        E2E.scriptHttp("GET", tokenPath, 200, "{\"access_token\":\"wrk-Z9y8X7w6V5\",\"custom_fields\":"
                       + "{\"wrike_id\":\"FOLDER1\",\"Company name\":\"CF1\",\"Country\":\"CF2\","
                       + "\"Product model\":\"CF3\",\"Customer name\":\"CF4\",\"Device number\":\"CF5\"}}")
        E2E.scriptHttp("POST", taskPath, 200, "{\"kind\":\"tasks\",\"data\":[{\"id\":\"TASK42\"}]}")
        E2E.scriptHttp("POST", attachmentPath, 200, "{\"kind\":\"attachments\",\"data\":[{\"id\":\"A1\"}]}")
        MainController.loadDatabase()
        HvLanguage.updateLanguage("EN")
        const component = Qt.createComponent("qrc:/navigation_sections/SupportSection.qml")
        compare(component.status, Component.Ready, component.errorString())
        section = component.createObject(testCase.parent, {
            "width": 1000, "height": 800, "language": "EN", "languageOptions": languageOptions, "dataUsagePolicy": 0 })
        verify(section !== null)
        connectDevice()
    }

    function test_1_backWaitsForASlowRequest() {
        openTechnicalSupport()
        const p = page()
        // A slow device: its first chunks are held back, each a little under the time the
        // application (its clock scaled here) waits for one.
        E2E.control({ "cmd": "transferConfig", "exportLogSize": 40000, "exportPath": "logs/",
                      "exportFilename": "device.log" })
        for (let i = 0; i < 3; ++i)
            E2E.control({ "cmd": "fault", "fault": "delay:exportChunk", "ms": 700 })
        // The answers as typed earlier (they stay with the page).
        p.__nameTextField = "Ann Example"
        p.__emailTextField = "ann@example.org"
        p.__phoneNumberTextField = "+34 600 000"
        p.__addressTextField = "Calle Mayor 1"
        p.__countryFieldTextField = "Spain"
        p.__productSellerTextField = "Optics SA"
        p.__issueDescriptionTextField = "The screen stays dark"
        // The simulator's serial names no model: the user picks one.
        p.__productModelSelected = "Zenvara One"
        clickRow("serviceRequestLoader", p)
        tryVerify(() => p.__technicalSupportFormPopUpVisible || find("noInternetMsg", p).opened
                  || find("deviceNotConnectedMsg", p).opened, 10000)
        compare(find("noInternetMsg", p).opened, false, "no internet")
        compare(find("deviceNotConnectedMsg", p).opened, false, "no device")
        verify(p.__technicalSupportFormPopUpVisible)
        clickInForm("nextBtn1")
        tryVerify(() => Utils.deepFind(stackPage(), "nextBtn2") !== null)
        clickInForm("nextBtn2")
        tryVerify(() => Utils.deepFind(stackPage(), "nextBtn3") !== null)
        Utils.deepFindAll(stackPage(), "issueCheckBox")[4].toggle()
        clickInForm("nextBtn3")
        const messages = () => ["invalidInputMsg", "noInternetMsg", "deviceNotConnectedMsg", "complaintFinishedMsg",
                                "serverErrorMsg"].filter(n => find(n, p).opened)
        tryVerify(() => find("loadingPageItem", p).visible || messages().length > 0, 10000)
        compare(messages(), [])
        verify(section.requestPending)

        // Back while the logs come: the page stays, with its overlay.
        const back = find("backBtnContainer")
        verify(back.opacity < 1)
        mouseClick(find("backBtnArea"))
        compare(find("supportStackView").depth, 2)
        verify(find("loadingPageItem", p).visible)

        const done = find("complaintFinishedMsg", p)
        tryCompare(done, "opened", true, 40000)
        verify(!find("loadingPageItem", p).visible)
        compare(E2E.httpRequestCount(taskPath), 1)
        compare(E2E.httpUploads(attachmentPath).length, 1)
        compare(E2E.httpUploads(attachmentPath)[0].filename, "deviceLogs.enc")
        // The answers stay.
        compare(p.__nameTextField, "Ann Example")
        compare(p.__issueDescriptionTextField, "The screen stays dark")
        closeMessage(done)

        compare(back.opacity, 1)
        mouseClick(find("backBtnArea"))
        tryCompare(find("supportStackView"), "depth", 1)
        tryCompare(find("supportStackView"), "busy", false)
    }

    function test_2_importCutShortFails() {
        openTechnicalSupport()
        const p = page()
        const content = "{\"setting\":\"" + "x".repeat(40000) + "\"}"
        const path = E2E.writeSupportArchive("config.enc", Qt.btoa(content), "cfg", "settings.json")
        verify(path !== "")
        // The link goes after the first chunk.
        E2E.control({ "cmd": "fault", "fault": "closeMidTransfer", "after": 1 })
        p.__advancedSettingsVisible = true
        clickRow("importConfigurationButton", p)
        const dialog = find("encFileDialog", p)
        tryVerify(() => E2E.fileDialog().open, 10000, "no file dialog")
        verify(E2E.goToFolder(path.substring(0, path.lastIndexOf("/"))))
        verify(E2E.typeInFileDialog(path.substring(path.lastIndexOf("/") + 1)))
        verify(E2E.clickFileDialog(true))
        tryVerify(() => !dialog.opened, 5000, "one click did not open the file")
        verify(find("loadingPageItem", p).visible)
        const failed = find("configImportFailedMsg", p)
        tryCompare(failed, "opened", true, 30000)
        verify(!find("loadingPageItem", p).visible)
        verify(!p.__loadingPageEnabled)
        compare(find("secondaryText", failed).text, HvLanguage.translatedText.Messages.ConfigImportFailedMsg)
        closeMessage(failed)

        // The page answers again: the service request row opens the form, or says that no
        // device is connected.
        clickRow("serviceRequestLoader", p)
        tryVerify(() => p.__technicalSupportFormPopUpVisible || find("deviceNotConnectedMsg", p).opened, 10000)
        verify(!find("loadingPageItem", p).visible)
    }
}
