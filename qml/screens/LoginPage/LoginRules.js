.pragma library

// Rules of the login screens that need no item.

// The PIN step's answer to OK: "short" while either entry has 3 characters or fewer after
// trimming (nothing happens), "mismatch" when the entries differ as typed, else "ok". The PIN
// is stored as typed, so entries that differ only in surrounding blanks must not pass.
function pinStepOutcome(first, second) {
    if (!pinStepLongEnough(first, second))
        return "short"
    return first === second ? "ok" : "mismatch"
}

// Both entries are longer than 3 characters after trimming (OK turns orange).
function pinStepLongEnough(first, second) {
    return String(first).trim().length > 3 && String(second).trim().length > 3
}

// "Try again in 30 seconds" from its two translated pieces.
function lockOutText(tryAgainIn, seconds, secondsText) {
    return tryAgainIn + " " + Math.max(0, Math.floor(seconds)) + " " + secondsText
}
