import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "qrc:/global"
import "qrc:/screens/SupportSection"
import "../SceneUtils.js" as Utils

// The technical support page against the fake controller, with answers filled in for the
// scenes that show the form.
Item {
    id: scene

    property alias page: supportPage
    // Whether openForm fills in the form's answers first.
    property bool filled: false

    function find(name) {
        return Utils.find(supportPage, name)
    }
    // Opens one of the page's messages (popups live in the page's data, not its children).
    function showMessage(name) {
        // A page's declared popups sit in its content data, a plain item's in its data.
        const list = supportPage.contentData !== undefined ? supportPage.contentData : supportPage.data
        for (let i = 0; i < list.length; ++i) {
            if (list[i].objectName === name) {
                list[i].open()
                return
            }
        }
    }
    function stack() {
        return Utils.find(supportPage, "supportStack")
    }
    function fill() {
        supportPage.__nameTextField = "Ann Example"
        supportPage.__emailTextField = "ann@example.org"
        supportPage.__companyNameTextField = "Clear Optics"
        supportPage.__phoneNumberTextField = "+34 600 123 456"
        supportPage.__addressTextField = "Calle Mayor 1"
        supportPage.__cityTextField = "Madrid"
        supportPage.__postalCodeTextField = "28013"
        supportPage.__countryFieldTextField = "Spain"
        supportPage.__deviceSerialTextField = "K0042"
        supportPage.__productSellerTextField = "Optics Supply SA"
        supportPage.__issueDescriptionTextField = "The screen stays dark after a full charge."
        supportPage.__issuesTypeListModel.setProperty(4, "selected", true)
        supportPage.__issueSelectedIssues = supportPage.__issuesTypeListModel.get(4).label + "<br><br>"
        supportPage.__fileUrlsListModel.append({ "path": "file:///home/ann/Pictures/dark%20screen.jpg" })
    }
    // Opens the form and walks it to the page asked for; the scene is ready once the stack's
    // transitions are over.
    function openForm(pageNumber) {
        if (filled)
            fill()
        supportPage.__technicalSupportFormPopUpVisible = true
        if (pageNumber >= 2)
            find("nextBtn1").clicked()
        if (pageNumber >= 3)
            find("nextBtn2").clicked()
        sceneReady = false
        readyTimer.restart()
    }

    property bool sceneReady: false

    Timer {
        id: readyTimer
        interval: 800
        running: true
        onTriggered: scene.sceneReady = true
    }

    ListModel { id: sceneLanguages }

    Component.onCompleted: {
        MainController.countries = ["Austria", "Belgium", "Denmark", "Finland", "France", "Germany", "Greece",
                                    "Italy", "Netherlands", "Norway", "Poland", "Portugal", "Spain", "Sweden"]
        MainController.obtainWorldCountriesList()
    }

    TechnicalSupportPage {
        id: supportPage
        anchors.fill: parent
        language: "EN"
        languageOptions: sceneLanguages
    }
}
