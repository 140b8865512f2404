.pragma library

// The window's message when the patient database is not in use: what is wrong, what that means
// for the session, the file kept and the copy taken before its last migration. `problem` is
// MainController.databaseProblem, `t` the Messages table of HvLanguage.translatedText.

const CAUSE_TEXTS = {
    "damaged": "DbDamagedMsg",
    "newer": "DbNewerMsg",
    "readOnly": "DbReadOnlyMsg",
    "linked": "DbLinkedMsg",
    "inUse": "DbInUseMsg",
    "notADatabase": "DbNotADatabaseMsg",
    "notOpened": "DbNotOpenedMsg",
    "notMigrated": "DbNotOpenedMsg"
}

function __text(t, id) {
    const v = t ? t[id] : undefined
    return (v === undefined || v === null) ? "" : String(v)
}

// True when there is something to tell.
function shown(problem) {
    return !!problem && typeof problem.cause === "string" && problem.cause.length > 0
}

// The message's first line: the cause (an unknown one reads as "could not be opened").
function causeText(problem, t) {
    if (!shown(problem))
        return ""
    return __text(t, CAUSE_TEXTS[problem.cause] || "DbNotOpenedMsg")
}

// What follows it: nothing is written (a file another program holds: until it lets go, as the
// application tries again), the file (or, without one, its folder) and the backup.
function detailText(problem, t) {
    if (!shown(problem))
        return ""
    const lines = [__text(t, problem.cause === "inUse" ? "DbInUseWaitMsg" : "DbNotWrittenMsg")]
    const file = String(problem.file || "")
    const folder = String(problem.folder || "")
    if (file.length > 0)
        lines.push(__text(t, "DbKeptMsg").replace("%1", file))
    else if (folder.length > 0)
        lines.push(__text(t, "DbFolderMsg").replace("%1", folder))
    const backup = String(problem.backup || "")
    if (backup.length > 0)
        lines.push(__text(t, "DbBackupMsg").replace("%1", backup))
    return lines.filter(line => line.length > 0).join("\n")
}
