/*
 * Sends the messages of the DICOM code through one process-wide logger, with dicomLog as the short
 * way in. Level filtering comes first, then a mutex keeps lines from different threads apart.
 */
#include "DicomLogger.h"

#include <iostream>

DicomLogger::DicomLogger()
    : stream(&std::cerr)
{}

DicomLogger &DicomLogger::instance()
{
    static DicomLogger logger;
    return logger;
}

const char *DicomLogger::prefix(LogLevel level)
{
    switch (level) {
    case LogLevel::Debug:
        return "[DEBUG] ";
    case LogLevel::Info:
        return "[INFO]  ";
    case LogLevel::Warn:
        return "[WARN]  ";
    case LogLevel::Error:
        return "[ERROR] ";
    }
    return "";
}

void DicomLogger::log(LogLevel level, const std::string &message)
{
    if (!enabled || static_cast<int>(level) < static_cast<int>(minLevel))
        return;
    std::lock_guard<std::mutex> guard(mutex);
    if (callback) {
        // Runs with the mutex held, so a callback must not log here or call setCallback: the mutex
        // is not recursive.
        callback(level, message);
        return;
    }
    *stream << prefix(level) << message << std::endl;
}

void DicomLogger::setCallback(LogCallback newCallback)
{
    // Waits for a running callback to finish before replacing it; an empty function brings back
    // the standard error output.
    std::lock_guard<std::mutex> guard(mutex);
    callback = std::move(newCallback);
}

void dicomLog(LogLevel level, const std::string &message)
{
    DicomLogger::instance().log(level, message);
}
