import QtQuick
import QtQuick.Controls
import "../../../global/."

// Stand-in of the patient information panel until its forms are built: its whole interface
// and a working study-ID input with its suggestion list, so the page can tie results to a
// patient. Tests drive the other edits by emitting the panel's signals.
Item {
    id: patientInfoWidget

    readonly property bool placeholder: true

    required property string studyID
    required property string patientName
    required property string patientBirthday
    required property string patientGender
    required property string patientEthnicity
    required property string patientOccupation
    required property string patientStudentCurrentGrade
    required property string patientAcademicQualification
    required property string patientPhone
    required property string patientEmail
    required property string organizationName
    required property string organizationSite
    required property string otherEyeHealthConditions
    required property string additionalComments
    required property string headerSelected
    required property var patientAddress
    required property var uncorrectedVa
    required property ListModel eyeHealthConditions
    required property ListModel subjectiveRefraction
    required property ListModel currentGlasses
    required property var filteredPatients
    required property bool correctionGiven
    required property bool folded
    required property int eyeNotation
    required property int vaNotation
    property bool anyResults: true

    readonly property alias idTextInput: idInput
    readonly property bool hasInputFocus: idInput.activeFocus

    signal idUpdated(string newId, int index)
    signal birthdayUpdated(string newBirthday)
    signal genderUpdated(string newGender)
    signal nameUpdated(string newName)
    signal ethnicityUpdated(string ethnicity)
    signal occupationUpdated(string occupation)
    signal studentCurrentGradeUpdated(string studentCurrentGrade)
    signal academicQualificationUpdated(string academicQualification)
    signal phoneUpdated(string phone)
    signal emailUpdated(string email)
    signal organizationNameUpdated(string organizationName)
    signal organizationSiteUpdated(string organizationSite)
    signal otherEyeConditionsUpdated(string otherEyeConditions)
    signal commentsUpdated(string comments)
    signal subRefractionUpdated(ListModel newPrescription)
    signal glassesUpdated(ListModel newGlasses)
    signal addressUpdated(var address)
    signal vaUncorrectedUpdated(var vaUncorrected)
    signal eyeConditionsUpdated(ListModel eyeConditions)
    signal correctionGivenUpdated(bool correctionGiven)
    signal foldWidget(bool newFoldedState)

    readonly property bool __noId: studyID === "" || studyID === "-" || studyID === "--"
    property bool __suggestionClicked: false
    readonly property int __suggestionCount: filteredPatients ? (filteredPatients.count !== undefined
                                                                ? filteredPatients.count : filteredPatients.length) : 0

    implicitHeight: folded ? 160 : 400
    height: implicitHeight

    Rectangle {
        anchors.fill: parent
        color: Colors.background
        radius: 4
    }

    Column {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 8

        Text {
            text: HvLanguage.translatedText.PatientRecord.PatientInfo
            textFormat: Text.PlainText
            color: Colors.darkGray
            font.pixelSize: Sizes.h2FontSize
            font.family: Sizes.fontBold.font.family
        }

        Row {
            spacing: 12
            TextField {
                id: idInput
                objectName: "idTextInput"
                width: 220
                text: patientInfoWidget.__noId ? "--" : patientInfoWidget.studyID
                onActiveFocusChanged: {
                    if (activeFocus && text === "--")
                        text = ""
                    else if (!activeFocus && !patientInfoWidget.__suggestionClicked)
                        patientInfoWidget.idUpdated(text, -1)
                    patientInfoWidget.__suggestionClicked = false
                }
                onAccepted: focus = false
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                objectName: "patientNameTxt"
                text: patientInfoWidget.patientName
                textFormat: Text.PlainText
                color: Colors.slateGray
                font.pixelSize: Sizes.b2FontSize
            }
        }

        ListView {
            id: suggestions
            objectName: "suggestionList"
            width: 320
            height: Math.min(5, count) * 40
            clip: true
            visible: patientInfoWidget.headerSelected === "Results" && count > 0 && idInput.activeFocus
            model: patientInfoWidget.filteredPatients
            delegate: ItemDelegate {
                required property int index
                required property var model
                width: ListView.view.width
                height: 40
                text: index === 0 ? model.StudyId : model.StudyId + "  " + model.PatientName
                font.bold: index === 0
                onPressed: patientInfoWidget.__suggestionClicked = true
                onClicked: {
                    const id = model.StudyId
                    patientInfoWidget.idUpdated(id, index)
                }
            }
        }
    }
}
