import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import "../../global/."

// The first-time guide to pairing the device in the system's Bluetooth settings: a carousel
// of steps (picture above text) with a progress bar and arrow buttons. Windows 11 has one
// step more than Windows 10. Only the tick of the last step closes it.
Popup {
    id: root

    property string osName: ""

    readonly property int __contentPadding: 20
    readonly property int __cornerRadius: 25
    readonly property int __buttonWidth: 120
    readonly property int __buttonHeight: 50
    readonly property int __buttonImageWidth: 25
    readonly property int __anchorMargin: 15

    property ListModel __windows10: ListModel {}
    property ListModel __windows11: ListModel {}

    readonly property bool __isWindows11: osName.indexOf("Windows 11") >= 0
    readonly property int __stepCount: pairingInstructionsList.count
    readonly property int __currentStep: pairingInstructionsList.currentIndex
    readonly property int __navButtonWidth: width < 465 ? 60 : __buttonWidth

    // Step texts are copies: a language change refills the lists.
    function populateWindows10Steps() {
        const t = HvLanguage.translatedText.QuickStart
        __windows10.clear()
        __windows10.append({ "step": t.W10QuickStartStep1, "source": "qrc:/assets/images/bluetoothStep1W10.png" })
        __windows10.append({ "step": t.W10QuickStartStep2, "source": "qrc:/assets/images/bluetoothStep2W10.png" })
        __windows10.append({ "step": t.W10QuickStartStep3, "source": "qrc:/assets/images/bluetoothStep3W10.png" })
        __windows10.append({ "step": t.W10QuickStartStep4, "source": "qrc:/assets/images/bluetoothStep4W10.png" })
        __windows10.append({ "step": t.W10QuickStartStep5, "source": "qrc:/assets/images/bluetoothStep5W10.png" })
        __windows10.append({ "step": t.W10QuickStartStep6, "source": "qrc:/assets/images/bluetoothStep6W10.png" })
    }

    function populateWindows11Steps() {
        const t = HvLanguage.translatedText.QuickStart
        __windows11.clear()
        __windows11.append({ "step": t.W10QuickStartStep1, "source": "qrc:/assets/images/bluetoothStep1W11.png" })
        __windows11.append({ "step": t.W11QuickStartStep, "source": "qrc:/assets/images/bluetoothStep2W11.png" })
        __windows11.append({ "step": t.W10QuickStartStep2, "source": "qrc:/assets/images/bluetoothStep3W11.png" })
        __windows11.append({ "step": t.W10QuickStartStep3, "source": "qrc:/assets/images/bluetoothStep4W11.png" })
        __windows11.append({ "step": t.W10QuickStartStep4, "source": "qrc:/assets/images/bluetoothStep5W11.png" })
        __windows11.append({ "step": t.W10QuickStartStep5, "source": "qrc:/assets/images/bluetoothStep6W11.png" })
        __windows11.append({ "step": t.W10QuickStartStep6, "source": "qrc:/assets/images/bluetoothStep7W11.png" })
    }

    function __refill() {
        populateWindows10Steps()
        populateWindows11Steps()
        pairingInstructionsList.currentIndex = 0
    }

    width: parent ? parent.width * 0.7 : 0
    height: parent ? parent.height * 0.7 : 0
    anchors.centerIn: Overlay.overlay
    padding: __contentPadding
    modal: true
    focus: true
    closePolicy: Popup.NoAutoClose
    visible: true
    // No transitions: the owner's binding shows and hides it at once.
    enter: null
    exit: null

    Component.onCompleted: __refill()

    Connections {
        target: HvLanguage
        function onTranslatedTextChanged() {
            root.__refill()
        }
    }

    background: Rectangle {
        color: Colors.hvWhite
        radius: root.__cornerRadius
    }

    Rectangle {
        id: content
        anchors.fill: parent
        color: "transparent"

        Text {
            id: titleText
            objectName: "titleText"
            width: imageContainer.width
            anchors.top: parent.top
            anchors.topMargin: root.__anchorMargin
            anchors.horizontalCenter: parent.horizontalCenter
            text: HvLanguage.translatedText.QuickStart.QuickStartTitle
            font.pixelSize: Sizes.h1FontSize
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }

        ProgressBar {
            id: progressBar
            objectName: "progressBar"
            width: root.width * 0.4
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.verticalCenter: buttonNext.verticalCenter
            from: 0
            to: Math.max(root.__stepCount - 1, 1)
            value: root.__currentStep
            Material.accent: Material.Orange
        }

        Rectangle {
            id: imageContainer
            width: parent.width * 0.95
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: titleText.bottom
            anchors.topMargin: root.__anchorMargin
            anchors.bottom: buttonPrevious.top
            anchors.bottomMargin: root.__anchorMargin
            color: Colors.backgroundGray
            radius: 20

            ListView {
                id: pairingInstructionsList
                objectName: "pairingInstructionsList"
                anchors.fill: parent
                orientation: ListView.Horizontal
                layoutDirection: Qt.LeftToRight
                spacing: 0
                clip: true
                snapMode: ListView.SnapOneItem
                highlightRangeMode: ListView.StrictlyEnforceRange
                model: root.__isWindows11 ? root.__windows11 : root.__windows10

                delegate: Item {
                    id: listContainer
                    required property string step
                    required property string source
                    width: imageContainer.width
                    height: imageContainer.height

                    Column {
                        anchors.fill: parent
                        anchors.topMargin: root.__anchorMargin
                        spacing: root.__anchorMargin

                        Image {
                            objectName: "stepImage"
                            height: parent.height - explanationText.height - 2 * root.__anchorMargin
                            width: parent.width * 0.85
                            anchors.horizontalCenter: parent.horizontalCenter
                            fillMode: Image.PreserveAspectFit
                            source: listContainer.source
                        }
                        Text {
                            id: explanationText
                            objectName: "explanationText"
                            height: contentHeight
                            width: parent.width * 0.85
                            anchors.horizontalCenter: parent.horizontalCenter
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            text: listContainer.step
                            font.pixelSize: Sizes.h2FontSize
                            wrapMode: Text.WordWrap
                        }
                    }
                }
            }
        }

        StandardButton {
            id: buttonNext
            objectName: "buttonNext"
            width: root.__navButtonWidth
            height: root.__buttonHeight
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            bkgColor: Colors.hvOrange
            onClicked: {
                if (root.__currentStep < root.__stepCount - 1)
                    pairingInstructionsList.incrementCurrentIndex()
                else
                    root.close()
            }

            Image {
                id: rightArrow
                objectName: "rightArrow"
                width: root.__buttonImageWidth
                height: root.__buttonImageWidth
                anchors.centerIn: parent
                sourceSize.width: root.__buttonImageWidth
                sourceSize.height: root.__buttonImageWidth
                source: root.__currentStep === root.__stepCount - 1 ? "qrc:/assets/images/WhiteWideTick.svg"
                                                                     : "qrc:/assets/images/RightArrow.svg"
                // Mirrored, the button stands at the left and its arrow points on in the reading
                // direction; the tick keeps its shape.
                mirror: LayoutMirroring.enabled && root.__currentStep !== root.__stepCount - 1
            }
        }

        StandardButton {
            id: buttonPrevious
            objectName: "buttonPrevious"
            width: root.__navButtonWidth
            height: root.__buttonHeight
            anchors.left: parent.left
            anchors.bottom: parent.bottom
            visible: root.__currentStep !== 0
            bkgColor: Colors.hvOrange
            onClicked: {
                if (root.__currentStep > 0)
                    pairingInstructionsList.decrementCurrentIndex()
            }

            Image {
                id: leftArrow
                objectName: "leftArrow"
                width: root.__buttonImageWidth
                height: root.__buttonImageWidth
                anchors.centerIn: parent
                sourceSize.width: root.__buttonImageWidth
                sourceSize.height: root.__buttonImageWidth
                source: "qrc:/assets/images/leftArrow.svg"
                mirror: LayoutMirroring.enabled
            }
        }
    }
}
