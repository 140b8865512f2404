import QtQuick
import QtTest
import ZenvaraOne.Cpp.Extensions 1.0
import ZenvaraOne.Test 1.0
import "qrc:/global/."
import "../qml/ShellTestUtils.js" as Utils

// The service request's end on the real controller against a simulated 8.1.0 device (its logs go
// with each request), the tracker on the scripted server: an attachment the tracker refuses leaves
// one ticket, said to be filed without it; Cancel before the tracker filed the task withdraws the
// request, Cancel after it says the ticket stands, Cancel while the tracker answers says the ticket
// it made; the wait for the tracker is labelled as such.
TestCase {
    id: testCase
    name: "E2ESupportCancel"
    when: windowShown
    width: 1000
    height: 800

    readonly property string mac: "02:5A:56:00:00:71"
    readonly property string tokenPath: "/release/technical-support-companion-app"
    readonly property string taskPath: "/api/v4/folders/FOLDER1/tasks"
    readonly property string attachmentPath: "/api/v4/tasks/TASK42/attachments"
    readonly property string tokenReply: "{\"access_token\":\"wrk-Z9y8X7w6V5\",\"custom_fields\":"
                                         + "{\"wrike_id\":\"FOLDER1\",\"Company name\":\"CF1\",\"Country\":\"CF2\","
                                         + "\"Product model\":\"CF3\",\"Customer name\":\"CF4\",\"Device number\":\"CF5\"}}"
    readonly property string attachmentReply: "{\"kind\":\"attachments\",\"data\":[{\"id\":\"A1\"}]}"
    property var page: null
    // The overlay's lines while a request waits.
    property var overlayTexts: []

    ListModel { id: languageOptions }
    SignalSpy { id: statusSpy; target: MainController; signalName: "bluetoothStatusChanged" }
    SignalSpy { id: finishedSpy; target: MainController; signalName: "sendComplainFormToWrikeFinishedToQML" }
    Connections {
        id: overlayWatch
        target: null
        function onTextChanged() {
            const line = overlayWatch.target.text
            if (testCase.overlayTexts[testCase.overlayTexts.length - 1] !== line)
                testCase.overlayTexts.push(line)
        }
    }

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
                "configImportedMsg", "configImportFailedMsg", "filedWithoutAttachmentsMsg",
                "requestAlreadyFiledMsg"].filter(n => find(n).opened)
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

    function initTestCase() {
        verify(E2E.startCloud("8.1.0"))
        E2E.scriptHttp("HEAD", "/connectivity", 204, "")
        // In the order the cases use them: the token at once, late, at once; the attachment
        // refused, then late.
        E2E.scriptHttp("GET", tokenPath, 200, tokenReply)
        E2E.scriptHttpReply({ "method": "GET", "path": tokenPath, "body": tokenReply, "delayMs": 1500 })
        E2E.scriptHttp("GET", tokenPath, 200, tokenReply)
        E2E.scriptHttp("POST", taskPath, 200, "{\"kind\":\"tasks\",\"data\":[{\"id\":\"TASK42\"}]}")
        E2E.scriptHttp("POST", attachmentPath, 500, "{\"error\":\"server_error\"}")
        E2E.scriptHttpReply({ "method": "POST", "path": attachmentPath, "body": attachmentReply, "delayMs": 1500 })
        MainController.loadDatabase()
        HvLanguage.updateLanguage("EN")
        const component = Qt.createComponent("qrc:/screens/SupportSection/TechnicalSupportPage.qml")
        compare(component.status, Component.Ready, component.errorString())
        page = component.createObject(testCase.parent, {
            "width": 1000, "height": 800, "language": "EN", "languageOptions": languageOptions })
        verify(page !== null)
        overlayWatch.target = find("loadingPdfText")
        connectDevice()
        tryCompare(page, "__deviceConnected", true, 5000)
        E2E.control({ "cmd": "transferConfig", "exportLogSize": 20000, "exportPath": "logs/",
                      "exportFilename": "device.log" })
        // The simulator's serial names no model: the user picks one.
        page.__productModelSelected = "Zenvara One"
    }

    function test_1_refusedAttachmentLeavesOneTicket() {
        overlayTexts = []
        fillAndSend()
        const filed = find("filedWithoutAttachmentsMsg")
        tryCompare(filed, "opened", true, 30000)
        compare(openMessages(), ["filedWithoutAttachmentsMsg"])
        compare(find("secondaryText", filed).text, HvLanguage.translatedText.Messages.ServiceRequestFiledWithoutAttachments)
        verify(!page.__loadingPageEnabled)
        verify(!page.requestPending)
        compare(E2E.httpRequestCount(taskPath), 1)
        compare(E2E.httpUploads(attachmentPath).length, 1)
        compare(E2E.httpUploads(attachmentPath)[0].filename, "deviceLogs.enc")
        // The logs' progress, then the wait for the tracker said as such.
        const sending = overlayTexts.indexOf(HvLanguage.translatedText.Messages.SendingServiceRequest)
        verify(sending > 0, JSON.stringify(overlayTexts))
        verify(overlayTexts.slice(0, sending).every(
                   t => t.indexOf(HvLanguage.translatedText.Messages.ObtainingDeviceInformation + " (") === 0),
               JSON.stringify(overlayTexts))
        closeMessage("filedWithoutAttachmentsMsg")
        wait(500)
        compare(E2E.httpRequestCount(taskPath), 1)
    }

    function test_2_cancelBeforeTheTicketWithdrawsIt() {
        const tokens = E2E.httpRequestCount(tokenPath)
        finishedSpy.clear()
        fillAndSend()
        // The logs went, the tracker's token is on its way.
        tryVerify(() => E2E.httpRequestCount(tokenPath) === tokens + 1, 30000)
        compare(find("loadingPdfText").text, HvLanguage.translatedText.Messages.SendingServiceRequest)
        mouseClick(find("cancelBtn"))
        verify(!page.__loadingPageEnabled)
        verify(!page.requestPending)
        compare(openMessages(), [])
        // The token's late answer files nothing.
        wait(2500)
        compare(E2E.httpRequestCount(taskPath), 1)
        compare(finishedSpy.count, 0)
        compare(openMessages(), [])
    }

    function test_3_cancelAfterTheTicketSaysItStands() {
        const attachments = E2E.httpRequestCount(attachmentPath)
        finishedSpy.clear()
        fillAndSend()
        // The task is filed; its attachment waits for the tracker's answer.
        tryVerify(() => E2E.httpRequestCount(attachmentPath) === attachments + 1, 30000)
        compare(E2E.httpRequestCount(taskPath), 2)
        mouseClick(find("cancelBtn"))
        verify(!page.__loadingPageEnabled)
        const stands = find("requestAlreadyFiledMsg")
        tryCompare(stands, "opened", true, 2000)
        compare(openMessages(), ["requestAlreadyFiledMsg"])
        closeMessage("requestAlreadyFiledMsg")
        wait(2500)
        compare(finishedSpy.count, 0)
        compare(openMessages(), [])
        compare(E2E.httpRequestCount(taskPath), 2)
    }

    // Cancel while the tracker answers the task: it creates the ticket all the same, and the
    // page says so once the answer is in; the attachment is not sent.
    function test_4_cancelWhileTheTrackerAnswersSaysTheTicket() {
        E2E.scriptHttpReply({ "method": "POST", "path": taskPath, "delayMs": 2500,
                              "body": "{\"kind\":\"tasks\",\"data\":[{\"id\":\"TASK43\"}]}" })
        const attachments = E2E.httpRequestCount(attachmentPath)
        finishedSpy.clear()
        fillAndSend()
        tryVerify(() => E2E.httpRequestCount(taskPath) === 3, 30000)
        mouseClick(find("cancelBtn"))
        verify(!page.__loadingPageEnabled)
        compare(openMessages(), [])
        const stands = find("requestAlreadyFiledMsg")
        tryCompare(stands, "opened", true, 10000)
        compare(openMessages(), ["requestAlreadyFiledMsg"])
        closeMessage("requestAlreadyFiledMsg")
        wait(1000)
        compare(E2E.httpRequestCount(attachmentPath), attachments)
        compare(finishedSpy.count, 0)
        compare(openMessages(), [])
    }
}
