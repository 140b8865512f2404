import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import ZenvaraOne.Cpp.Extensions 1.0
import "../../global/."
import "../../store/."
import "../../components/UI"
import "../../components/Messages"
import "../../components/Loaders"
import "../../components/MyDeviceSection/DeviceNotConnected"
import "DeviceDiscovery.js" as Discovery

// The page of the device section while no device is connected: the Bluetooth state, the
// previously paired devices and the devices of the current scan, the connection with its
// security code, and a message for every connection and scan error.
Page {
    id: root
    objectName: "deviceNotConnectedPage"

    required property string language
    required property ListModel languageOptions
    required property int dataUsagePolicy

    signal languageSelectedChanged(string newLanguageID)
    signal signOutBtnClicked

    property string __title: "DeviceNotConnectedPage"
    // Assigned on completion from the controller, then by its reports only.
    property int __btStatus: ENUMS.BTOFF
    property ListModel __pairedDevices: ListModel {}
    property ListModel __pairedDevicesFiltered: ListModel {}
    property ListModel __nearbyDevices: ListModel {}
    property int __nColumns: 1
    property string __filter: ""
    property bool __connecting: false
    // Whether the current attempt began with the user's tap (not the controller's own
    // reconnection, nor a report that trails a Cancel), and whether it has shown an error.
    property bool __attemptTapped: false
    property bool __attemptErrorShown: false
    // How long an attempt waits for any answer after the tap or its last error (tests shorten it).
    property int __giveUpInterval: 8000
    // Addresses named by one delete press, deleted once the press is over.
    property var __pendingDeletes: []

    // Developer setting (site value DEV_AUTO_CONNECT, published as devAutoConnect): connect
    // to the first device a scan reports, for screenshots taken without input. The page only
    // exists after the PIN login, so this never opens anything before it.
    property bool __autoConnect: typeof devAutoConnect === "boolean" && devAutoConnect
    property bool __autoConnectDone: false

    readonly property bool __bluetoothOn: __btStatus !== ENUMS.BTOFF
    readonly property bool __largeScreen: ViewportStore.screenType === Sizes.ScreenSize.Large
    readonly property bool __android: ViewportStore.platformOs === "android"
    readonly property int __columnMinimumWidth: __android ? 40 : Sizes.notConnectedColumnMinimumWidth
    readonly property int __midColWidth: 3 * Sizes.notConnectedColumnSpacing
    readonly property var __messageTypes: ({
            "Standard": Message.Type.Standard,
            "Error": Message.Type.Error,
            "Warning": Message.Type.Warning
        })

    // The side navigation bar takes its width on large screens, whatever the columns.
    width: __largeScreen ? ViewportStore.viewportWidth - Sizes.sideNavBarWidth : ViewportStore.viewportWidth
    height: ViewportStore.viewportHeight

    function __rows(model) {
        const rows = []
        for (let i = 0; i < model.count; ++i)
            rows.push({ "devName": model.get(i).devName, "devMAC": model.get(i).devMAC })
        return rows
    }

    function __fill(model, rows) {
        model.clear()
        for (const row of rows)
            model.append(row)
    }

    function updateBluetoothStatus(status, name, mac, error) {
        const effect = Discovery.statusEffect(status, ENUMS)
        if (!effect.take)
            return
        __btStatus = status
        const owesMessage = __connecting && effect.connecting === false && __attemptTapped
                && Discovery.attemptFailedSilently(status, __attemptErrorShown, ENUMS)
        if (effect.connecting === false)
            __attemptTapped = false
        if (effect.connecting !== null)
            __connecting = effect.connecting
        if (effect.stopTimer)
            connectGiveUpTimer.stop()
        if (effect.armTimer && __connecting)
            connectGiveUpTimer.restart()
        if (owesMessage)
            showConnectionErrorMessage(ENUMS.UNKOWN_CONN_ERROR)
        if (effect.clearNearby)
            __nearbyDevices.clear()
        if (effect.addNearby && Discovery.acceptsScanReport(name, mac, __rows(__pairedDevices), __rows(__nearbyDevices))) {
            __nearbyDevices.append({ "devName": name, "devMAC": mac })
            if (__autoConnect && !__autoConnectDone) {
                __autoConnectDone = true
                console.info("[DeviceNotConnectedPage] Developer setting: connecting to the first device found")
                __connectTo(mac)
            }
        }
    }

    function updatePairedDevicesList(devicesStr) {
        __fill(__pairedDevices, Discovery.parsePairedDevices(devicesStr))
    }

    function filterPairedDevicesList(filter) {
        __fill(__pairedDevicesFiltered, Discovery.filterDevices(__rows(__pairedDevices), filter))
    }

    function updateNColumns() {
        return Discovery.columnCount(__largeScreen, __bluetoothOn)
    }

    // The "Connection lost" warning is open: a reconnection the controller makes by itself
    // then says so (the section shows it over the connected page).
    readonly property bool connectionLostShown: msg.opened && __shownMessagePrimary === "BTError4"
    property string __shownMessagePrimary: ""

    // The device is back, or a message that says more about the loss takes its place.
    function closeConnectionLost() {
        if (connectionLostShown)
            msg.close()
    }

    function __openMessage(message) {
        if (!message)
            return
        __shownMessagePrimary = message.primary
        msg.msgType = __messageTypes[message.type]
        msg.primaryInfo = HvLanguage.translatedText.Messages[message.primary]
        msg.secondaryInfo = HvLanguage.translatedText.Messages[message.secondary]
        msg.standardButtons = message.buttons === "None" ? Message.Buttons.None : Message.Buttons.Ok
        msg.open()
    }

    function showConnectionErrorMessage(errorType) {
        __openMessage(Discovery.connectionErrorMessage(errorType, ENUMS))
    }

    function showScanError(errorType) {
        __openMessage(Discovery.scanErrorMessage(errorType, ENUMS))
    }

    function showBluetoothSecurityMsg(type) {
        btSecurityMsg.msgType = type
        btSecurityMsg.open()
    }

    // One attempt at a time. The give-up timer runs from the tap too: an address the
    // controller drops is never answered.
    function __connectTo(mac) {
        if (__connecting)
            return
        __connecting = true
        __attemptTapped = true
        __attemptErrorShown = false
        connectGiveUpTimer.restart()
        MainController.connectToDevice(mac)
    }

    function __endAttempt() {
        __connecting = false
        __attemptTapped = false
        connectGiveUpTimer.stop()
    }

    // No answer and no retry within the give-up time: the controller is told to stop, the
    // user learns that the connection failed, and a scan lists the devices again.
    function __giveUp() {
        const owesMessage = __attemptTapped && !__attemptErrorShown
        __endAttempt()
        MainController.disconnectFromDevice()
        if (owesMessage)
            showConnectionErrorMessage(ENUMS.UNKOWN_CONN_ERROR)
        __startScan()
    }

    function __startScan() {
        if (Discovery.scanAllowed(__btStatus, __connecting, ENUMS))
            MainController.startScanning()
    }

    function __userDisconnect() {
        MainController.disconnectFromDevice()
        __endAttempt()
        __startScan()
    }

    // The controller reports the shortened list from within each deletion, so every index of
    // the press is mapped to its address first and the deletions run once the press is over.
    function __queueDeletion(index) {
        if (index < 0 || index >= __pairedDevicesFiltered.count)
            return
        const mac = __pairedDevicesFiltered.get(index).devMAC
        if (__pendingDeletes.indexOf(mac) < 0)
            __pendingDeletes = __pendingDeletes.concat([mac])
        Qt.callLater(__runDeletions)
    }

    function __runDeletions() {
        const addresses = __pendingDeletes
        __pendingDeletes = []
        for (const mac of addresses)
            MainController.deletePairedDevice(mac)
        // A scan reports an address once: a new one lists the deleted devices among the nearby.
        if (addresses.length > 0)
            __startScan()
    }

    // Whether this page counts among the live discovery pages: from its creation until it is
    // replaced (its exit transition runs on) or destroyed.
    property bool __counted: true

    function __leave() {
        if (!__counted)
            return
        __counted = false
        if (Discovery.pageDestroyed() === 0)
            MainController.isDeviceNotConnectedPageActive(false)
    }

    Component.onCompleted: {
        Discovery.pageCreated()
        __btStatus = MainController.bluetoothStatus
        updatePairedDevicesList(MainController.pairedDevicesList)
        filterPairedDevicesList(__filter)
        if (__btStatus === ENUMS.BTON)
            MainController.startScanning()
        __nColumns = updateNColumns()
        MainController.isDeviceNotConnectedPageActive(true)
    }

    // The controller holds connection errors back while no discovery page exists, so the
    // loss of a connected device shows on the next page, also when it comes while this one
    // still leaves.
    Component.onDestruction: __leave()
    StackView.onDeactivating: __leave()
    StackView.onActivating: {
        if (__counted)
            return
        __counted = true
        Discovery.pageCreated()
        MainController.isDeviceNotConnectedPageActive(true)
    }

    Connections {
        target: MainController
        function onBluetoothStatusChanged(status, name, mac, error) {
            root.updateBluetoothStatus(status, name, mac, error)
            root.__nColumns = root.updateNColumns()
            btSecurityMsg.close()
        }
        function onPairedDevicesListChanged(devicesStr) {
            root.updatePairedDevicesList(devicesStr)
            root.filterPairedDevicesList(root.__filter)
        }
        function onStartScanningStarted() {
            root.__nearbyDevices.clear()
        }
        function onBtConnectionErrorOccurred(errorType) {
            if (root.__connecting) {
                root.__attemptErrorShown = true
                connectGiveUpTimer.restart()
            }
            root.showConnectionErrorMessage(errorType)
        }
        function onBtScanErrorOccurred(errorType) {
            root.__endAttempt()
            root.showScanError(errorType)
        }
        function onBluetoothSecurityRequested() {
            root.showBluetoothSecurityMsg(BtSecurityMessage.Type.Request)
        }
        function onBadSecurityCode() {
            root.showBluetoothSecurityMsg(BtSecurityMessage.Type.Error)
        }
        function onLanguageValuesSet() {
            if (MainController.isNoLocalAdapterAvailable() && ViewportStore.platformOs !== "osx")
                root.showScanError(ENUMS.NO_LOCAL_ADAPTER)
        }
    }

    Connections {
        target: ViewportStore
        function onScreenTypeChanged() {
            root.__nColumns = root.updateNColumns()
        }
    }

    header: TopNavBarNotConnected {
        id: topNavBar
        objectName: "topNavBar"
        language: root.language
        languageOptions: root.languageOptions
        dataUsagePolicy: root.dataUsagePolicy
        onLanguageSelectedChanged: newLanguageID => root.languageSelectedChanged(newLanguageID)
        onSignOutBtnClicked: root.signOutBtnClicked()
        onDataPolicyChanged: status => MainController.setDataUsagePolicy(status)
    }

    ScrollView {
        id: scroll
        objectName: "scroll"
        anchors.fill: parent
        anchors.bottomMargin: root.__largeScreen ? 0 : 1.5 * Sizes.itemNavBarHeight
        contentWidth: availableWidth
        contentHeight: gridContainer.y + gridContainer.height
        clip: true

        ScrollBar.horizontal.policy: ScrollBar.AlwaysOff
        ScrollBar.vertical: ScrollBarDefault {
            parent: scroll
            // On the end edge: the right, or the left when mirrored.
            x: scroll.mirrored ? 0 : scroll.width - width
            y: scroll.topPadding
            height: scroll.availableHeight
            visible: root.__nColumns === 1 && scroll.contentHeight > scroll.height
            policy: root.__nColumns === 1 ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff
        }

        background: Rectangle {
            width: scroll.width
            height: scroll.height + (root.__largeScreen ? 0 : 0.5 * Sizes.itemNavBarHeight)
            color: Colors.background
        }

        Item {
            id: gridContainer
            x: Sizes.lateralPadding
            y: Sizes.lateralPadding
            width: scroll.availableWidth - 2 * Sizes.lateralPadding
            height: colContainer.height

            GridLayout {
                id: colContainer
                objectName: "colContainer"
                width: parent.width
                height: root.__nColumns === 1 ? col1.implicitHeight + col2.implicitHeight + Sizes.itemNavBarHeight
                                              : ViewportStore.viewportHeight - topNavBar.height
                columns: root.__nColumns
                flow: root.__nColumns === 3 ? GridLayout.LeftToRight : GridLayout.TopToBottom
                rowSpacing: 0
                columnSpacing: 0

                ColumnLayout {
                    id: col1
                    objectName: "col1"
                    Layout.preferredWidth: root.__nColumns === 1 ? colContainer.width
                                                                 : colContainer.width / 2 - root.__midColWidth
                    Layout.preferredHeight: col11.implicitHeight
                    Layout.alignment: Qt.AlignTop
                    spacing: 0

                    Rectangle {
                        Layout.fillWidth: true
                        implicitHeight: 0
                        color: "transparent"
                    }

                    ColumnLayout {
                        id: col11
                        Layout.fillWidth: true
                        Layout.maximumWidth: Sizes.notConnectedColumnMaximumWidth
                        Layout.minimumWidth: root.__columnMinimumWidth
                        Layout.alignment: Qt.AlignHCenter | Qt.AlignTop
                        spacing: 0

                        Rectangle {
                            objectName: "btOffSpacer"
                            Layout.fillWidth: true
                            implicitHeight: 140
                            color: "transparent"
                            visible: root.__largeScreen && root.__btStatus === ENUMS.BTOFF
                        }

                        BluetoothState {
                            id: btStateSection
                            objectName: "btStateSection"
                            Layout.fillWidth: true
                            Layout.fillHeight: root.__btStatus === ENUMS.BTOFF
                            bluetoothStatus: root.__bluetoothOn
                        }

                        HorizontalSeparator {
                            id: horSeparator1
                            Layout.fillWidth: true
                            visible: root.__bluetoothOn && root.__nColumns === 1
                        }

                        Rectangle {
                            Layout.fillWidth: true
                            implicitHeight: 200
                            color: "transparent"
                            visible: root.__nColumns === 3 && root.__bluetoothOn
                        }
                    }
                }

                ColumnLayout {
                    id: midCol
                    objectName: "midCol"
                    visible: root.__nColumns === 3
                    Layout.minimumWidth: root.__android ? 1 : Sizes.notConnectedColumnSpacing
                    Layout.maximumWidth: root.__midColWidth
                    Layout.preferredWidth: root.__midColWidth
                    Layout.fillHeight: true
                    spacing: 0

                    Rectangle {
                        Layout.fillWidth: true
                        implicitHeight: 0
                        color: "transparent"
                    }

                    VerticalSeparator {
                        id: midSpacer
                        bottomPadding: 30
                        Layout.fillHeight: true
                        Layout.alignment: Qt.AlignHCenter
                    }
                }

                ColumnLayout {
                    id: col2
                    objectName: "col2"
                    Layout.preferredWidth: root.__nColumns === 1 ? colContainer.width
                                                                 : colContainer.width / 2 - root.__midColWidth
                    Layout.alignment: Qt.AlignTop
                    Layout.fillHeight: root.__nColumns === 3
                    spacing: 0

                    Rectangle {
                        Layout.fillWidth: true
                        implicitHeight: 0
                        color: "transparent"
                    }

                    ColumnLayout {
                        id: col22
                        Layout.fillWidth: true
                        Layout.fillHeight: root.__nColumns === 3
                        Layout.maximumWidth: Sizes.notConnectedColumnMaximumWidth
                        Layout.minimumWidth: root.__columnMinimumWidth
                        Layout.alignment: root.__nColumns === 1 ? Qt.AlignHCenter | Qt.AlignTop : Qt.AlignLeft | Qt.AlignTop
                        spacing: 0

                        Rectangle {
                            Layout.fillWidth: true
                            implicitHeight: 0
                            color: "transparent"
                        }

                        ListDevices {
                            id: pairedDevicesList
                            objectName: "pairedDevicesList"
                            visible: root.__bluetoothOn
                            headerTitle: HvLanguage.translatedText.Device.PrevConnected
                            devicesList: root.__pairedDevicesFiltered
                            searchText: root.__filter
                            Layout.fillWidth: true
                            availableHeight: (ViewportStore.viewportHeight - topNavBar.height - horSeparator2.height) * 0.5
                            Layout.maximumHeight: root.__nColumns === 1 ? 100000 : Number.POSITIVE_INFINITY
                            Layout.minimumHeight: Sizes.minimumPairedListHeight
                            enabled: !root.__connecting
                            opacity: root.__connecting ? 0.4 : 1
                            onSearchDevicesChanged: query => {
                                root.__filter = query
                                root.filterPairedDevicesList(query)
                            }
                            onDeviceClicked: index => {
                                if (index >= 0 && index < root.__pairedDevicesFiltered.count)
                                    root.__connectTo(root.__pairedDevicesFiltered.get(index).devMAC)
                            }
                            onDeleteDeviceClicked: index => root.__queueDeletion(index)
                        }

                        HorizontalSeparator {
                            id: horSeparator2
                            Layout.fillWidth: true
                            visible: root.__bluetoothOn
                        }

                        ListDevices {
                            id: nearbyDevicesList
                            objectName: "nearbyDevicesList"
                            visible: root.__bluetoothOn
                            headerTitle: HvLanguage.translatedText.Device.OtherDevices
                            devicesList: root.__nearbyDevices
                            showScanning: true
                            playScanning: root.__btStatus === ENUMS.SCANNING
                            Layout.fillWidth: true
                            availableHeight: ViewportStore.viewportHeight - topNavBar.height - horSeparator2.height
                                             - pairedDevicesList.height
                            Layout.minimumHeight: root.__nColumns === 3 ? availableHeight : Sizes.minimumNearbyListHeight
                            enabled: !root.__connecting
                            opacity: root.__connecting ? 0.4 : 1
                            onDeviceClicked: index => {
                                if (index >= 0 && index < root.__nearbyDevices.count)
                                    root.__connectTo(root.__nearbyDevices.get(index).devMAC)
                            }
                            onScanClicked: root.__startScan()
                        }
                    }
                }
            }
        }
    }

    Message {
        id: msg
        objectName: "msg"
        onOkButtonClicked: close()
        onCancelButtonClicked: close()
    }

    BtSecurityMessage {
        id: btSecurityMsg
        objectName: "btSecurityMsg"
        onOkButtonClicked: code => {
            if (msgType === BtSecurityMessage.Type.Request) {
                MainController.sendBtSecurityCode(code)
            } else {
                root.__userDisconnect()
            }
            close()
        }
        onCancelButtonClicked: {
            root.__userDisconnect()
            close()
        }
    }

    AnimatedImage {
        id: connectingSpinner
        objectName: "connectingSpinner"
        source: "qrc:/assets/images/FadingLinesSpinnerAnimation.gif"
        width: 80
        height: 80
        anchors.centerIn: parent
        z: 10
        visible: root.__connecting
        // Only while shown: a playing image asks for a frame at each of its frames, seen or not.
        playing: visible
    }

    Timer {
        id: connectGiveUpTimer
        objectName: "connectGiveUpTimer"
        interval: root.__giveUpInterval
        repeat: false
        onTriggered: root.__giveUp()
    }

    LoadingIndicator {
        id: loadingInd
        objectName: "loadingInd"
        // From the tap on, so that the attempt can be given up before the device answers.
        visible: root.__connecting || root.__btStatus === ENUMS.PAIRING
        info: HvLanguage.translatedText.Messages.LoadingInd1
        onCancelButtonClicked: {
            root.__userDisconnect()
            loadingInd.close()
        }
    }
}
