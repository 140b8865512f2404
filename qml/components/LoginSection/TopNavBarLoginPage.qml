import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "../../global/."
import "../../store/."
import "../Layout"

// Header of the login pages: the page title at the bottom left and the options menu, which
// on these pages offers only the interface language. Plain Qt Quick, as the first screen shows
// before the Qt Quick Controls load: the menu (made of them) is made once the first frame is
// shown, or at the first click on its button, and until then its button stands in for it.
Rectangle {
    id: root

    required property string language
    required property ListModel languageOptions
    property string text: HvLanguage.translatedText.Login.Login
    // The options menu once made.
    readonly property Item menu: menuLoader.item

    signal languageSelectedChanged(string newLanguageID)

    width: parent ? parent.width : 0
    height: Sizes.topNavBarMinHeight
    color: Colors.background
    z: 1

    function __makeMenu() {
        if (menuLoader.status === Loader.Null)
            menuLoader.setSource("../HamburgerMenu/HamburgerMenu.qml", {
                                     "objectName": "hamburgerMenu",
                                     "page": ENUMS.LOGIN_PAGE,
                                     "displayOptions": MainController.displayOptions,
                                     "language": Qt.binding(() => root.language),
                                     "languageOptions": Qt.binding(() => root.languageOptions)
                                 })
    }

    Component.onCompleted: if (ViewportStore.firstFrameShown)
                               __makeMenu()

    Connections {
        target: ViewportStore
        function onFirstFrameShownChanged() {
            if (ViewportStore.firstFrameShown)
                root.__makeMenu()
        }
    }

    // The bar's shadow on the page below.
    Repeater {
        model: [0.316, 0.172, 0.082, 0.033, 0.012, 0.004]
        Rectangle {
            required property int index
            required property real modelData
            y: root.height + index
            width: root.width
            height: 1
            color: Qt.rgba(0, 0, 0, modelData)
        }
    }

    TopNavBarContent {
        id: content
        anchors.topMargin: Sizes.topNavBarPadding - 5
        anchors.rightMargin: 0

        Text {
            id: sectionName
            objectName: "sectionName"
            text: root.text
            width: content.width - Sizes.topNavBarButtonSize - Sizes.lateralPadding
            anchors.left: parent.left
            anchors.bottom: parent.bottom
            color: Colors.darkGray
            font.pixelSize: Sizes.h1FontSize
            font.family: Sizes.fontBold.font.family
            font.weight: Sizes.fontBold.font.weight
            verticalAlignment: Text.AlignBottom
            wrapMode: Text.Wrap
        }

        // The menu's button, drawn as the menu draws it, until the menu is made.
        Rectangle {
            objectName: "menuButtonStandIn"
            visible: menuLoader.status !== Loader.Ready
            width: Sizes.topNavBarButtonSize
            height: Sizes.topNavBarButtonSize
            anchors.right: parent.right
            anchors.rightMargin: Sizes.lateralPadding
            anchors.bottom: parent.bottom
            color: Colors.hvWhite

            Image {
                anchors.fill: parent
                fillMode: Image.PreserveAspectFit
                sourceSize.width: Sizes.topNavBarButtonSize
                sourceSize.height: Sizes.topNavBarButtonSize
                source: "qrc:/assets/images/MoreOptionsButton.svg"
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: {
                    menuLoader.asynchronous = false
                    root.__makeMenu()
                    if (menuLoader.item)
                        menuLoader.item.menuClicked()
                }
            }
        }

        // Relayed by a connection made on loading, not by a Connections bound to the item: a
        // load finishing while its window waits for deletion set such a Connections' target
        // in a torn-down context, which crashed.
        Loader {
            id: menuLoader
            anchors.fill: parent
            asynchronous: true
            onLoaded: item.languageSelectedChanged.connect(root.languageSelectedChanged)
        }
    }
}
