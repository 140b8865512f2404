import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "menu"

// The report entry without measurements: the report error page with its red icon and one Ok.
MenuScene {
    page: ENUMS.PATIENT_PAGE
    entry: "pdfReportEntry"
}
