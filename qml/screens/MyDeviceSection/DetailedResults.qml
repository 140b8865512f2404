import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import ZenvaraOne.Cpp.Extensions 1.0
import "../../global/."
import "../../store/."
import "../../components/UI"
import "../../components/MyDeviceSection/DetailedResults"
import "../../components/MyDeviceSection/DetailedResults/DetailedConversions.js" as Conv

// One eye's measurement in full: converted refraction, keratometry and pupil size, the
// wavefront and Zernike views and the simulated retinal images. The page asks the controller
// for the surfaces and images and takes only the answers to its own latest request: the
// controller serves every page, and its image folder is shared.
Page {
    id: detailedResults

    required property ListModel result
    required property string eye
    required property int patientId
    required property string studyId
    required property string date
    required property bool deviceModel
    required property int test
    required property int nTest
    required property ListModel subjectiveRefraction
    required property ListModel currentGlasses
    required property bool isDevicePage
    required property bool zernikesFromShadow
    required property string language
    required property ListModel languageOptions

    signal returnBtnClicked
    signal languageSelectedChanged(string newLanguageID)
    signal signOutBtnClicked

    // Displayed values (set by setDisplayConfiguration).
    property real __s: 0
    property real __c: 0
    property real __se: 0
    property int __a: 0
    property real __k1Diopter: 0
    property real __k2Diopter: 0
    property real __kAvgDiopter: 0
    property real __kCylDiopter: 0
    property real __k1Axis: 0
    property real __k2Axis: 0
    property real __kCylAxis: 0
    property real __k1Mm: 0
    property real __k2Mm: 0
    property real __kAvgMm: 0

    property int __rowSpacing: 20
    property int __columnSpacing: 20
    property int __aberrationsMode: 1
    property var __zernikeCoefficients
    property var __autorrefraction
    property int __arcminValue: 0
    property double __axisVM: 0
    property double __axisVM_LOA: 0
    property double __axisVM_HOA: 0
    readonly property WavefrontSurfaceModel __LOAHOAResults: surfaces.all
    readonly property WavefrontSurfaceModel __LOAResults: surfaces.loa
    readonly property WavefrontSurfaceModel __HOAResults: surfaces.hoa

    // Unit display options in force: the application's, the device's pages' in the device case.
    readonly property DisplayOptions displayOptions: zernikesFromShadow ? MainController.deviceDisplayOptions
                                                                        : MainController.displayOptions
    // The options the shown values are rounded with: a change recomputes them.
    readonly property var __roundingOptions: [displayOptions.diopterPrecision, displayOptions.axisPrecision,
                                              displayOptions.cylinderNotation, displayOptions.keratometryIndex]
    property bool __started: false
    on__RoundingOptionsChanged: if (__started) setDisplayConfiguration()
    property int __deviceConnected: 0

    property bool __currentGlassesAvailable: false
    property bool __subjectiveGlassesAvailable: false
    property var __currentGlassesFiltered
    property var __subjectiveRefractionFiltered
    property int __measureMode: 0
    property int __kErrorType: 0

    // The page's own request: the id of the latest accepted one (0: none yet); a refused one is
    // asked again after the next image notice.
    property int __requestId: 0
    property bool __askAgain: false
    // The folder and id of the images the retinal views show; "" while the page has none or
    // another job has since rewritten the shared folder (stale: asked again when visible).
    property url __imageFolder: ""
    property int __imageSerial: 0
    property bool __imagesStale: false
    // A visible page re-asks for stale images once per time it is shown, so that two pages
    // shown together do not take the folder from each other for ever.
    property bool __staleRetried: false

    // The rounding of the shown values, shared with the result files.
    PatientResultsController { id: shownRules }

    readonly property bool __large: ViewportStore.screenType === Sizes.ScreenSize.Large
    readonly property var __grid: Conv.gridCounts(__measureMode, __large)
    readonly property var __firstRow: result && result.count > 0 ? result.get(0) : ({})

    function getColSize() { return __grid[0] }
    function getRowSize() { return __grid[1] }
    function getPatientTopColSize() { return __grid[2] }
    function getPatientTopRowSize() { return __grid[3] }

    function __rows(model) {
        const rows = []
        for (let i = 0; model && i < model.count; ++i)
            rows.push(model.get(i))
        return rows
    }

    function __pupilField(key) {
        const v = Number(__firstRow[key])
        return isFinite(v) ? v : 0
    }

    function formatPatientDate(dateStr) {
        return Conv.formatPatientDate(dateStr)
    }

    function setDisplayConfiguration() {
        const row = __firstRow
        const options = { "diopterPrecision": displayOptions.diopterPrecision,
                          "axisPrecision": displayOptions.axisPrecision,
                          "cylinderNotation": displayOptions.cylinderNotation,
                          "keratometryIndex": displayOptions.keratometryIndex }
        const refraction = Conv.refractionValues(row)
        if (refraction) {
            const r = shownRules.shownRefractions(refraction, options)
            __s = r[0]
            __c = r[1]
            __a = isFinite(r[2]) ? r[2] : 0
            __se = r[3]
        }
        const radii = Conv.keratometryValues(row, deviceModel)
        if (radii) {
            const k = shownRules.shownKeratometries(radii, options)
            __k1Diopter = k[0]
            __k2Diopter = k[1]
            __kAvgDiopter = k[2]
            __kCylDiopter = k[3]
            __kCylAxis = k[4]
            __k1Mm = radii[0]
            __k2Mm = radii[1]
            __kAvgMm = radii[2]
            __k1Axis = Conv.readNumber(row.k1Axis)
            __k2Axis = Conv.readNumber(row.k2Axis)
        }
    }

    // The device case after a device state: its units are in the options already (the controller
    // reads them from the state).
    function loadShadow() {
        setDisplayConfiguration()
    }

    function __loadPrescriptions() {
        __currentGlassesFiltered = Conv.prescriptionValues(__rows(currentGlasses), eye, 2)
        __subjectiveRefractionFiltered = Conv.prescriptionValues(__rows(subjectiveRefraction), eye, 1)
        if (Conv.correctionAvailable(__currentGlassesFiltered))
            __currentGlassesAvailable = true
        if (Conv.correctionAvailable(__subjectiveRefractionFiltered))
            __subjectiveGlassesAvailable = true
    }

    function requestDetailedResults() {
        if (__measureMode === 2)
            return
        const id = Number(MainController.getDetailedResults(__zernikeCoefficients, __autorrefraction,
                                                            __subjectiveRefractionFiltered, __currentGlassesFiltered,
                                                            Conv.readNumber(__firstRow.spotSize),
                                                            displayOptions.cylinderNotation))
        if (id > 0) {
            __requestId = id
            __askAgain = false
        } else {
            __askAgain = true
        }
    }

    // The three surfaces are already in their models (DetailedSurfaces): the map takes them anew.
    function __surfacesArrived(arcmin, axisVM, axisVM_LOA, axisVM_HOA, zernikesList) {
        wavefrontMapSection.forceModelUpdate(0)
        __arcminValue = Math.round(arcmin)
        __axisVM = axisVM
        __axisVM_LOA = axisVM_LOA
        __axisVM_HOA = axisVM_HOA
        __zernikeCoefficients = zernikesList
        zernikeCoefficientsSection.zernikeCoefficients = zernikesList
        wavefrontMapSection.axisVM = axisVM
    }

    function __imagesArrived(folderUrl, requestId) {
        if (requestId > 0 && requestId === __requestId) {
            __imageFolder = folderUrl
            __imageSerial = requestId
            __imagesStale = false
        } else if (__imageFolder.toString() !== "") {
            // Another job has rewritten the shared folder: these images are no longer ours.
            __imageFolder = ""
            __imagesStale = true
        }
        if (__askAgain) {
            requestDetailedResults()
        } else if (__imagesStale && visible && !__staleRetried) {
            __staleRetried = true
            requestDetailedResults()
        }
    }

    // A display option stored from the menu of the page shown: the values and images anew.
    function __displayOptionSet() {
        if (!visible)
            return
        if (displayOptions.matchCurrentDevice === 1)
            MainController.getBluetoothStatus()
        setDisplayConfiguration()
        requestDetailedResults()
    }

    Component.onCompleted: {
        if (zernikesFromShadow) {
            loadShadow()
        } else {
            if (displayOptions.matchCurrentDevice === 1)
                MainController.getBluetoothStatus()
            setDisplayConfiguration()
        }
        __started = true
        __zernikeCoefficients = Conv.zernikeTerms(__rows(result))
        const row = __firstRow
        __autorrefraction = [row.s, row.c, row.a]
        __loadPrescriptions()
        __measureMode = Number(row.measureMode) || 0
        __kErrorType = Number(row.kErrorType) || 0
        requestDetailedResults()
    }

    onVisibleChanged: {
        if (!visible)
            return
        __staleRetried = false
        if (__imagesStale && !__askAgain)
            requestDetailedResults()
    }

    // The controller's surfaces answers are taken in C++: a handler here would first turn their
    // arrays of points into JavaScript objects.
    DetailedSurfaces {
        id: surfaces
        controller: MainController
        requestId: detailedResults.__requestId
        onArrived: (arcmin, axisVM, axisVM_LOA, axisVM_HOA, zernikesList) => detailedResults.__surfacesArrived(
                       arcmin, axisVM, axisVM_LOA, axisVM_HOA, zernikesList)
    }

    Connections {
        target: MainController
        function onDetailedResultsImagesSaved(folderUrl, requestId) {
            detailedResults.__imagesArrived(folderUrl, requestId)
        }
        function onDisplayOptionSet() {
            detailedResults.__displayOptionSet()
        }
        function onBluetoothStatusRetrieved(_btStatus) {
            detailedResults.__deviceConnected = _btStatus === ENUMS.CONNECTED ? 1 : 0
        }
        function onDeviceShadowUpdated() {
            if (detailedResults.displayOptions.matchCurrentDevice === 1)
                MainController.getBluetoothStatus()
            if (detailedResults.zernikesFromShadow)
                detailedResults.loadShadow()
        }
    }

    header: TopNavBarDetailedResults {
        id: topNavBar
        objectName: "topNavBar"
        studyID: detailedResults.studyId
        patientID: detailedResults.patientId
        patientEye: detailedResults.eye
        patientTest: Conv.testText(Conv.testNumber(detailedResults.test, detailedResults.nTest,
                                                   detailedResults.isDevicePage), detailedResults.nTest)
        patientDate: detailedResults.formatPatientDate(detailedResults.date)
        zernikesFromShadow: detailedResults.zernikesFromShadow
        displayOptions: detailedResults.displayOptions
        deviceModel: detailedResults.deviceModel ? 1 : 0
        deviceConnected: detailedResults.__deviceConnected === 1
        language: detailedResults.language
        languageOptions: detailedResults.languageOptions
        onReturnBtnClicked: detailedResults.returnBtnClicked()
        onLanguageSelectedChanged: newLanguageID => detailedResults.languageSelectedChanged(newLanguageID)
        onSignOutBtnClicked: detailedResults.signOutBtnClicked()
    }

    ScrollView {
        id: scroll
        objectName: "scroll"
        anchors.fill: parent
        contentWidth: availableWidth
        contentHeight: Conv.contentHeight(detailedResults.__measureMode, detailedResults.__large)
        ScrollBar.horizontal.policy: ScrollBar.AlwaysOff
        ScrollBar.vertical: ScrollBarDefault {
            objectName: "verticalScrollBar"
            parent: scroll
            anchors.right: parent.right
            anchors.top: parent.top
            visible: scroll.height < scroll.contentHeight
        }
        background: Rectangle {
            color: Colors.backgroundGray
        }

        Item {
            id: contentContainer
            objectName: "contentContainer"
            x: Sizes.lateralPadding
            y: 10
            width: scroll.contentWidth - 2 * Sizes.lateralPadding
            height: scroll.contentHeight - 20

            ColumnLayout {
                id: columnLayout
                anchors.fill: parent
                spacing: detailedResults.__rowSpacing

                GridLayout {
                    id: gridLayout2
                    objectName: "gridLayout2"
                    columns: detailedResults.getColSize()
                    rows: detailedResults.getRowSize()
                    columnSpacing: detailedResults.__columnSpacing
                    rowSpacing: detailedResults.__rowSpacing
                    flow: detailedResults.__large ? GridLayout.LeftToRight : GridLayout.TopToBottom
                    Layout.alignment: (detailedResults.__large ? Qt.AlignLeft : Qt.AlignHCenter) | Qt.AlignTop
                    Layout.fillWidth: true

                    GridLayout {
                        id: gridLayout
                        objectName: "gridLayout"
                        columns: detailedResults.getPatientTopColSize()
                        rows: detailedResults.getPatientTopRowSize()
                        columnSpacing: detailedResults.__columnSpacing
                        rowSpacing: detailedResults.__rowSpacing
                        flow: detailedResults.deviceModel ? GridLayout.TopToBottom : GridLayout.LeftToRight
                        Layout.alignment: (detailedResults.__large ? Qt.AlignHCenter : Qt.AlignLeft) | Qt.AlignTop
                        Layout.fillWidth: true
                        Layout.fillHeight: detailedResults.__measureMode === 2

                        RefractionPane {
                            id: refractionPane
                            objectName: "refractionCard"
                            visible: detailedResults.__measureMode !== 2
                            s: detailedResults.__s
                            se: detailedResults.__se
                            c: detailedResults.__c
                            a: detailedResults.__a
                            Layout.alignment: Qt.AlignTop
                            Layout.fillWidth: true
                            Layout.minimumHeight: Sizes.detailedPatientInfoCardMinimumHeight
                            Layout.minimumWidth: Sizes.detailedPatientInfoCardMinimumWidth
                            Layout.preferredHeight: Sizes.detailedPatientInfoCardpreferredHeight
                            Layout.preferredWidth: Sizes.detailedPatientInfoCardpreferredWidth
                            Layout.maximumWidth: Sizes.detailedPatientInfoCardMaximumWidthMobile
                        }

                        KeratometryPane {
                            id: keratometryPane
                            objectName: "keratometryCard"
                            visible: detailedResults.__measureMode !== 1 && detailedResults.__kErrorType === 0
                            k1Mm: detailedResults.__k1Mm
                            k2Mm: detailedResults.__k2Mm
                            k1Diopter: detailedResults.__k1Diopter
                            k2Diopter: detailedResults.__k2Diopter
                            k1Axis: Conv.axisInput(detailedResults.__k1Axis)
                            k2Axis: Conv.axisInput(detailedResults.__k2Axis)
                            kAvgMm: detailedResults.__kAvgMm
                            kAvgDiopter: detailedResults.__kAvgDiopter
                            kCylDiopter: detailedResults.__kCylDiopter
                            kCylAxis: Conv.axisInput(detailedResults.__kCylAxis)
                            Layout.alignment: Qt.AlignTop
                            Layout.fillWidth: true
                            Layout.minimumHeight: Sizes.detailedPatientInfoKeratometryCardMinimumHeight
                            Layout.minimumWidth: Sizes.detailedPatientInfoCardMinimumWidth
                            Layout.preferredHeight: Sizes.detailedPatientInfoKeratometryCardpreferredHeight
                            Layout.preferredWidth: Sizes.detailedPatientInfoCardpreferredWidth
                            Layout.maximumWidth: Sizes.detailedPatientInfoCardMaximumWidthMobile
                        }

                        PupilSizePane {
                            id: pupilSizePane
                            objectName: "pupilSizeCard"
                            visible: detailedResults.__measureMode !== 1 && detailedResults.__kErrorType === 0
                            kPupilSize: detailedResults.__pupilField("kPupilSize")
                            kPupilSizeMax: detailedResults.__pupilField("kPupilSizeMax")
                            kPupilSizeMin: detailedResults.__pupilField("kPupilSizeMin")
                            kPupilSizeStd: detailedResults.__pupilField("kPupilSizeSTD")
                            Layout.alignment: Qt.AlignTop
                            Layout.fillWidth: true
                            Layout.minimumHeight: Sizes.detailedPatientInfoCardMinimumHeight
                            Layout.minimumWidth: Sizes.detailedPatientInfoCardMinimumWidth
                            Layout.preferredHeight: Sizes.detailedPatientInfoPupilSizeCardpreferredHeight
                            Layout.preferredWidth: Sizes.detailedPatientInfoCardpreferredWidth
                            Layout.maximumWidth: Sizes.detailedPatientInfoCardMaximumWidthMobile
                        }
                    }

                    WaveFrontsMaps {
                        id: wavefrontMapSection
                        objectName: "wavefrontMapSection"
                        visible: detailedResults.__measureMode !== 2
                        aberrationsMode: detailedResults.__aberrationsMode
                        lOAhOAResults: detailedResults.__LOAHOAResults
                        lOAResults: detailedResults.__LOAResults
                        hOAResults: detailedResults.__HOAResults
                        axisVM: detailedResults.__axisVM
                        axisVM_LOA: detailedResults.__axisVM_LOA
                        axisVM_HOA: detailedResults.__axisVM_HOA
                        popUpActive: false
                        examDiameter: Conv.examDiameterBody(detailedResults.__firstRow.spotSize)
                        onMode: status => detailedResults.__aberrationsMode = status
                        onPopUpClicked: popupWaveFrontsMap.open()
                        Layout.alignment: Qt.AlignTop
                        Layout.topMargin: gridLayout2.rows === 1 ? 0 : 10
                        Layout.fillWidth: true
                        Layout.minimumHeight: Sizes.detailedWavefrontMapCardMinimumHeight
                        Layout.minimumWidth: Sizes.detailedWavefrontMapCardMinimumWidth
                        Layout.preferredHeight: Sizes.detailedWavefrontMapCardpreferredHeight
                        Layout.preferredWidth: Sizes.detailedWavefrontMapCardpreferredWidth
                        Layout.maximumWidth: Sizes.detailedWavefrontMapCarddMaximumWidth
                    }
                }

                GridLayout {
                    id: gridLayout3
                    objectName: "gridLayout3"
                    visible: detailedResults.__measureMode !== 2
                    columns: detailedResults.__large ? 2 : 1
                    rows: detailedResults.__large ? 1 : 2
                    columnSpacing: detailedResults.__columnSpacing
                    rowSpacing: detailedResults.__rowSpacing
                    flow: detailedResults.__large ? GridLayout.LeftToRight : GridLayout.TopToBottom
                    Layout.alignment: detailedResults.__large ? Qt.AlignLeft : Qt.AlignHCenter
                    Layout.fillWidth: true

                    RetinalImageQuality {
                        id: retinalImageQualitySection
                        objectName: "retinalImageQualitySection"
                        popUpActive: false
                        currentGlassesAvailable: detailedResults.__currentGlassesAvailable
                        subjectiveGlassesAvailable: detailedResults.__subjectiveGlassesAvailable
                        arcminValue: detailedResults.__arcminValue
                        imageFolder: detailedResults.__imageFolder
                        imageSerial: detailedResults.__imageSerial
                        onPopUpClicked: popupRetinalImage.open()
                        Layout.alignment: Qt.AlignTop
                        Layout.fillWidth: true
                        Layout.fillHeight: !detailedResults.__large
                        Layout.minimumHeight: detailedResults.__large ? Sizes.detailedRetinalImageCardMinimumHeight
                                                                      : Sizes.detailedRetinalImageCardMinimumHeightMobile
                        Layout.minimumWidth: Sizes.detailedRetinalImageCardMinimumWidth
                        Layout.preferredHeight: detailedResults.__large
                                                ? Sizes.detailedRetinalImageCardpreferredHeight
                                                : Sizes.detailedRetinalImageCardpreferredHeightMobile
                        Layout.preferredWidth: Sizes.detailedRetinalImageCardpreferredWidth
                        Layout.maximumWidth: detailedResults.__large ? Sizes.detailedWavefrontMapCarddMaximumWidth
                                                                     : Sizes.detailedRetinalImageCardMaximumWidthMobile
                    }

                    ZernikeCoefficient {
                        id: zernikeCoefficientsSection
                        objectName: "zernikeCoefficientsSection"
                        aberrationsMode: detailedResults.__aberrationsMode
                        popUpActive: false
                        zernikeCoefficients: detailedResults.__zernikeCoefficients
                        onMode: status => detailedResults.__aberrationsMode = status
                        onPopUpClicked: popupZernikeCoefficient.open()
                        Layout.fillWidth: true
                        Layout.minimumHeight: Sizes.detailedZernikeCoeffcientCardMinimumHeight
                        Layout.minimumWidth: Sizes.detailedZernikeCoeffcientCardMinimumWidth
                        Layout.preferredHeight: Sizes.detailedZernikeCoeffcientCardpreferredHeight
                        Layout.preferredWidth: Sizes.detailedZernikeCoeffcientCardpreferredWidth
                        Layout.maximumWidth: Sizes.detailedZernikeCoeffcientCardMaximumWidth
                    }
                }

                Item {
                    objectName: "spacer"
                    visible: !detailedResults.__large
                    Layout.preferredWidth: 1
                    Layout.preferredHeight: 35
                }
            }
        }
    }

    // The three pop-ups lie on the page's content area.
    component PopUpFrame: Popup {
        width: parent ? parent.width - 2 * Sizes.lateralPadding : 0
        height: parent ? parent.height * 0.7 : 0
        x: parent ? (parent.width - width) / 2 : 0
        y: parent ? (parent.height - height) / 2 : 0
        modal: true
        focus: true
        background: Rectangle {
            color: Colors.hvWhite
            radius: 25
        }
    }

    PopUpFrame {
        id: popupWaveFrontsMap
        objectName: "popupWaveFrontsMap"
        parent: detailedResults.contentItem

        WaveFrontsMaps {
            id: wavefrontMapSectionPopUp
            objectName: "wavefrontMapSectionPopUp"
            anchors.centerIn: parent
            width: parent.width * 0.95
            height: parent.height * 0.95
            aberrationsMode: detailedResults.__aberrationsMode
            lOAhOAResults: detailedResults.__LOAHOAResults
            lOAResults: detailedResults.__LOAResults
            hOAResults: detailedResults.__HOAResults
            axisVM: detailedResults.__axisVM
            axisVM_LOA: detailedResults.__axisVM_LOA
            axisVM_HOA: detailedResults.__axisVM_HOA
            popUpActive: true
            examDiameter: Conv.examDiameterPopUp(detailedResults.__firstRow.spotSize)
            onMode: status => detailedResults.__aberrationsMode = status
            onPopUpClicked: popupWaveFrontsMap.open()
        }
    }

    PopUpFrame {
        id: popupRetinalImage
        objectName: "popupRetinalImage"
        parent: detailedResults.contentItem
        height: parent ? parent.height * (detailedResults.__large ? 0.7 : 1) : 0

        RetinalImageQuality {
            id: retinalImageQualitySectionPopUp
            objectName: "retinalImageQualitySectionPopUp"
            anchors.centerIn: parent
            width: parent.width * 0.95
            height: parent.height * 0.95
            popUpActive: true
            currentGlassesAvailable: detailedResults.__currentGlassesAvailable
            subjectiveGlassesAvailable: detailedResults.__subjectiveGlassesAvailable
            arcminValue: detailedResults.__arcminValue
            imageFolder: detailedResults.__imageFolder
            imageSerial: detailedResults.__imageSerial
            onPopUpClicked: popupRetinalImage.open()
        }
    }

    PopUpFrame {
        id: popupZernikeCoefficient
        objectName: "popupZernikeCoefficient"
        parent: detailedResults.contentItem
        closePolicy: Popup.CloseOnPressOutside

        // Sized once it is open; a resize while open closes and reopens it at the new size.
        onOpened: {
            zernikeCoefficientSectionPopUp.width = width * 0.95
            zernikeCoefficientSectionPopUp.height = height * 0.95
        }
        function __reopen() {
            if (opened) {
                close()
                open()
            }
        }
        onWidthChanged: __reopen()
        onHeightChanged: __reopen()

        ZernikeCoefficient {
            id: zernikeCoefficientSectionPopUp
            objectName: "zernikeCoefficientSectionPopUp"
            anchors.centerIn: parent
            width: parent.width * 0.95
            height: parent.height * 0.95
            aberrationsMode: detailedResults.__aberrationsMode
            popUpActive: true
            zernikeCoefficients: detailedResults.__zernikeCoefficients
            onMode: status => detailedResults.__aberrationsMode = status
            onPopUpClicked: popupZernikeCoefficient.open()
        }
    }
}
