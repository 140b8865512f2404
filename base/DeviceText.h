#pragma once

#include <QString>

// A device text that becomes an identity or a stored column (serial number, software version).
// The device writes them in a field of 32 characters; quotes, path separators and control or
// format characters have no place in them, and would end up in file names, SQL text or the log.
class DeviceText
{
public:
    static constexpr int MaxLength = 32;

    // True for text of at most MaxLength characters without those characters; "" is valid.
    static bool isValid(const QString &text);
};
