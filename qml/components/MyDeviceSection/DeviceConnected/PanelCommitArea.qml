import QtQuick

// Over a page that hosts the patient panel: while a field of the panel is open, a press
// anywhere on the page beside the panel's pane takes the focus from it, which commits it, and
// goes on to whatever lies there. The pane's own presses are the pane's (a suggestion picked
// keeps the study ID open).
MouseArea {
    id: area

    // The panel shown, or null.
    property Item panel: null

    anchors.fill: parent
    z: 10000
    enabled: panel !== null && panel.hasInputFocus
    onPressed: mouse => {
        mouse.accepted = false
        if (area.panel !== null && !area.panel.paneContains(area, mouse.x, mouse.y))
            area.panel.commitOpenField()
    }
}
