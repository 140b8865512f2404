#pragma once

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcitem.h>

#include <string>

// Writing attributes by tag number, the VR taken from the data dictionary.
namespace DicomAttributes {

// Inserts `value` as text, replacing an existing value. A text longer than its VR allows
// (SH 16, LO 64, PN 64 per component group, ST 1024, LT 10240 bytes) is cut at a character boundary
// and a warning names the attribute. In SH, LO, PN and UC a backslash, their value separator, becomes
// "/" (with a warning), so that a typed text stays one value.
OFCondition putText(DcmItem *item, const DcmTagKey &tag, const std::string &value);

// Cuts UTF-8 text to at most `maxBytes` bytes without splitting a character.
std::string cutUtf8(const std::string &text, std::size_t maxBytes);

// The byte limit of a text VR, 0 when it has none that is checked here.
std::size_t maxTextBytes(DcmEVR vr);

// Fixed notation, six decimals unless asked otherwise, with a "." whatever the process locale
// (a DS value).
std::string fixed(double value, int decimals = 6);

// Non-zero, a NaN included.
inline bool nonZero(double value)
{
    return !(value == 0.0);
}

} // namespace DicomAttributes
