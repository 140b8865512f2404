.pragma library

// Rules of the wavefront map, the colour legend, the Zernike chart and the retinal view, kept
// free of items so that they are tested directly.

// A coefficient that is missing or not a finite number counts as 0.
function coefficient(list, index) {
    if (!list || index >= list.length)
        return 0
    const v = Number(list[index])
    return isFinite(v) ? v : 0
}

// Entries first..last of a coefficient list, zeros where the list has none.
function coefficients(list, first, last) {
    const values = []
    for (let j = first; j <= last; ++j)
        values.push(coefficient(list, j))
    return values
}

// Root of the sum of the squares (not divided by the count).
function rms(values) {
    let sum = 0
    for (let i = 0; i < values.length; ++i) {
        const v = Number(values[i])
        if (isFinite(v))
            sum += v * v
    }
    return Math.sqrt(sum)
}

function rmsText(value) {
    return "RMS: " + value.toFixed(2) + " µm"
}

// Value range of the bar chart: always holding 0, ten per cent beyond the longest bar on each
// side, bounds moved outwards to the next tenth; a bound below 0.001 in size becomes 0, and
// a set of zeros gets -0.1 to 0.1.
function chartRange(values) {
    let hi = 0
    let lo = 0
    for (let i = 0; i < values.length; ++i) {
        const v = Number(values[i])
        if (!isFinite(v))
            continue
        hi = Math.max(hi, v)
        lo = Math.min(lo, v)
    }
    hi *= 1.10
    lo *= 1.10
    let max = Math.ceil(hi * 10) / 10
    let min = Math.floor(lo * 10) / 10
    if (Math.abs(max) < 0.001)
        max = 0
    if (Math.abs(min) < 0.001)
        min = 0
    // An axis of no length is refused by the chart, which would keep the last set's labels.
    if (max === 0 && min === 0) {
        max = 0.1
        min = -0.1
    }
    return { "max": max, "min": min }
}

// The value under the pointer of a bar.
function hoverText(value) {
    return Number(value).toFixed(4)
}

// The maximum that the map's selected tab picks: LOA + HOA, else LOA, else HOA.
function selectedMaximum(loaHoaVisible, loaVisible, axisVM, axisVM_LOA, axisVM_HOA) {
    if (loaHoaVisible)
        return axisVM
    if (loaVisible)
        return axisVM_LOA
    return axisVM_HOA
}

// The symmetric bound M of the map's vertical axis and of its legend: the smallest multiple of
// 0.1 not below the maximum, so that no peak is cut off, and at least 0.1 once a surface is
// there, so that a flat or tiny surface still has a range to be drawn in. 0 before any surface.
function mapBound(maximum, surfaceArrived) {
    let v = Number(maximum)
    if (!isFinite(v) || v < 0)
        v = 0
    let m = Number((Math.ceil(v * 10 - 1e-9) / 10).toFixed(1))
    if (surfaceArrived && m < 0.1)
        m = 0.1
    return m
}

// The nine labels of the colour legend, top to bottom: two decimals below 1 µm, so that the
// quarter steps of a small bound stay apart, and a value that rounds to zero without its sign.
function legendLabels(maximum, minimum) {
    const bound = Math.max(Math.abs(maximum), Math.abs(minimum))
    const decimals = bound < 1 ? 2 : 1
    const f = function(v) {
        const text = v.toFixed(decimals)
        return Number(text) === 0 ? (0).toFixed(decimals) : text
    }
    return [f(maximum), f(3 * maximum / 4), f(2 * maximum / 4), f(1 * maximum / 4), f(0),
            f(1 * minimum / 4), f(2 * minimum / 4), f(3 * minimum / 4), f(minimum)]
}

function examDiameterText(label, diameter) {
    return label + ": " + Number(diameter).toFixed(2) + " mm "
}

// Shown in the page's copy only: on a Large screen, or a Medium one not turned to landscape.
function zoomButtonVisible(popUpActive, screenType, horizontallyPlaced) {
    if (popUpActive)
        return false
    return screenType === 2 || (screenType === 1 && !horizontallyPlaced)
}

// The retinal content grid by screen type: 0 Small, 1 Medium, 2 Large. flow 0 is
// GridLayout.LeftToRight, 1 GridLayout.TopToBottom.
function retinalGrid(screenType) {
    if (screenType === 2)
        return { "columns": 3, "rows": 1, "flow": 0 }
    if (screenType === 1)
        return { "columns": 1, "rows": 3, "flow": 1 }
    return { "columns": 1, "rows": 2, "flow": 1 }
}

// A number of the arc-minute axes; the negation of 0 reads "0".
function arcminText(value) {
    const v = Math.round(Number(value))
    return v === 0 ? "0" : String(v)
}

// Letter image of a correction: 0 Uncorrected, 1 Autorefraction, 2 Subjective, 3 Current glasses.
const letterImages = ["LetterConvUncorrected.png", "LetterConvAutorrefraction.png",
                      "LetterConvSubjectiveRefraction.png", "LetterConvCurrentGlasses.png"]

// The image to show: nothing while the page has no folder of its own answer.
function letterImageUrl(folder, correction) {
    const base = String(folder || "")
    if (base === "")
        return ""
    return (base.endsWith("/") ? base : base + "/") + letterImages[correction]
}

// One pixel size for a row of tab labels: the largest whole size up to `size` at which the widest
// label (`widths`, measured at `size`) fits `room`, and not below `minimum`.
function sharedLabelSize(widths, room, size, minimum) {
    const widest = Math.max.apply(null, [0].concat(widths.filter(isFinite)))
    if (widest <= room)
        return size
    return Math.max(minimum, Math.min(size, Math.floor(size * room / widest)))
}
