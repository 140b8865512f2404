import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0

// A file or folder dialog opened by the controller (MainController.chooseFile): the widgets'
// dialog saves on one click and reads "Save", which the Quick dialog of this Qt does not.
// It opens in `currentFolder` (the Documents folder when empty) proposing `proposedName`, and
// answers accepted() with `selectedFile` (a file URL) or rejected().
QtObject {
    id: root

    enum Mode { Save, Open, Folder }

    property int fileMode: FileChooser.Mode.Save
    property string title: ""
    property string currentFolder: ""
    property string proposedName: ""
    property var nameFilters: []
    property string defaultSuffix: ""
    property bool confirmOverwrite: true
    // Said in a save dialog while the typed name is longer than the disk takes.
    property string nameTooLongText: ""

    // The chosen file or folder of the last accepted dialog.
    property string selectedFile: ""
    readonly property bool opened: __requestId !== 0

    signal accepted()
    signal rejected()

    property int __requestId: 0

    function request() {
        return {
            "mode": fileMode === FileChooser.Mode.Folder ? "folder" : fileMode === FileChooser.Mode.Open ? "open" : "save",
            "title": String(title),
            "folder": String(currentFolder),
            "name": String(proposedName),
            "filters": nameFilters,
            "suffix": String(defaultSuffix),
            "confirmOverwrite": confirmOverwrite,
            "nameTooLongText": String(nameTooLongText)
        }
    }

    function open() {
        __requestId = MainController.chooseFile(request())
    }

    // Ends the dialog as cancelled (a page hidden while it is open).
    function reject() {
        if (__requestId === 0)
            return
        __requestId = 0
        rejected()
    }

    property Connections __answers: Connections {
        target: MainController
        function onFileChosen(requestId, url) {
            if (requestId !== root.__requestId || requestId === 0)
                return
            root.__requestId = 0
            if (String(url) === "") {
                root.rejected()
                return
            }
            root.selectedFile = String(url)
            root.accepted()
        }
    }
}
