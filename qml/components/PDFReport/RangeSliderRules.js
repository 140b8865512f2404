.pragma library

// The pure rules of the threshold range slider: its seven valid positions (slider units 0 to 5)
// with their thresholds in diopters, the snapping and separation of a moved handle and the
// geometry of its bars.

var validValues = [0.16, 0.88, 1.585, 2.3, 3.03, 3.734, 4.457]
var valueMapping = {
    "0.16": 0.5, "0.88": 1, "1.585": 1.5, "2.3": 2, "3.03": 2.5, "3.734": 3, "4.457": 3.5
}
var minSeparation = 0.70
var range = 5

// The valid position nearest to `value`; on equal distances the lower one.
function snapToValidValue(value) {
    let best = validValues[0]
    for (let i = 1; i < validValues.length; ++i) {
        if (Math.abs(value - validValues[i]) < Math.abs(value - best))
            best = validValues[i]
    }
    return best
}

// The threshold of a position, undefined for a position that is none of the seven.
function thresholdAt(position) {
    const t = valueMapping[String(position)]
    return t === undefined ? undefined : t
}

// The position of a threshold, undefined for a threshold that is none of the seven.
function positionOf(threshold) {
    for (const key in valueMapping) {
        if (valueMapping[key] === threshold)
            return Number(key)
    }
    return undefined
}

// A move of the first handle to `value` with the second at `second`: where it rests and the
// threshold it reports (undefined: none, it rests off a valid position beside the second).
function moveFirst(value, second) {
    let v = snapToValidValue(value)
    if (v >= second - minSeparation)
        v = second - minSeparation
    return { value: v, threshold: thresholdAt(v) }
}

function moveSecond(value, first) {
    let v = snapToValidValue(value)
    if (v <= first + minSeparation)
        v = first + minSeparation
    return { value: v, threshold: thresholdAt(v) }
}

// The order in which the two handles take their positions: the control keeps the first at or
// below the second at each assignment, so when the second rises it goes first.
function placeSecondFirst(newSecond, currentSecond) {
    return newSecond !== undefined && newSecond > currentSecond
}

// The centre of a handle on a slider `width` wide.
function handleCentre(width, value) {
    return width * value / range
}

// The widths of the three bars: green from 15 left of the slider to the first handle, orange
// between the handles, red from the second handle to the slider's right edge.
function barWidths(width, first, second) {
    const good = handleCentre(width, first) + 15
    const regular = handleCentre(width, second - first)
    return { good: good, regular: regular, bad: width - handleCentre(width, second) }
}

// A band's label: its word while the bar is wider than the label, "..." otherwise.
function bandLabel(barWidth, labelWidth, word) {
    return barWidth > labelWidth ? word : "..."
}
