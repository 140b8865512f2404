.pragma library

// The one version rule of the interface, the same as the back end's: a version is the first
// run of digits and dots in its text ("0.0.0" when there is none), and its first three dotted
// parts compare as integers, a missing, empty or unreadable part counting 0. Taking only the
// first run keeps text inside a version ("8.0 build 12", "7.9.9-rc10") from joining numbers
// into a newer one.

function __parts(version) {
    const text = (version === undefined || version === null) ? "" : String(version)
    const found = text.match(/[0-9.]+/)
    const split = (found ? found[0] : "0.0.0").split(".")
    const numbers = []
    for (let i = 0; i < 3; ++i) {
        const part = split[i]
        const n = (part === undefined || part.length === 0) ? 0 : parseInt(part, 10)
        numbers.push(isNaN(n) ? 0 : n)
    }
    return numbers
}

// Whether `version` is older than `minimum`.
function isVersionLowerThan(version, minimum) {
    const a = __parts(version)
    const b = __parts(minimum)
    for (let i = 0; i < 3; ++i) {
        if (a[i] !== b[i])
            return a[i] < b[i]
    }
    return false
}

// Whether `version` is `minimum` or later.
function isVersionAtLeast(version, minimum) {
    return !isVersionLowerThan(version, minimum)
}
