import QtQuick
import QtQuick.Controls
import ZenvaraOne.Cpp.Extensions 1.0
import "../../../global/."
import "../../UI"
import "../../PatientLogSection"

// The dialog that gives the open patient a stored result series of no patient: every
// unassigned series, newest first, narrowed by a search text. A click reports the series and
// closes; the page does the assignment. The search text stays for the next opening.
Popup {
    id: addResultPopup

    required property string studyId
    property string filter: ""

    signal recordAssigned(int patientId, string serialNumber, int resetIndex)

    readonly property int __windowWidth: 400
    readonly property int __cornerRadius: 25
    readonly property int __contentPadding: 20
    readonly property int __searchBarWidth: 200
    readonly property int __searchBarHeight: 30
    readonly property int __spacing: 15
    readonly property int __headerHeight: 50
    readonly property real __columnWidth: content.width / 3
    readonly property string __searchText: ""

    property ListModel __myDeviceRecords: ListModel {}

    function filterRecords() {
        const rows = MainController.getUnassignedFilteredRecords(filter)
        __myDeviceRecords.clear()
        const out = []
        for (const r of Array.isArray(rows) ? rows : []) {
            out.push({
                "patientId": Number(r.patientId) || 0,
                "date": r.date === undefined || r.date === null ? "" : String(r.date),
                "resetIndex": Number(r.resetIndex) || 0,
                "serialNumber": r.serialNumber === undefined || r.serialNumber === null ? "" : String(r.serialNumber),
                "studyID": r.studyID === undefined || r.studyID === null ? "" : String(r.studyID),
                "patientName": "",
                "textColor": String(Colors.slateGray)
            })
        }
        if (out.length > 0)
            __myDeviceRecords.append(out)
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: __windowWidth
    height: 500 + 2 * __contentPadding
    padding: __contentPadding

    onAboutToShow: filterRecords()

    background: Rectangle {
        color: Colors.hvWhite
        radius: addResultPopup.__cornerRadius
    }

    contentItem: Column {
        id: content
        objectName: "addResultContent"
        spacing: addResultPopup.__spacing

        SearchBarTopNavigation {
            id: searchBar
            objectName: "addResultSearch"
            anchors.right: parent.right
            width: addResultPopup.__searchBarWidth
            height: addResultPopup.__searchBarHeight
            text: addResultPopup.__searchText
            placeHolderText: HvLanguage.translatedText.PatientLog.SearchRecords
            onSearchTextChanged: searchStr => {
                addResultPopup.filter = searchStr
                addResultPopup.filterRecords()
            }
        }

        HorizontalSeparator {
            id: separator
            width: parent.width
        }

        Row {
            id: headerRow
            objectName: "addResultHeader"
            width: parent.width
            height: addResultPopup.__headerHeight
            Repeater {
                model: ["SerialNo", "DeviceID", "Date"]
                ColumnHeader {
                    required property string modelData
                    width: addResultPopup.__columnWidth
                    componentText: HvLanguage.translatedText.PatientLog[modelData]
                    isButton: false
                }
            }
        }

        Text {
            objectName: "noRecordsTxt"
            visible: addResultPopup.__myDeviceRecords.count === 0
            width: parent.width
            height: visible ? addResultPopup.__headerHeight : 0
            text: HvLanguage.translatedText.PatientLog.NoRecords
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font.pixelSize: Sizes.b1FontSize
            color: Colors.darkGray
            clip: true
        }

        ListView {
            id: recordsList
            objectName: "addResultList"
            width: parent.width
            height: Math.max(0, content.height - headerRow.height - separator.height - searchBar.height
                             - 3 * addResultPopup.__spacing)
            spacing: 0
            clip: true
            cacheBuffer: Math.max(0, height)
            interactive: contentHeight > height
            model: addResultPopup.__myDeviceRecords
            ScrollBar.vertical: ScrollBarDefault {
                policy: recordsList.contentHeight > recordsList.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
            }

            delegate: Rectangle {
                id: row
                required property int index
                required property int patientId
                required property string date
                required property int resetIndex
                required property string serialNumber
                required property string studyID
                required property string patientName
                required property string textColor
                width: recordsList.width
                height: 45
                color: "white"

                Item {
                    width: parent.width
                    height: row.height * 0.7
                    TestRecord {
                        objectName: "addResultRecord" + row.index
                        patientId: row.patientId
                        studyID: row.studyID
                        patientName: row.patientName
                        date: row.date
                        serialNumber: row.serialNumber
                        textColor: row.textColor
                        anyChecked: false
                        patientsRecordsActive: false
                        checked: false
                        popUp: true
                        screeningPassed: false
                        screeningEnabled: false
                        onClicked: {
                            addResultPopup.recordAssigned(row.patientId, row.serialNumber, row.resetIndex)
                            addResultPopup.close()
                        }
                    }
                }
            }
        }
    }
}
