import QtQuick
import QtTest
import ZenvaraOne.Cpp.Extensions 1.0
import ZenvaraOne.Test 1.0
import "qrc:/global/."
import "qrc:/components/Messages"
import "../qml/ShellTestUtils.js" as Utils

// The Support section on the real controller, with the cloud service and the connectivity
// endpoint on a scripted server: the update check's answers as the user sees them, and the
// technical support page, which opens with or without the network.
TestCase {
    id: testCase
    name: "E2ESupport"
    when: windowShown
    width: 1000
    height: 800

    readonly property string authPath: "/release/auth"
    readonly property string versionPath: "/release/software-version/zenvara-one-companion-app"
    property var section: null

    ListModel { id: languageOptions }

    function find(name, root) {
        const found = Utils.deepFind(root === undefined ? section : root, name)
        verify(found !== null, "no " + name)
        return found
    }

    function clickRow(rowName) {
        mouseClick(find("itemBtn", find(rowName).item))
    }

    function initTestCase() {
        verify(E2E.startHttp() !== "")
        E2E.scriptHttp("POST", authPath, 200, "{\"statusCode\":200,\"IdToken\":\"tok-e2e\"}")
        // The silent check at creation: an offer opens the message by itself.
        E2E.scriptHttp("GET", versionPath, 200,
                       "{\"version\":\"9.1.0\",\"newFeaturesJson\":\"{\\\"EN\\\":\\\"Faster sync\\\\nNew maps\\\"}\"}")
        HvLanguage.updateLanguage("EN")
        const component = Qt.createComponent("qrc:/navigation_sections/SupportSection.qml")
        compare(component.status, Component.Ready, component.errorString())
        section = component.createObject(testCase.parent, {
            "width": 1000, "height": 800, "language": "EN", "languageOptions": languageOptions, "dataUsagePolicy": 0 })
        verify(section !== null)
    }

    function closeUpdateMessage(button) {
        const updateMsg = find("updateMsg")
        mouseClick(find(button, updateMsg))
        tryCompare(updateMsg, "visible", false)
    }

    function test_1_silentCheckOffersTheNewVersion() {
        const updateMsg = find("updateMsg")
        tryCompare(updateMsg, "opened", true, 10000)
        compare(updateMsg.msgType, UpdateMessage.Type.Update)
        compare(updateMsg.version, "9.1.0")
        compare(updateMsg.newFeatures, "Faster sync\nNew maps")
        closeUpdateMessage("cancelButton")
    }

    function test_2_searchAnswers_data() {
        return [
            { tag: "up to date", status: 200, body: "{\"version\":\"" + Qt.application.version + "\"}",
              type: UpdateMessage.Type.UpToDate, text: "Your software is up to date" },
            { tag: "server error", status: 200, body: "{\"errorMessage\":\"maintenance\"}",
              type: UpdateMessage.Type.ServerError, text: "SERVER ERROR" },
        ]
    }

    function test_2_searchAnswers(data) {
        E2E.scriptHttp("GET", versionPath, data.status, data.body)
        // The script's earlier replies are used up in order; the new one answers from now on.
        const before = E2E.httpRequestCount(versionPath)
        clickRow("updateRow")
        const updateMsg = find("updateMsg")
        tryCompare(updateMsg, "opened", true, 10000)
        verify(E2E.httpRequestCount(versionPath) > before)
        compare(updateMsg.msgType, data.type)
        compare(find("subheader", updateMsg).text, data.text)
        verify(!find("checkMsg").visible)
        closeUpdateMessage("okButton")
    }

    // Reachable or not, the network does not stand between the user and the page.
    function test_3_connectivity_data() {
        return [
            { tag: "204", status: 204 },
            { tag: "503", status: 503 },
        ]
    }

    function test_3_connectivity(data) {
        const stack = find("supportStackView")
        while (stack.depth > 1)
            stack.pop(null, 0)
        E2E.scriptHttp("HEAD", "/connectivity", data.status, "")
        clickRow("technicalSupportRow")
        tryCompare(stack, "depth", 2, 10000)
        compare(Utils.typeName(stack.currentItem), "TechnicalSupportPage")
        verify(find("backBtnContainer").visible)
        tryCompare(stack, "busy", false)
        mouseClick(find("backBtnArea"))
        tryCompare(stack, "depth", 1)
        tryCompare(stack, "busy", false)
    }

    function test_4_serverStoppedIsANetworkError() {
        E2E.stopHttp()
        clickRow("updateRow")
        const updateMsg = find("updateMsg")
        tryCompare(updateMsg, "opened", true, 15000)
        compare(updateMsg.msgType, UpdateMessage.Type.NetworkError)
        compare(find("subheader", updateMsg).text, "NETWORK ERROR")
        closeUpdateMessage("okButton")
    }
}
