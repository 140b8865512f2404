#pragma once

#include <QString>

// The dotted-version rules of the update checks. Pure.
class UpdateVersions
{
public:
    // The application-wide rule: non-digits other than "." removed, first three parts compared
    // as integers (missing, empty or invalid parts are 0).
    static bool isLowerThan(const QString &version, const QString &minimum);

    // A text with anything but digits and dots becomes its first run of them, "0.0.0" without one.
    static QString cleanFirmwareVersion(const QString &version);
    // Whether a version can be read from the text at all: it holds a number, dotted or not.
    static bool isReadableVersion(const QString &version);
    // True when latest is newer than the device's version (both cleaned, three parts).
    static bool firmwareIsNewer(const QString &deviceVersion, const QString &latest);
    // Three parts, no cleaning.
    static bool appIsNewer(const QString &ownVersion, const QString &latest);
    // Two parts only: translation versions differing in the third part count as equal.
    static bool languageIsNewer(const QString &current, const QString &latest);

    // Compares the first `parts` parts; missing or non-numeric parts count as 0.
    static int compareParts(const QString &a, const QString &b, int parts);
};
