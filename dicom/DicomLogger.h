#pragma once

#include <functional>
#include <iosfwd>
#include <mutex>
#include <string>

enum class LogLevel { Debug = 0, Info = 1, Warn = 2, Error = 3 };

using LogCallback = std::function<void(LogLevel, const std::string &)>;

// The one log of the DICOM code: filters by level, then hands each line to the installed
// callback or, before one is installed, writes it with its level prefix to standard error.
class DicomLogger
{
public:
    static DicomLogger &instance();

    void log(LogLevel level, const std::string &message);
    void setCallback(LogCallback callback);

    // "[DEBUG] ", "[INFO]  ", "[WARN]  ", "[ERROR] "; empty for an unknown level.
    static const char *prefix(LogLevel level);

    DicomLogger(const DicomLogger &) = delete;
    DicomLogger &operator=(const DicomLogger &) = delete;

private:
    DicomLogger();

    LogLevel minLevel = LogLevel::Info;
    bool enabled = true;
    std::mutex mutex;
    std::ostream *stream;
    LogCallback callback;
};

void dicomLog(LogLevel level, const std::string &message);
