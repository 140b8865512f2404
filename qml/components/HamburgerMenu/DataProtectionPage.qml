import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import "../../global/."
import "../UI"

// The menu's data protection page: the policy text and the data-usage consent as one check
// box. It stores nothing: the consent comes in from the host and every change of the box goes
// out as dataPolicyChanged.
Item {
    id: root

    required property int dataUsagePolicy

    signal dataPolicyChanged(int status)

    readonly property int __headerHeight: 30
    readonly property int __topMargin: 10
    readonly property int __leftMargin: 20

    // Only a stored 1 is consent; any other value shows an unticked box.
    function __applyPolicy() {
        acceptPoliciesCheckBox.checked = dataUsagePolicy === 1
    }

    onDataUsagePolicyChanged: __applyPolicy()
    Component.onCompleted: __applyPolicy()

    Text {
        id: dataProtectionTabPageHeader
        objectName: "dataProtectionTabPageHeader"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.leftMargin: root.__leftMargin
        anchors.right: parent.right
        anchors.rightMargin: root.__leftMargin
        height: Math.max(root.__headerHeight, implicitHeight)
        text: HvLanguage.translatedText.Login.DataProtectionTitle
        color: Colors.darkGray
        font.pixelSize: Sizes.h2FontSize
        font.family: Sizes.fontBold.font.family
        font.weight: Sizes.fontBold.font.weight
        wrapMode: Text.WordWrap
    }

    Item {
        id: complianceContainer
        objectName: "complianceContainer"
        anchors.left: parent.left
        anchors.leftMargin: root.__leftMargin
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        // A wrapped title pushes the block down and makes it lower.
        height: root.height - dataProtectionTabPageHeader.y - dataProtectionTabPageHeader.contentHeight - root.__topMargin

        Pane {
            id: paneContainer
            objectName: "paneContainer"
            anchors.top: parent.top
            anchors.left: parent.left
            width: parent.width - 10
            // Short of the accept row below it in a low window (a long acceptance text takes
            // three lines): the policy scrolls, the row stays whole.
            height: Math.max(0, Math.min(parent.height * 0.8,
                                         parent.height - root.__topMargin * 2 - rowContainer.height))
            Material.elevation: 4
            background: Rectangle {
                color: Colors.hvWhite
                radius: 5
                layer.enabled: paneContainer.enabled && paneContainer.Material.elevation > 0
                layer.effect: ElevationEffect {
                    elevation: paneContainer.Material.elevation
                }
            }

            Flickable {
                id: scrollView
                objectName: "scrollView"
                anchors.fill: parent
                clip: true
                contentWidth: width
                contentHeight: complianceTextArea.contentHeight
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBarDefault {
                    objectName: "policyScrollBar"
                    parent: scrollView
                    anchors.right: parent.right
                    anchors.top: parent.top
                    visible: scrollView.height < scrollView.contentHeight
                }

                TextEdit {
                    id: complianceTextArea
                    objectName: "complianceTextArea"
                    width: scrollView.width
                    readOnly: true
                    selectByMouse: false
                    textFormat: TextEdit.PlainText
                    wrapMode: Text.Wrap
                    font.pointSize: Sizes.b4FontSize
                    color: Colors.slateGray
                    text: HvLanguage.translatedText.Login.DataProtectionContent
                }
            }
        }

        Item {
            id: rowContainer
            objectName: "rowContainer"
            anchors.top: paneContainer.bottom
            anchors.topMargin: root.__topMargin * 2
            anchors.left: parent.left
            width: parent.width
            height: acceptPoliciesText.implicitHeight

            CheckBox {
                id: acceptPoliciesCheckBox
                objectName: "acceptPoliciesCheckBox"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                width: 25
                height: 25
                padding: 0
                text: ""
                // Every change of the box, the one at building included, is reported.
                onCheckedChanged: root.dataPolicyChanged(checked ? 1 : 0)

                indicator: Rectangle {
                    objectName: "checkIndicator"
                    width: 17
                    height: 17
                    x: (acceptPoliciesCheckBox.width - width) / 2
                    y: (acceptPoliciesCheckBox.height - height) / 2
                    radius: 3
                    border.width: 1
                    border.color: acceptPoliciesCheckBox.checked ? "transparent" : Colors.slateGray
                    color: acceptPoliciesCheckBox.checked ? Colors.hvOrange : Colors.hvWhite

                    Image {
                        objectName: "tick"
                        anchors.centerIn: parent
                        width: 17
                        height: 17
                        visible: acceptPoliciesCheckBox.checked
                        sourceSize.width: 17
                        sourceSize.height: 17
                        fillMode: Image.PreserveAspectFit
                        source: "qrc:/assets/images/TickWhite.svg"
                    }
                }
                contentItem: Item {}
            }

            Text {
                id: acceptPoliciesText
                objectName: "acceptPoliciesText"
                anchors.left: acceptPoliciesCheckBox.right
                anchors.leftMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                width: rowContainer.width - 25 - 10
                text: HvLanguage.translatedText.Login.AcceptMessage
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignLeft
                verticalAlignment: Text.AlignBottom
                font.pointSize: Sizes.b4FontSize
                color: Colors.slateGray
            }
        }
    }
}
