import QtQuick
import QtTest
import QtQuick.Dialogs
import ZenvaraOne.Test 1.0
import ZenvaraOne.Cpp.Extensions 1.0
import "qrc:/global/."
import "qrc:/store/."
import "qrc:/components/SupportSection/TechnicalSupportRules.js" as Rules
import "ShellTestUtils.js" as Utils

// The technical support page against the fake controller: its rules, the action list, what a
// status report leads to, the three roads of a service request, the transfers' outcomes, the
// messages while hidden and the form pages' checks.
TestCase {
    id: testCase
    name: "SupportPage"
    when: windowShown
    width: 800
    height: 700

    property var page: null
    readonly property string modernShadow: JSON.stringify({ "serialNumber": "K1234", "softwareVersion": "8.1.0" })
    readonly property string oldShadow: JSON.stringify({ "serialNumber": "N0007", "softwareVersion": "7.9.9" })

    ListModel { id: languageOptions }

    function find(name, root) {
        const found = Utils.deepFind(root === undefined ? page : root, name)
        verify(found !== null, "no " + name)
        return found
    }
    function stackPage() {
        return find("supportStack").currentItem
    }
    function inStack(name) {
        const found = Utils.deepFind(stackPage(), name)
        verify(found !== null, "no " + name + " on the form's page")
        return found
    }
    function calls(prefix) {
        return MainController.calls.filter(c => c.startsWith(prefix))
    }
    function openMessages() {
        return ["deviceNotConnectedMsg", "deviceNotConnectedMsg2", "invalidInputMsg", "notValidSoftwareVersion",
                "noInternetMsg", "complaintFinishedMsg", "serverErrorMsg", "logsExportedMsg", "logsExportFailedMsg",
                "configImportedMsg", "configImportFailedMsg", "requestAlreadyFiledMsg",
                "filedWithoutAttachmentsMsg", "notConfigurationMsg", "mayHaveArrivedMsg"].filter(n => find(n).opened)
    }
    function closeMessages() {
        for (const n of openMessages())
            find(n).close()
        tryVerify(() => openMessages().length === 0)
    }

    function createPage(status, shadow) {
        MainController.bluetoothStatus = status
        MainController.deviceShadow = shadow
        const component = Qt.createComponent("qrc:/screens/SupportSection/TechnicalSupportPage.qml")
        compare(component.status, Component.Ready, component.errorString())
        page = component.createObject(testCase.parent, {
            "width": 800, "height": 700, "language": "EN", "languageOptions": languageOptions })
        verify(page !== null)
        waitForRendering(page)
    }

    function clickRow(loaderName) {
        waitForRendering(page)
        mouseClick(find("itemBtn", find(loaderName).item))
    }
    // A click on a button of the form's current page, once the stack stands still.
    function clickInForm(name) {
        tryCompare(find("supportStack"), "busy", false)
        waitForRendering(page)
        mouseClick(inStack(name))
    }

    // Fills every answer through the page's properties and walks the form to its last page.
    function reachPage3() {
        page.__nameTextField = "Ann"
        page.__emailTextField = "ann@example.org"
        page.__phoneNumberTextField = "+34 600"
        page.__addressTextField = "Calle 1"
        page.__countryFieldTextField = "Spain"
        page.__productSellerTextField = "Optics SA"
        page.__issueDescriptionTextField = "It rattles"
        if (page.__deviceSerialTextField === "")
            page.__deviceSerialTextField = "N0001"
        page.__technicalSupportFormPopUpVisible = true
        clickInForm("nextBtn1")
        tryVerify(() => Utils.deepFind(stackPage(), "nextBtn2") !== null)
        clickInForm("nextBtn2")
        tryVerify(() => Utils.deepFind(stackPage(), "nextBtn3") !== null)
        const boxes = Utils.deepFindAll(stackPage(), "issueCheckBox")
        compare(boxes.length, 10)
        boxes[5].toggle()
        compare(page.__issueSelectedIssues, "Something rattling/loose inside the device<br><br>")
    }

    function send() {
        clickInForm("nextBtn3")
    }

    function init() {
        HvLanguage.updateLanguage("EN")
        ViewportStore.platformOs = Qt.platform.os
        MainController.connectivityAnswer = 1
        MainController.countries = ["Spain", "Sweden", "Åland Islands", "Austria"]
        MainController.complaints = []
        MainController.clearCalls()
    }

    function cleanup() {
        if (page)
            page.destroy()
        page = null
        wait(0)
        MainController.bluetoothStatus = 0
        MainController.deviceShadow = "{}"
    }

    // ---- rules ------------------------------------------------------------------------------

    function test_rules_email() {
        for (const good of ["a@b.c", "a.b@c.d.", "a@.b.c"])
            verify(Rules.isFieldValid(good, 2), good)
        for (const bad of ["a@b", "a@b.", "a@.c", "@b.c", "a@@b.c", "a @b.c", " a@b.c", ""])
            verify(!Rules.isFieldValid(bad, 2), bad)
        verify(Rules.isFieldValid("", 0))
        verify(!Rules.isFieldValid("", 1))
        verify(Rules.isFieldValid(" ", 1))
    }

    function test_rules_firmware() {
        for (const good of ["8", "8.0.0", "8.1.3", "12.0", "8.x", "v8.1.0"])
            verify(Rules.isSupportFirmware(good), good)
        for (const bad of ["7.9.9", "7.12.3", "", "x.9", "abc"])
            verify(!Rules.isSupportFirmware(bad), bad)
    }

    function test_rules_countriesAndProduct() {
        const names = ["Spain", "Åland Islands", "Austria", "Sweden", "Aruba"]
        compare(Rules.filterCountries(names, ""), names)
        compare(Rules.filterCountries(names, "AU"), ["Austria"])
        compare(Rules.filterCountries(names, "au"), ["Austria"])
        compare(Rules.filterCountries(names, "a"), ["Spain", "Åland Islands", "Austria", "Aruba"])
        compare(Rules.filterCountries(names, "al"), [])
        compare(Rules.filterCountries(names, "ål"), ["Åland Islands"])
        compare(Rules.filterCountries(names, "zz"), [])

        const cases = [["", "K12", 0], ["", "N12", 1], ["", "k12", -1], ["", "", -1], ["", "X1", -1],
                       ["Zenvara One", "K12", 1], ["Zenvara One Pro Keratometry", "N1", 0]]
        for (const c of cases)
            compare(Rules.productIndex(c[0], c[1]), c[2], c.join("|"))
    }

    function test_rules_requestTexts() {
        const issues = [{ label: "one", selected: true }, { label: "two", selected: false },
                        { label: "three", selected: true }]
        compare(Rules.selectedIssuesText(issues), "one<br><br>three<br><br>")
        compare(Rules.selectedIssuesText([{ label: "x", selected: false }]), "")
        compare(Rules.complainFormText({
            name: "Ann", email: "a@b.c", companyName: "Co", phoneNumber: "1", address: "St 1", city: "Town",
            postalCode: "08001", stateRegion: "Region", country: "Spain", productModel: "Zenvara One",
            deviceSerial: "N1", productSeller: "Seller", issueDescription: "Say \"hi\"", selectedIssues: "one<br><br>"
        }), '{"Name":"Ann","Email":"a@b.c","Company name":"Co","Phone number":"1","Address":"St 1",'
            + '"City":"Town","Postal Code":"08001","State region":"Region","Country":"Spain",'
            + '"Product Model":"Zenvara One","Device serial":"N1","Product seller":"Seller",'
            + '"Issue description":"Say \\"hi\\"","Selected Issues":"one<br><br>"}')
        compare(Rules.attachmentsText([]), "[]")
        compare(Rules.attachmentsText(["file:///tmp/a%20b.png"]), '[{"path":"file:///tmp/a%20b.png"}]')
        compare(Rules.displayPath("file:///tmp/a%20b%23.png"), "/tmp/a b#.png")
        compare(Rules.displayPath("file:///C:/Data/photo.png"), "C:/Data/photo.png")
        compare(Rules.displayPath("file://server/share/x.png"), "//server/share/x.png")
        compare(Rules.displayPath("/plain/path.png"), "/plain/path.png")
        compare(Rules.deviceLogUrl("file:///home/u/.local/share/app"),
                "file:///home/u/.local/share/app/deviceLogs/deviceLogs.enc")
    }

    // ---- action list and dispatch -------------------------------------------------------------

    function test_actionListAndToggle() {
        createPage(0, "{}")
        compare(find("buttonText", find("serviceRequestLoader").item).text, "Service request")
        verify(!find("exportLogsButton").visible)
        verify(!find("importConfigurationButton").visible)
        compare(find("grayArrowIcon").rotation, 90)
        compare(find("versionFooterText").text, "Version " + Qt.application.version)
        mouseClick(find("advancedText"))
        verify(find("exportLogsButton").visible)
        compare(find("buttonText", find("exportLogsButton").item).text, "Export")
        compare(find("buttonText", find("importConfigurationButton").item).text, "Import")
        compare(find("grayArrowIcon").rotation, 270)
        // Right of the arrow the line does not react.
        const toggle = find("advancedToggle")
        mouseClick(toggle, toggle.width - 5, toggle.height / 2)
        verify(page.__advancedSettingsVisible)
        mouseClick(find("grayArrowIcon"))
        verify(!page.__advancedSettingsVisible)
        // The country list and the ten issue types are there from the start.
        compare(page.__countriesListModel.count, 4)
        compare(page.__issuesTypeListModel.count, 10)
        compare(page.__issuesTypeListModel.get(9).label, "Other")
    }

    function test_dispatch_data() {
        return [
            { tag: "request, no device", status: 0, shadow: "{}", row: "serviceRequestLoader", msg: "deviceNotConnectedMsg" },
            { tag: "export, no device", status: 1, shadow: "{}", row: "exportLogsButton", msg: "deviceNotConnectedMsg2" },
            { tag: "import, no device", status: 3, shadow: "{}", row: "importConfigurationButton", msg: "deviceNotConnectedMsg2" },
            { tag: "request, old firmware", status: 4, shadow: oldShadow, row: "serviceRequestLoader", form: true },
            { tag: "request, firmware 8.1", status: 4, shadow: modernShadow, row: "serviceRequestLoader", form: true },
            { tag: "export, old firmware", status: 4, shadow: oldShadow, row: "exportLogsButton", msg: "notValidSoftwareVersion" },
            { tag: "import, old firmware", status: 4, shadow: oldShadow, row: "importConfigurationButton", msg: "notValidSoftwareVersion" },
            { tag: "export, firmware 8.1", status: 4, shadow: modernShadow, row: "exportLogsButton", dialog: true, exportMode: true },
            { tag: "import, firmware 8.1", status: 4, shadow: modernShadow, row: "importConfigurationButton", dialog: true, exportMode: false }
        ]
    }

    function test_dispatch(data) {
        createPage(data.status, data.shadow)
        page.__advancedSettingsVisible = true
        MainController.clearCalls()
        clickRow(data.row)
        // Only the service request asks for the network; a dialog is the controller's.
        tryCompare(MainController, "calls", data.row === "serviceRequestLoader"
                   ? ["checkConnectivity()", "getBluetoothStatus()"]
                   : data.dialog ? ["getBluetoothStatus()", data.exportMode ? "chooseFile(save)" : "chooseFile(open)"]
                                 : ["getBluetoothStatus()"])
        compare(page.__buttonIndexClicked, -1)
        compare(page.__deviceConnected, data.status === 4)
        compare(openMessages(), data.msg ? [data.msg] : [])
        compare(page.__technicalSupportFormPopUpVisible, data.form === true)
        const dialog = find("encFileDialog")
        compare(dialog.opened, data.dialog === true)
        if (data.dialog) {
            compare(page.__exportMode, data.exportMode)
            // Saving is titled for the logs it saves and proposes a name in the Documents folder;
            // the dialog that opens a configuration is titled for opening.
            const request = MainController.lastFileChoice
            compare(request.title, data.exportMode ? "Export logs" : "Import configuration")
            compare(request.mode, data.exportMode ? "save" : "open")
            compare(request.name, data.exportMode ? "fileExport.enc" : "")
            compare(request.folder, "")
            compare(request.suffix, "enc")
            compare(request.filters, ["Encrypted archives (*.enc)"])
            MainController.answerFileChoice("")
            verify(!dialog.opened)
            verify(!page.__loadingPageEnabled)
        }
        if (data.msg === "deviceNotConnectedMsg") {
            // Its OK still opens the form; the request then goes without device logs.
            find("deviceNotConnectedMsg").okButtonClicked()
            verify(page.__technicalSupportFormPopUpVisible)
        }
        closeMessages()
    }

    // Offline, the service request says so; the export and the import go on to their dialog.
    function test_rowWithoutInternet_data() {
        return [
            { tag: "service request", row: "serviceRequestLoader", msg: true },
            { tag: "export logs", row: "exportLogsButton", exportMode: true },
            { tag: "import configuration", row: "importConfigurationButton", exportMode: false }
        ]
    }

    function test_rowWithoutInternet(data) {
        createPage(4, modernShadow)
        page.__advancedSettingsVisible = true
        MainController.connectivityAnswer = 0
        MainController.clearCalls()
        clickRow(data.row)
        const dialog = find("encFileDialog")
        if (data.msg) {
            tryCompare(find("noInternetMsg"), "opened", true)
            compare(MainController.calls, ["checkConnectivity()"])
            verify(!dialog.opened)
        } else {
            compare(MainController.calls, ["getBluetoothStatus()", data.exportMode ? "chooseFile(save)" : "chooseFile(open)"])
            compare(openMessages(), [])
            verify(dialog.opened)
            compare(page.__exportMode, data.exportMode)
            dialog.reject()
        }
        compare(page.__buttonIndexClicked, -1)
        verify(!page.__technicalSupportFormPopUpVisible)
        closeMessages()
    }

    // ---- the three roads of a request ---------------------------------------------------------

    function test_sendWithoutDevice() {
        createPage(0, "{}")
        page.__deviceSerialTextField = "N0001"
        reachPage3()
        MainController.clearCalls()
        send()
        tryVerify(() => MainController.complaints.length === 1)
        verify(!page.__loadingPageEnabled)
        verify(!page.__sendBtnClicked)
        verify(!page.__technicalSupportFormPopUpVisible)
        compare(calls("requestLogsExport").length, 0)
        const ticket = MainController.complaints[0]
        compare(ticket.files, "[]")
        const form = JSON.parse(ticket.form)
        compare(Object.keys(form), ["Name", "Email", "Company name", "Phone number", "Address", "City", "Postal Code",
                                    "State region", "Country", "Product Model", "Device serial", "Product seller",
                                    "Issue description", "Selected Issues"])
        compare(form["Product Model"], "Zenvara One")
        compare(form["Device serial"], "N0001")
        compare(form["Country"], "Spain")
        // The form starts again on its first page.
        verify(Utils.deepFind(stackPage(), "nextBtn1") !== null)
        compare(find("supportStack").depth, 1)
        MainController.sendComplainFormToWrikeFinishedToQML()
        verify(find("complaintFinishedMsg").opened)
        compare(find("complaintFinishedMsg").primaryInfo, "")
        closeMessages()
    }

    function test_sendWithOldFirmware() {
        createPage(4, oldShadow)
        compare(page.__deviceSerialTextField, "N0007")
        reachPage3()
        compare(page.__productModelSelected, "Zenvara One")
        send()
        tryVerify(() => MainController.complaints.length === 1)
        verify(page.__loadingPageEnabled)
        compare(page.__technicalSupportProgressPercent, 0)
        // The ticket is with the tracker: the wait is for it.
        compare(find("loadingPdfText").text, "Sending the service request ...")
        compare(calls("requestLogsExport").length, 0)
        compare(MainController.complaints[0].files, "[]")
        MainController.sendComplainFormToWrikeFinishedToQML()
        verify(!page.__loadingPageEnabled)
        verify(!page.__sendBtnClicked)
        verify(find("complaintFinishedMsg").opened)
        closeMessages()
    }

    function test_sendWithLogs_data() {
        return [{ tag: "logs written", ok: true }, { tag: "logs failed", ok: false }]
    }

    function test_sendWithLogs(data) {
        createPage(4, modernShadow)
        reachPage3()
        compare(page.__productModelSelected, "Zenvara One Pro Keratometry")
        // The serial of a connected device is read-only.
        const serial = find("deviceSerialNumberFieldLoader", stackPage())
        verify(serial.readOnlyField)
        verify(find("textField", serial.item).readOnly)
        // A picked file joins the attachments as its URL and shows its local form.
        find("issueFilePickerLoader", stackPage()).item.addAttachment("file:///tmp/my%20photo.png")
        compare(page.__fileUrlsListModel.get(0).path, "file:///tmp/my%20photo.png")
        tryVerify(() => Utils.deepFindAll(stackPage(), "fileUrlText").length === 1)
        compare(Utils.deepFindAll(stackPage(), "fileUrlText")[0].text, "/tmp/my photo.png")
        verify(!find("noFilesText", stackPage()).visible)
        MainController.clearCalls()
        send()
        tryCompare(MainController, "calls", ["checkConnectivity()", "getBluetoothStatus()", "requestLogsExport()"])
        verify(page.__loadingPageEnabled)
        verify(page.__sendBtnClicked)
        compare(MainController.complaints.length, 0)

        // Another screen's status report reruns nothing.
        MainController.getBluetoothStatus()
        MainController.bluetoothStatusRetrieved(4)
        compare(calls("requestLogsExport").length, 1)
        compare(MainController.complaints.length, 0)
        // Send is ignored while the request is pending.
        verify(!page.sendRequest())

        MainController.technicalSupportProgressChanged(42)
        compare(find("loadingPdfText").text, "Obtaining device information ... (42%)")
        MainController.exportFileFinished(data.ok)
        compare(MainController.complaints.length, 1)
        compare(find("loadingPdfText").text, "Sending the service request ...")
        const files = JSON.parse(MainController.complaints[0].files)
        const expected = [{ "path": "file:///tmp/my%20photo.png" }]
        if (data.ok) {
            const logUrl = files[1].path
            verify(logUrl.startsWith("file:///"), logUrl)
            verify(logUrl.endsWith("/deviceLogs/deviceLogs.enc"), logUrl)
            expected.push({ "path": logUrl })
        }
        compare(files, expected)
        // The device-log entry leaves the attachments once the request is filed.
        compare(page.__fileUrlsListModel.count, 1)
        verify(!page.__sendBtnClicked)
        verify(page.__loadingPageEnabled)
        compare(openMessages(), [])
        MainController.sendComplainFormToWrikeFinishedToQML()
        verify(!page.__loadingPageEnabled)
        compare(openMessages(), ["complaintFinishedMsg"])
        closeMessages()
    }

    function test_requestFailures_data() {
        return [
            { tag: "server error", signal: "supportServerError", msg: "serverErrorMsg" },
            { tag: "network error", signal: "supportNetworkError", msg: "noInternetMsg" },
            // No answer in time: the request may have arrived, not "network error, try again".
            { tag: "no answer in time", signal: "supportTicketMayHaveArrived", msg: "mayHaveArrivedMsg",
              primary: "No answer in time",
              secondary: "The service did not answer in time, but your request may have arrived. Send it again: it is filed only if it did not arrive." },
            // The task stands without its attachment: said, and not to be sent again.
            { tag: "attachment refused", signal: "supportTicketFiledWithoutAttachments",
              msg: "filedWithoutAttachmentsMsg" }
        ]
    }

    function test_requestFailures(data) {
        createPage(4, oldShadow)
        reachPage3()
        send()
        tryVerify(() => MainController.complaints.length === 1)
        verify(page.__loadingPageEnabled)
        MainController[data.signal]()
        verify(!page.__loadingPageEnabled)
        verify(!page.__sendBtnClicked)
        compare(openMessages(), [data.msg])
        if (data.primary !== undefined) {
            compare(find(data.msg).primaryInfo, data.primary)
            compare(find(data.msg).secondaryInfo, data.secondary)
        }
        closeMessages()
        // The firmware job's errors are not this page's.
        MainController.firmwareServerError()
        compare(openMessages(), [])
        // The page takes a new request afterwards.
        page.__technicalSupportFormPopUpVisible = true
        verify(page.sendRequest())
    }

    function test_cancelEndsTheRequest() {
        createPage(4, modernShadow)
        reachPage3()
        send()
        tryVerify(() => calls("requestLogsExport").length === 1)
        MainController.clearCalls()
        mouseClick(find("cancelBtn"))
        compare(MainController.calls, ["cancelLogsExportRequest()"])
        verify(!page.__loadingPageEnabled)
        verify(!page.__sendBtnClicked)
        compare(page.__technicalSupportProgressPercent, -1)
        MainController.exportFileFinished(false) // nothing follows the user's cancel, and nothing is filed
        compare(MainController.complaints.length, 0)
        compare(openMessages(), [])

        // A ticket with the controller is withdrawn; one the tracker filed already is said to stand.
        MainController.deviceShadow = oldShadow
        page.loadShadow()
        for (const filed of [false, true]) {
            page.__technicalSupportFormPopUpVisible = true
            MainController.ticketFiled = filed
            verify(page.sendRequest())
            tryVerify(() => MainController.complaints.length === (filed ? 2 : 1))
            MainController.clearCalls()
            mouseClick(find("cancelBtn"))
            compare(MainController.calls, ["cancelLogsExportRequest()", "cancelComplainForm()"])
            verify(!page.__loadingPageEnabled)
            verify(!page.requestPending)
            compare(openMessages(), filed ? ["requestAlreadyFiledMsg"] : [])
            closeMessages()
            // A late answer of the withdrawn request says nothing.
            MainController.sendComplainFormToWrikeFinishedToQML()
            MainController.supportServerError()
            compare(openMessages(), [])
        }
        MainController.ticketFiled = false

        // Cancelled while the tracker answered the task, which it created all the same: said as
        // filed, once the answer is in.
        page.__technicalSupportFormPopUpVisible = true
        verify(page.sendRequest())
        tryVerify(() => MainController.complaints.length === 3)
        mouseClick(find("cancelBtn"))
        compare(openMessages(), [])
        MainController.supportTicketFiledAfterCancel()
        compare(openMessages(), ["requestAlreadyFiledMsg"])
        verify(!page.requestPending)
        closeMessages()
    }

    // ---- transfers from the ".enc" dialog -------------------------------------------------------

    function test_transferOutcomes_data() {
        return [
            { tag: "export written", exportMode: true, ok: true, msg: "logsExportedMsg" },
            { tag: "export failed", exportMode: true, ok: false, msg: "logsExportFailedMsg" },
            { tag: "import done", exportMode: false, ok: true, msg: "configImportedMsg" },
            { tag: "import refused", exportMode: false, ok: false, msg: "configImportFailedMsg" },
            { tag: "import of no configuration", exportMode: false, ok: false, notConfiguration: true,
              msg: "notConfigurationMsg" }
        ]
    }

    function test_transferOutcomes(data) {
        createPage(4, modernShadow)
        page.__exportMode = data.exportMode
        find("encFileDialog").open()
        MainController.clearCalls()
        MainController.answerFileChoice("file:///tmp/dir%20x/logs.enc")
        compare(MainController.calls, [(data.exportMode ? "requestLogsExport" : "requestConfigurationImport")
                                       + "(file:///tmp/dir%20x/logs.enc)"])
        verify(page.__loadingPageEnabled)
        compare(page.__technicalSupportProgressPercent, 0)
        if (data.notConfiguration)
            MainController.importFileNotConfiguration()
        if (data.exportMode)
            MainController.exportFileFinished(data.ok)
        else
            MainController.importFileFinished(data.ok)
        verify(!page.__loadingPageEnabled)
        compare(page.__technicalSupportProgressPercent, -1)
        compare(openMessages(), [data.msg])
        const texts = HvLanguage.translatedText.Messages
        if (data.msg === "logsExportedMsg")
            compare(find(data.msg).secondaryInfo, texts.ExportedToMsg.replace("%1", "/tmp/dir x/logs.enc"))
        if (data.notConfiguration)
            compare(find(data.msg).secondaryInfo, texts.NotConfigurationFileMsg)
        closeMessages()
        // An empty choice starts nothing.
        MainController.clearCalls()
        page.encFileChosen("")
        compare(MainController.calls, [])
        verify(!page.__loadingPageEnabled)
    }

    function test_messagesBlockedWhileHidden() {
        createPage(0, "{}")
        reachPage3()
        send()
        tryVerify(() => MainController.complaints.length === 1)
        find("invalidInputMsg").open()
        tryCompare(find("invalidInputMsg"), "opened", true)
        page.visible = false
        tryCompare(find("invalidInputMsg"), "visible", false)
        verify(page.__blockMessages)
        MainController.sendComplainFormToWrikeFinishedToQML()
        verify(!page.__loadingPageEnabled)
        page.__exportMode = true
        page.encFileChosen("file:///tmp/x.enc")
        MainController.exportFileFinished(false)
        MainController.supportServerError()
        wait(50)
        compare(openMessages(), [])
        page.visible = true
        verify(!page.__blockMessages)
        wait(50)
        compare(openMessages(), [])
    }

    function test_shadowSerialRule() {
        createPage(0, "{}")
        page.__deviceSerialTextField = "TYPED"
        MainController.deviceShadowUpdated()
        compare(page.__deviceSerialTextField, "TYPED")
        MainController.deviceShadow = modernShadow
        MainController.deviceShadowUpdated()
        compare(page.__deviceSerialTextField, "K1234")
        compare(page.__softwareVersion, "8.1.0")
    }

    // ---- the form pages' checks ---------------------------------------------------------------

    function test_formChecks() {
        createPage(0, "{}")
        page.__technicalSupportFormPopUpVisible = true
        waitForRendering(page)
        // Page 1: name and e-mail. The message names what stops the page.
        clickInForm("nextBtn1")
        verify(find("invalidInputMsg").opened)
        compare(find("invalidInputMsg").secondaryInfo, "Name: not filled in\nEmail: not filled in")
        closeMessages()
        const name = find("nameFieldLoader1", stackPage())
        const email = find("emailFieldLoader1", stackPage())
        mouseClick(find("textField", name.item))
        keyClick(Qt.Key_Space)
        compare(page.__nameTextField, " ")
        verify(name.validInput)
        page.__emailTextField = "a@b"
        verify(!email.validInput)
        clickInForm("nextBtn1")
        verify(find("invalidInputMsg").opened)
        compare(find("invalidInputMsg").secondaryInfo, "Email: not an e-mail address (name@example.com)")
        closeMessages()
        page.__emailTextField = "a@b.c"
        verify(email.validInput)
        clickInForm("nextBtn1")
        tryVerify(() => Utils.deepFind(stackPage(), "nextBtn2") !== null)

        // Page 2: phone, address and a country.
        clickInForm("nextBtn2")
        verify(find("invalidInputMsg").opened)
        compare(find("invalidInputMsg").secondaryInfo,
                "Phone number: not filled in\nAddress: not filled in\nCountry: not chosen")
        closeMessages()
        page.__phoneNumberTextField = " "
        page.__addressTextField = "Street"
        clickInForm("nextBtn2")
        verify(find("invalidInputMsg").opened)
        compare(find("invalidInputMsg").secondaryInfo, "Country: not chosen")
        closeMessages()
        const combo = find("countryComboBox", stackPage())
        compare(combo.count, 4)
        combo.onSearchChanged("n")
        compare(combo.count, 3) // Spain, Sweden, Åland Islands
        combo.pick(1)
        compare(page.__countryFieldTextField, "Sweden")
        combo.onSearchChanged("zz")
        compare(combo.count, 0)
        compare(combo.currentIndex, -1)
        compare(page.__countryFieldTextField, "Sweden")
        combo.onSearchChanged("")
        compare(combo.count, 4)
        compare(combo.currentIndex, -1)
        compare(combo.selectedCountryName, "Sweden")
        clickInForm("nextBtn2")
        tryVerify(() => Utils.deepFind(stackPage(), "nextBtn3") !== null)

        // Page 3: issues, description, seller, serial and model, in that order.
        page.__deviceSerialTextField = ""
        page.__productModelSelected = ""
        const product = find("productModelComboBox", stackPage())
        compare(product.currentIndex, -1)
        send()
        verify(find("invalidInputMsg").opened)
        compare(find("invalidInputMsg").secondaryInfo,
                "Product model: not chosen\nDevice serial number: not filled in\nProduct seller: not filled in\n"
                + "Issue type: not chosen\nIssue description: not filled in")
        closeMessages()
        Utils.deepFindAll(stackPage(), "issueCheckBox")[2].toggle()
        Utils.deepFindAll(stackPage(), "issueCheckBox")[0].toggle()
        compare(page.__issueSelectedIssues,
                "Device not charging even after basic troubleshooting<br><br>"
                + "Results are not accurate despite having patient look at distant fixed target<br><br>")
        page.__issueDescriptionTextField = "   "
        page.__productSellerTextField = "Seller"
        page.__deviceSerialTextField = "k1"
        compare(product.currentIndex, -1)
        send()
        verify(find("invalidInputMsg").opened)
        // A model not chosen is no format error.
        compare(find("invalidInputMsg").secondaryInfo, "Product model: not chosen")
        closeMessages()
        page.__deviceSerialTextField = "N1"
        compare(page.__productModelSelected, "Zenvara One")
        page.__deviceSerialTextField = "K1"
        compare(page.__productModelSelected, "Zenvara One") // the stored choice holds
        MainController.connectivityAnswer = 0
        send()
        tryCompare(find("noInternetMsg"), "opened", true)
        verify(!page.__sendBtnClicked)
        compare(MainController.complaints.length, 0)
        closeMessages()
        // Back keeps the answers of page 2.
        clickInForm("backBtn3")
        tryVerify(() => Utils.deepFind(stackPage(), "nextBtn2") !== null)
        compare(find("countryComboBox", stackPage()).selectedCountryName, "Sweden")
    }

    // One click opens the country list with the keyboard in its search field.
    function test_countrySearchTakesTheKeys() {
        createPage(0, "{}")
        page.__nameTextField = "Ann"
        page.__emailTextField = "ann@example.org"
        page.__technicalSupportFormPopUpVisible = true
        waitForRendering(page)
        clickInForm("nextBtn1")
        tryVerify(() => Utils.deepFind(stackPage(), "countryComboBox") !== null)
        tryCompare(find("supportStack"), "busy", false)
        const combo = find("countryComboBox", stackPage())
        // Scrolled down to the country, as the user does.
        const flick = find("flickablePage2", stackPage())
        flick.contentY = Math.max(0, flick.contentHeight - flick.height)
        waitForRendering(page)
        mouseClick(combo)
        tryCompare(combo.popup, "opened", true)
        const search = Utils.deepFindAll(combo.popup.contentItem, "countrySearch")[0]
        verify(search.activeFocus, "the search field has the keyboard")
        keyClick("s")
        keyClick("w")
        compare(search.text, "sw")
        compare(combo.count, 1)
    }

    // A click on an issue's text ticks its box, as a click on the box does; a second one clears it.
    function test_issueLabelTicksItsBox() {
        createPage(0, "{}")
        page.__nameTextField = "Ann"
        page.__emailTextField = "ann@example.org"
        page.__phoneNumberTextField = "+34 600"
        page.__addressTextField = "Calle 1"
        page.__countryFieldTextField = "Spain"
        page.__technicalSupportFormPopUpVisible = true
        clickInForm("nextBtn1")
        tryVerify(() => Utils.deepFind(stackPage(), "nextBtn2") !== null)
        clickInForm("nextBtn2")
        tryVerify(() => Utils.deepFind(stackPage(), "nextBtn3") !== null)
        tryCompare(find("supportStack"), "busy", false)
        const labels = Utils.deepFindAll(stackPage(), "issueLabel")
        const boxes = Utils.deepFindAll(stackPage(), "issueCheckBox")
        compare(labels.length, 10)
        const flick = find("flickablePage3", stackPage())
        const bringIntoView = item => {
            flick.contentY = 0
            const y = item.mapToItem(flick.contentItem, 0, 0).y
            flick.contentY = Math.max(0, Math.min(y - flick.height / 2, flick.contentHeight - flick.height))
            waitForRendering(page)
        }
        bringIntoView(labels[5])
        mouseClick(labels[5])
        verify(boxes[5].checked)
        compare(page.__issueSelectedIssues, "Something rattling/loose inside the device<br><br>")
        mouseClick(boxes[2])
        verify(boxes[2].checked)
        bringIntoView(labels[5])
        mouseClick(labels[5])
        verify(!boxes[5].checked)
        compare(page.__issueSelectedIssues, "Results are not accurate despite having patient look at distant fixed target<br><br>")
    }

    function test_formPanelSize_data() {
        return [{ tag: "medium", type: 1, h: 1000, expected: 600 }, { tag: "large", type: 2, h: 1000, expected: 900 }]
    }

    function test_formPanelSize(data) {
        createPage(0, "{}")
        const old = ViewportStore.screenType
        ViewportStore.screenType = data.type
        page.height = data.h + 20 // the content area starts 20 below the top
        page.__technicalSupportFormPopUpVisible = true
        const form = find("technicalSupportForm")
        compare(form.height, data.expected)
        compare(form.width, 0.9 * (page.width - 40))
        ViewportStore.screenType = old
    }
}
