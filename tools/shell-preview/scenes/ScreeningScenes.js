.pragma library

// Helpers of the screening scenes.

// Width of the menu's pane that holds the screening settings: 360, or the window less 20 on
// small windows.
function paneWidth(windowWidth) {
    return windowWidth < 576 ? windowWidth - 20 : 360
}

// A measurement the fixture's refraction guideline fails (hyperopia above 1.5 D) with
// keratometry values inside its cut-off.
function failingMeasurement() {
    return { "hyperopia": 2.0, "myopia": -0.5, "astigmatism": 0.25, "measureMode": 0, "kErrorType": 0,
             "serialNumber": "K2100123", "kAstigmatism": 1.25 }
}
