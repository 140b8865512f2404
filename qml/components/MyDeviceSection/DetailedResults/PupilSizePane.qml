import QtQuick
import "../../../global/."
import "DetailedConversions.js" as Conv

// The pupil diameter statistics of the result in mm: Mean and SD left, Max and Min right.
ResultCardFrame {
    id: root

    required property double kPupilSize
    required property double kPupilSizeStd
    required property double kPupilSizeMax
    required property double kPupilSizeMin

    title: HvLanguage.translatedText.DetailedResults.PupilSize
    tooltipText: HvLanguage.translatedText.DetailedResults.PupilSizeTooltip
    titleName: "pupilSizeText"
    surfaceName: "pupilSizePane"

    PaneTable {
        anchors.fill: parent
        leftLabels: [HvLanguage.translatedText.DetailedResults.PupilMean, HvLanguage.translatedText.DetailedResults.PupilSd]
        leftValues: [Conv.pupilText(root.kPupilSize), Conv.pupilText(root.kPupilSizeStd)]
        rightLabels: [HvLanguage.translatedText.DetailedResults.PupilMax, HvLanguage.translatedText.DetailedResults.PupilMin]
        rightValues: [Conv.pupilText(root.kPupilSizeMax), Conv.pupilText(root.kPupilSizeMin)]
        leftValueNames: ["meanValue", "sdValue"]
        rightValueNames: ["maxValue", "minValue"]
    }
}
