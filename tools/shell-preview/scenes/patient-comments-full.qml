import QtQuick
import "patient"

// A comment at the 255-character limit: the counter reads 255/255 and the box cuts the text.
PatientPanelScene {
    readonly property int sceneHeight: panelHeight + 40
    fields: ({ "additionalComments": ("Reports headaches after long reading sessions; prefers the old frame. "
                                      + "Asked to come back in six months with the current glasses. ").repeat(3).slice(0, 255) })
}
