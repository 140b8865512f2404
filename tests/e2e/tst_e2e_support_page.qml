import QtQuick
import QtTest
import ZenvaraOne.Cpp.Extensions 1.0
import ZenvaraOne.Test 1.0
import "qrc:/global/."
import "../qml/ShellTestUtils.js" as Utils

// The technical support page on the real controller against a simulated 8.1.0 device, with the
// cloud service, the task tracker and the connectivity endpoint on the scripted server: the
// service request without and with the device's logs, the log export and the configuration
// import through the ".enc" dialog, and a tracker that fails.
TestCase {
    id: testCase
    name: "E2ESupportPage"
    when: windowShown
    width: 1000
    height: 800

    readonly property string mac: "02:5A:56:00:00:43"
    readonly property string tokenPath: "/release/technical-support-companion-app"
    readonly property string taskPath: "/api/v4/folders/FOLDER1/tasks"
    readonly property string attachmentPath: "/api/v4/tasks/TASK42/attachments"
    property var page: null

    ListModel { id: languageOptions }
    SignalSpy { id: statusSpy; target: MainController; signalName: "bluetoothStatusChanged" }
    SignalSpy { id: finishedSpy; target: MainController; signalName: "sendComplainFormToWrikeFinishedToQML" }

    function find(name, root) {
        const found = Utils.deepFind(root === undefined ? page : root, name)
        verify(found !== null, "no " + name)
        return found
    }
    function stackPage() {
        return find("supportStack").currentItem
    }
    function openMessages() {
        return ["deviceNotConnectedMsg", "deviceNotConnectedMsg2", "invalidInputMsg", "notValidSoftwareVersion",
                "noInternetMsg", "complaintFinishedMsg", "serverErrorMsg", "logsExportedMsg", "logsExportFailedMsg",
                "configImportedMsg", "configImportFailedMsg"].filter(n => find(n).opened)
    }
    function closeMessage(name) {
        const msg = find(name)
        mouseClick(find("okButton", msg))
        tryCompare(msg, "visible", false)
    }
    function clickRow(loaderName) {
        waitForRendering(page)
        mouseClick(find("itemBtn", find(loaderName).item))
    }
    // A click on a button of the form's current page, once the stack stands still.
    function clickInForm(name) {
        tryCompare(find("supportStack"), "busy", false)
        waitForRendering(page)
        mouseClick(find(name, stackPage()))
    }

    function scriptTracker(taskStatus) {
        E2E.scriptHttp("GET", tokenPath, 200, "{\"access_token\":\"wrk-Z9y8X7w6V5\",\"custom_fields\":"
                       + "{\"wrike_id\":\"FOLDER1\",\"Company name\":\"CF1\",\"Country\":\"CF2\","
                       + "\"Product model\":\"CF3\",\"Customer name\":\"CF4\",\"Device number\":\"CF5\"}}")
        E2E.scriptHttp("POST", taskPath, taskStatus,
                       taskStatus === 200 ? "{\"kind\":\"tasks\",\"data\":[{\"id\":\"TASK42\"}]}"
                                          : "{\"error\":\"server_error\"}")
        E2E.scriptHttp("POST", attachmentPath, 200, "{\"kind\":\"attachments\",\"data\":[{\"id\":\"A1\"}]}")
    }

    // The answers through the form, page by page, then Send.
    function fillAndSend() {
        page.__technicalSupportFormPopUpVisible = true
        page.__nameTextField = "Ann Example"
        page.__emailTextField = "ann@example.org"
        page.__phoneNumberTextField = "+34 600 000"
        page.__addressTextField = "Calle Mayor 1"
        page.__countryFieldTextField = "Spain"
        clickInForm("nextBtn1")
        tryVerify(() => Utils.deepFind(stackPage(), "nextBtn2") !== null)
        clickInForm("nextBtn2")
        tryVerify(() => Utils.deepFind(stackPage(), "nextBtn3") !== null)
        page.__productSellerTextField = "Optics SA"
        page.__issueDescriptionTextField = "The screen stays dark"
        if (page.__deviceSerialTextField === "")
            page.__deviceSerialTextField = "N0001"
        const boxes = Utils.deepFindAll(stackPage(), "issueCheckBox")
        if (page.__issueSelectedIssues === "")
            boxes[4].toggle()
        clickInForm("nextBtn3")
    }

    function connectDevice() {
        MainController.isDeviceNotConnectedPageActive(true)
        MainController.startScanning()
        tryVerify(() => statusSpy.signalArguments.some(a => a[2] === mac), 10000, "the scan did not find the device")
        MainController.connectToDevice(mac)
        tryCompare(MainController, "bluetoothStatus", ENUMS.CONNECTED, 10000)
        tryVerify(() => MainController.deviceState.softwareVersion === "8.1.0", 10000)
        MainController.isDeviceNotConnectedPageActive(false)
        // As when the user comes back to the page: it asks for the status.
        MainController.getBluetoothStatus()
    }

    // The controller's dialog for `dialog`: the user goes to the folder of `path` (to `path`
    // itself for a folder), types its name and accepts with one click.
    function typeAndAccept(dialog, path, acceptText, replace) {
        tryVerify(() => E2E.fileDialog().open, 10000, "no file dialog")
        verify(dialog.opened)
        const state = E2E.fileDialog()
        verify(state.title !== "", "a dialog without a title")
        compare(state.acceptText, acceptText)
        const folder = acceptText === "Choose"
        const slash = path.lastIndexOf("/")
        verify(E2E.goToFolder(folder ? path : path.substring(0, slash)), "no folder " + path)
        if (!folder)
            verify(E2E.typeInFileDialog(path.substring(slash + 1)))
        verify(E2E.clickFileDialog(true, replace === true), "the accept button is disabled")
        tryVerify(() => !dialog.opened, 5000, "one click did not accept")
    }

    function chooseEncFile(row, url, replace) {
        page.__advancedSettingsVisible = true
        clickRow(row)
        const exporting = row === "exportLogsButton"
        tryVerify(() => E2E.fileDialog().open, 10000, "no file dialog")
        compare(page.__exportMode, exporting)
        const state = E2E.fileDialog()
        compare(state.folder, E2E.documentsFolder())
        compare(state.name, exporting ? "fileExport.enc" : "")
        typeAndAccept(find("encFileDialog"), decodeURI(url.substring("file://".length)), exporting ? "Save" : "Open",
                      replace)
    }

    function initTestCase() {
        verify(E2E.startCloud("8.1.0"))
        E2E.scriptHttp("HEAD", "/connectivity", 204, "")
        scriptTracker(200)
        MainController.loadDatabase()
        HvLanguage.updateLanguage("EN")
        const component = Qt.createComponent("qrc:/screens/SupportSection/TechnicalSupportPage.qml")
        compare(component.status, Component.Ready, component.errorString())
        page = component.createObject(testCase.parent, {
            "width": 1000, "height": 800, "language": "EN", "languageOptions": languageOptions })
        verify(page !== null)
        // The country list of the resources.
        verify(page.__countriesListModel.count > 100)
    }

    function test_1_requestWithoutDevice() {
        verify(!page.__deviceConnected)
        fillAndSend()
        tryCompare(find("complaintFinishedMsg"), "opened", true, 15000)
        verify(!page.__loadingPageEnabled)
        compare(E2E.httpRequestCount(taskPath), 1)
        compare(E2E.httpRequestCount(attachmentPath), 0)
        const task = JSON.parse(E2E.httpBodies(taskPath)[0])
        for (const member of ["Name", "Email", "Company name", "Phone number", "Address", "City", "Postal Code",
                              "State region", "Country", "Product Model", "Device serial", "Product seller",
                              "Issue description", "Selected Issues"])
            verify(task.description.indexOf("<b>" + member + ":</b><br>") >= 0, member)
        verify(task.description.indexOf("Ann Example") >= 0)
        verify(task.description.indexOf("Zenvara One") >= 0)
        closeMessage("complaintFinishedMsg")
    }

    function test_2_requestWithDeviceLogs() {
        connectDevice()
        tryCompare(page, "__deviceConnected", true, 5000)
        compare(page.__deviceSerialTextField, MainController.deviceState.serialNumber)
        E2E.control({ "cmd": "transferConfig", "exportLogSize": 20000, "exportPath": "logs/",
                      "exportFilename": "device.log" })
        const before = E2E.control({ "cmd": "transfers" }).transfers.export.chunksSent || 0
        fillAndSend()
        tryCompare(find("complaintFinishedMsg"), "opened", true, 30000)
        verify(!page.__loadingPageEnabled)
        verify(!page.__sendBtnClicked)
        // The logs were exported first, then filed with the task.
        verify((E2E.control({ "cmd": "transfers" }).transfers.export.chunksSent || 0) > before)
        compare(E2E.httpRequestCount(taskPath), 2)
        const uploads = E2E.httpUploads(attachmentPath)
        compare(uploads.length, 1)
        compare(uploads[0].filename, "deviceLogs.enc")
        const logUrl = deviceLogPath()
        compare(uploads[0].base64, E2E.fileBase64(logUrl))
        // The device-log entry left the attachments.
        compare(page.__fileUrlsListModel.count, 0)
        closeMessage("complaintFinishedMsg")
    }

    // The local path of the controller's default log file.
    function deviceLogPath() {
        const url = page.__deviceLogUrl
        verify(url.startsWith("file://"), url)
        return decodeURIComponent(url.substring(7))
    }

    function test_3_exportWritesAnArchive() {
        const log = "0123456789abcdef".repeat(1500)
        E2E.control({ "cmd": "transferConfig", "exportLogBase64": Qt.btoa(log), "exportPath": "logs/",
                      "exportFilename": "device.log" })
        const target = E2E.temporaryPath("exported logs.enc")
        chooseEncFile("exportLogsButton", "file://" + encodeURI(target))
        verify(page.__loadingPageEnabled)
        tryCompare(find("logsExportedMsg"), "opened", true, 20000)
        compare(find("logsExportedMsg").secondaryInfo,
                HvLanguage.translatedText.Messages.ExportedToMsg.replace("%1", target))
        verify(!page.__loadingPageEnabled)
        const archive = E2E.readSupportArchive(target)
        compare(archive.files.length, 1)
        compare(archive.files[0].path, "logs/")
        compare(archive.files[0].filename, "device.log")
        compare(Qt.atob(archive.files[0].content), log)
        closeMessage("logsExportedMsg")
    }

    function test_4_exportWithoutChunksFails() {
        const target = E2E.temporaryPath("exported logs.enc")
        const before = E2E.fileBase64(target)
        verify(before !== "")
        // The device stops answering: the request and every re-request go unanswered.
        for (let i = 0; i < 6; ++i)
            E2E.control({ "cmd": "fault", "fault": "drop:exportChunk" })
        // The dialog asks before the earlier file is replaced: Yes.
        chooseEncFile("exportLogsButton", "file://" + encodeURI(target), true)
        verify(page.__loadingPageEnabled)
        tryCompare(find("logsExportFailedMsg"), "opened", true, 30000)
        verify(!page.__loadingPageEnabled)
        compare(E2E.fileBase64(target), before)
        closeMessage("logsExportFailedMsg")
        E2E.control({ "cmd": "clearFaults" })
    }

    function test_5_import_data() {
        return [
            { tag: "valid archive", valid: true, msg: "configImportedMsg" },
            // A file that is no configuration says so.
            { tag: "corrupt file", valid: false, msg: "notConfigurationMsg" },
            { tag: "exported device logs", valid: false, logs: true, msg: "notConfigurationMsg" }
        ]
    }

    function test_5_import(data) {
        const content = "{\"setting\":\"" + "x".repeat(20000) + "\"}"
        const path = data.valid ? E2E.writeSupportArchive("config.enc", Qt.btoa(content), "cfg", "settings.json")
                                : data.logs ? E2E.writeSupportArchive("logs.enc", Qt.btoa("a log line\n"), "logs/",
                                                                      "device.log")
                                            : E2E.writeFile("corrupt.enc", "not a support archive")
        verify(path !== "")
        const before = E2E.control({ "cmd": "transfers" }).transfers["import"].chunks || 0
        E2E.control({ "cmd": "mark", "name": "import" })
        chooseEncFile("importConfigurationButton", "file://" + encodeURI(path))
        tryCompare(find(data.msg), "opened", true, 30000)
        verify(!page.__loadingPageEnabled)
        if (!data.valid)
            compare(find(data.msg).secondaryInfo, HvLanguage.translatedText.Messages.NotConfigurationFileMsg)
        closeMessage(data.msg)
        const transfers = E2E.control({ "cmd": "transfers" }).transfers["import"]
        const entries = E2E.control({ "cmd": "transcript", "since": "import" }).entries || []
        const importRequests = entries.filter(e => e.dir === "in" && e.json && JSON.parse(e.json).request === "fileImport")
        if (data.valid) {
            compare((transfers.chunks || 0) - before, 3)
            compare(transfers.filename, "settings.json")
            compare(importRequests.length, 1)
        } else {
            // Nothing of the file reached the device: at most the handshake went out, which the
            // file's check after the device's ready answer ends.
            // A file read as no configuration is refused before any request.
            verify(importRequests.length <= 1)
            if (data.logs)
                compare(importRequests.length, 0)
            for (const e of importRequests)
                verify(JSON.parse(e.json).payload.transferEncoding === "bin_v1", e.json)
            compare(entries.filter(e => e.dir === "in" && e.json && JSON.parse(e.json).request === "fileTransfer").length, 0)
            verify((transfers.chunks || 0) <= before)
        }
        if (data.valid) {
            // The device restarts after an accepted configuration: wait for it to be back.
            tryCompare(MainController, "bluetoothStatus", ENUMS.CONNECTED, 20000)
        }
    }

    function test_6_trackerServerError() {
        scriptTracker(500)
        page.__deviceConnected = false
        MainController.disconnectFromDevice()
        tryVerify(() => MainController.bluetoothStatus !== ENUMS.CONNECTED, 10000)
        const tasks = E2E.httpRequestCount(taskPath)
        fillAndSend()
        const error = find("serverErrorMsg")
        tryCompare(error, "opened", true, 15000)
        compare(find("primaryText", error).text, "SERVER ERROR")
        verify(!page.__loadingPageEnabled)
        verify(!page.__sendBtnClicked)
        compare(E2E.httpRequestCount(taskPath), tasks + 1)
        compare(openMessages(), ["serverErrorMsg"])
        closeMessage("serverErrorMsg")
    }
}
