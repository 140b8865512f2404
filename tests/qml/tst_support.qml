import QtQuick
import QtTest
import ZenvaraOne.Test 1.0
import ZenvaraOne.Cpp.Extensions 1.0
import "qrc:/global/."
import "qrc:/store/."
import "qrc:/components/Messages"
import "qrc:/components/SupportSection/Connectivity.js" as Connectivity
import "ShellTestUtils.js" as Utils

// The Support section against the fake controller: the rows' actions, the update check's
// flags and messages, the connectivity check and the page it pushes, and the footer.
TestCase {
    id: testCase
    name: "Support"
    when: windowShown
    width: 800
    height: 600

    property var section: null

    ListModel { id: languageOptions }

    function find(name, root) {
        const found = Utils.deepFind(root === undefined ? section : root, name)
        verify(found !== null, "no " + name)
        return found
    }

    function clickRow(rowName) {
        const row = find(rowName)
        const button = find("itemBtn", row.item)
        mouseClick(button)
    }

    function init() {
        HvLanguage.updateLanguage("EN")
        ViewportStore.platformOs = Qt.platform.os
        MainController.connectivityAnswer = 1
        MainController.clearCalls()
        ShellTestSupport.clearOpenedUrls()
        const component = Qt.createComponent("qrc:/navigation_sections/SupportSection.qml")
        compare(component.status, Component.Ready, component.errorString())
        section = component.createObject(testCase.parent, {
            "width": 800, "height": 600, "language": "EN", "languageOptions": languageOptions, "dataUsagePolicy": 0 })
        verify(section !== null)
        waitForRendering(section)
    }

    function cleanup() {
        if (section)
            section.destroy()
        section = null
        wait(0)
        ViewportStore.platformOs = Qt.platform.os
    }

    function test_rowsFooterAndTheSilentCheck() {
        // The main page's creation asks once, silently.
        compare(MainController.calls.filter(c => c === "updateApp()").length, 1)
        verify(!section.showUpToDateMsg && !section.showErrorMsg)
        compare(Qt.application.version, "4.1.0")
        compare(find("versionFooterText").text, "Version 4.1.0")
        const texts = ["manualRow", "contactRow", "updateRow", "technicalSupportRow"].map(
                          n => find("buttonText", find(n).item).text)
        compare(texts, ["Manual", "Contact", "Search", "Service request"])
        // Each row is 60 high and its visible button 140 x 40 at the right edge.
        const row = find("manualRow")
        compare(row.height, 60)
        const button = find("itemBtn", row.item)
        compare(button.width, 140)
        compare(button.height, 40)
        compare(button.mapToItem(row, 0, 0).x + button.width, row.width)
        verify(!find("backBtnContainer").visible)
    }

    function test_linkRows_data() {
        return [
            { tag: "manual", row: "manualRow", url: "https://manual.test/" },
            { tag: "contact", row: "contactRow", url: "https://contact.test/" },
        ]
    }

    function test_linkRows(data) {
        const b = find("itemBtn", find(data.row).item)
        clickRow(data.row)
        compare(ShellTestSupport.openedUrls, [data.url])
    }

    function test_anEmptyAddressLeavesTheButtonInert() {
        ShellTestSupport.setSiteAddress("manualLinkUrl", "")
        ignoreWarning(new RegExp("no address set for manualLinkUrl"))
        clickRow("manualRow")
        compare(ShellTestSupport.openedUrls, [])
        ShellTestSupport.setSiteAddress("manualLinkUrl", "https://manual.test/")
    }

    function test_updateButtonByPlatform_data() {
        return [
            { tag: "android", os: "android", url: "https://store.test/" },
            { tag: "linux", os: "linux", url: "https://manuals.test/" },
            { tag: "windows", os: "windows", url: "https://manuals.test/" },
        ]
    }

    function test_updateButtonByPlatform(data) {
        ViewportStore.platformOs = data.os
        const updateMsg = find("updateMsg")
        // The silent check's offer opens the message without any click.
        MainController.appAvailable("9.0.0", "Faster sync\nNew maps")
        tryCompare(updateMsg, "opened", true)
        compare(updateMsg.msgType, UpdateMessage.Type.Update)
        compare(updateMsg.version, "9.0.0")
        compare(find("okButton", updateMsg).text, "Update")
        mouseClick(find("okButton", updateMsg))
        compare(ShellTestSupport.openedUrls, [data.url])
        tryCompare(updateMsg, "visible", false)
    }

    // The flags decide which answers show; every row is one road.
    function test_updateCheckFlags_data() {
        return [
            { tag: "silent: up to date shows nothing", search: false, answers: ["upToDate"], shown: -1, upToDate: false, error: false },
            { tag: "silent: network error shows nothing", search: false, answers: ["network"], shown: -1, upToDate: false, error: false },
            { tag: "silent: an offer shows", search: false, answers: ["9.0.0"], shown: UpdateMessage.Type.Update, upToDate: false, error: false },
            { tag: "search, up to date", search: true, answers: ["upToDate"], shown: UpdateMessage.Type.UpToDate, upToDate: false, error: true },
            { tag: "search, network error", search: true, answers: ["network"], shown: UpdateMessage.Type.NetworkError, upToDate: true, error: false },
            { tag: "search, server error", search: true, answers: ["server"], shown: UpdateMessage.Type.ServerError, upToDate: true, error: false },
            { tag: "search, an offer keeps both", search: true, answers: ["9.0.0"], shown: UpdateMessage.Type.Update, upToDate: true, error: true },
            { tag: "search, second error shows nothing", search: true, answers: ["network", "server"], shown: UpdateMessage.Type.NetworkError, upToDate: true, error: false },
        ]
    }

    function test_updateCheckFlags(data) {
        const checkMsg = find("checkMsg")
        const updateMsg = find("updateMsg")
        if (data.search) {
            clickRow("updateRow")
            verify(section.showUpToDateMsg && section.showErrorMsg)
            tryCompare(checkMsg, "opened", true)
            compare(MainController.calls.filter(c => c === "updateApp()").length, 2)
        }
        for (const answer of data.answers) {
            if (answer === "network")
                MainController.appNetworkError()
            else if (answer === "server")
                MainController.appServerError()
            else
                MainController.appAvailable(answer, answer === "upToDate" ? "" : "Faster sync")
        }
        if (data.shown < 0) {
            wait(50)
            verify(!updateMsg.visible)
        } else {
            tryCompare(updateMsg, "opened", true)
            compare(updateMsg.msgType, data.shown)
            tryCompare(checkMsg, "visible", false)
        }
        compare(section.showUpToDateMsg, data.upToDate)
        compare(section.showErrorMsg, data.error)
    }

    function test_cancelDiscardsTheCheckAndKeepsTheFlags() {
        clickRow("updateRow")
        const checkMsg = find("checkMsg")
        tryCompare(checkMsg, "opened", true)
        mouseClick(find("cancelButton", checkMsg))
        tryCompare(checkMsg, "visible", false)
        verify(MainController.calls.indexOf("cancelAppUpdate()") >= 0)
        verify(section.showUpToDateMsg && section.showErrorMsg)
        // A late answer is still shown as for a search.
        MainController.appAvailable("upToDate", "")
        tryCompare(find("updateMsg"), "opened", true)
        compare(find("updateMsg").msgType, UpdateMessage.Type.UpToDate)
    }

    // The page opens without the network: its log export and configuration import need only
    // the device, and its service request checks the network itself.
    function test_technicalSupportPageOpensWithoutACheck_data() {
        return [
            { tag: "online", answer: 1 },
            { tag: "offline", answer: 0 },
            { tag: "unusable address (id 0)", answer: -1 },
        ]
    }

    function test_technicalSupportPageOpensWithoutACheck(data) {
        MainController.connectivityAnswer = data.answer
        const stack = find("supportStackView")
        clickRow("technicalSupportRow")
        compare(stack.depth, 2)
        compare(MainController.calls.filter(c => c === "checkConnectivity()").length, 0)
        compare(Utils.typeName(stack.currentItem), "TechnicalSupportPage")
        verify(find("backBtnContainer").visible)
        // An update answer while the technical support page is in front is still handled.
        MainController.appAvailable("9.0.0", "")
        tryCompare(find("updateMsg"), "opened", true)
        mouseClick(find("cancelButton", find("updateMsg")))
        tryCompare(find("updateMsg"), "visible", false)
        mouseClick(find("backBtnArea"))
        tryCompare(stack, "depth", 1)
        verify(!find("backBtnContainer").visible)
    }

    // While a service request is under way (here its device logs, then its ticket), Back is
    // shown disabled and the page stays with every answer; once the ticket is filed Back works.
    function test_pendingRequestKeepsThePage() {
        MainController.bluetoothStatus = ENUMS.CONNECTED
        MainController.deviceShadow = JSON.stringify({ "serialNumber": "K1", "softwareVersion": "8.1.0" })
        MainController.complaints = []
        const stack = find("supportStackView")
        clickRow("technicalSupportRow")
        compare(stack.depth, 2)
        const page = stack.currentItem
        page.__nameTextField = "Ann"
        page.__issueDescriptionTextField = "It rattles"
        verify(page.sendRequest())
        verify(MainController.calls.indexOf("requestLogsExport()") >= 0)
        verify(section.requestPending)
        verify(find("loadingPageItem", page).visible)
        // The overlay's indicator turns while the request waits.
        const indicator = find("overlayIndicator", page)
        verify(indicator.running)
        const turnedFrom = indicator.rotation
        tryVerify(function() { return indicator.rotation !== turnedFrom }, 2000)
        const back = find("backBtnContainer")
        verify(back.visible)
        verify(back.opacity < 1)
        mouseClick(find("backBtnArea"))
        compare(stack.depth, 2)
        MainController.exportFileFinished(true)
        compare(MainController.complaints.length, 1)
        verify(section.requestPending)
        mouseClick(find("backBtnArea"))
        compare(stack.depth, 2)
        MainController.sendComplainFormToWrikeFinishedToQML()
        verify(!section.requestPending)
        verify(!indicator.running)
        compare(back.opacity, 1)
        compare(page.__nameTextField, "Ann")
        compare(page.__issueDescriptionTextField, "It rattles")
        tryCompare(find("complaintFinishedMsg", page), "opened", true)
        find("complaintFinishedMsg", page).close()
        mouseClick(find("backBtnArea"))
        tryCompare(stack, "depth", 1)
        MainController.bluetoothStatus = 0
        MainController.deviceShadow = "{}"
    }

    // The shared function, without a page: id 0 answers false before it returns, a real id
    // waits for its own answer and runs once.
    function test_connectivityFunction() {
        const answers = []
        const pending = {}
        MainController.connectivityAnswer = -1
        compare(Connectivity.isInternetAvailable(MainController, pending, v => answers.push(v)), 0)
        compare(answers, [false])
        MainController.connectivityAnswer = -2
        const id = Connectivity.isInternetAvailable(MainController, pending, v => answers.push(v))
        verify(id > 0)
        compare(answers, [false])
        verify(!Connectivity.deliver(pending, id + 1, true))
        verify(Connectivity.deliver(pending, id, true))
        verify(!Connectivity.deliver(pending, id, false))
        compare(answers, [false, true])
    }

    function test_languageChangeUpdatesTheTexts() {
        HvLanguage.updateLanguage("DE")
        verify(find("versionFooterText").text.endsWith(" " + Qt.application.version))
        verify(find("buttonText", find("manualRow").item).text !== "Manual")
        verify(find("sectionName").text !== "Support" || HvLanguage.translatedText.Support.Support === "Support")
        HvLanguage.updateLanguage("EN")
        compare(find("buttonText", find("manualRow").item).text, "Manual")
    }
}
