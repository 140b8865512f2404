.pragma library

// The connectivity check of the Support pages. The controller answers each check with its id
// (connectivityChecked); a page keeps its open checks in a map of its own and hands every
// answer to deliver(), so a destroyed page, whose handler is gone, drops its answers.

// Starts a check; `pending` is the page's map of open checks. An unusable address (id 0)
// answers false before the function returns.
function isInternetAvailable(controller, pending, callback) {
    const id = controller.checkConnectivity()
    if (!(id > 0)) {
        callback(false)
        return 0
    }
    pending[id] = callback
    return id
}

// One answer: the callback of its id runs once and is forgotten; an unknown id does nothing.
function deliver(pending, requestId, online) {
    const callback = pending[requestId]
    if (callback === undefined)
        return false
    delete pending[requestId]
    callback(online === true)
    return true
}
