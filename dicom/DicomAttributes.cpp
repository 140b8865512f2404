#include "DicomAttributes.h"

#include "DicomLogger.h"

#include <dcmtk/dcmdata/dctag.h>

#include <cstdio>
#include <iomanip>
#include <locale>
#include <sstream>

namespace DicomAttributes {

std::size_t maxTextBytes(DcmEVR vr)
{
    switch (vr) {
    case EVR_SH:
        return 16;
    case EVR_LO:
        return 64;
    case EVR_PN:
        return 64;
    case EVR_ST:
        return 1024;
    case EVR_LT:
        return 10240;
    default:
        return 0;
    }
}

std::string cutUtf8(const std::string &text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    std::size_t end = maxBytes;
    // Step back over continuation bytes so that the cut falls before a whole character.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

namespace {

std::string tagText(const DcmTagKey &tag)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "(%04X,%04X)", tag.getGroup(), tag.getElement());
    return buf;
}

// PN: each component group ("=" separated) on its own.
std::string cutPersonName(const std::string &value, std::size_t maxBytes, bool &cut)
{
    std::string out;
    std::string component; // the current group
    auto flush = [&]() {
        const std::string c = cutUtf8(component, maxBytes);
        cut = cut || c.size() != component.size();
        out += c;
        component.clear();
    };
    for (char ch : value) {
        if (ch == '=') {
            flush();
            out += ch;
        } else {
            component += ch;
        }
    }
    flush();
    return out;
}

// VRs whose backslash separates values: in a typed text it would split one value into several.
bool backslashSeparatesValues(DcmEVR vr)
{
    return vr == EVR_SH || vr == EVR_LO || vr == EVR_PN || vr == EVR_UC;
}

} // namespace

OFCondition putText(DcmItem *item, const DcmTagKey &tagKey, const std::string &value)
{
    if (!item)
        return EC_IllegalCall;
    const DcmTag tag(tagKey);
    const DcmEVR vr = tag.getEVR();
    const std::size_t limit = maxTextBytes(vr);
    std::string text = value;
    if (backslashSeparatesValues(vr) && text.find('\\') != std::string::npos) {
        for (char &c : text) {
            if (c == '\\')
                c = '/';
        }
        dicomLog(LogLevel::Warn, "Text of " + tagText(tagKey) + " holds a backslash, the value separator of its VR " +
                                     tag.getVRName() + "; written as /");
    }
    if (limit > 0) {
        bool cut = false;
        if (vr == EVR_PN) {
            text = cutPersonName(text, limit, cut);
        } else if (text.size() > limit) {
            text = cutUtf8(text, limit);
            cut = true;
        }
        if (cut)
            dicomLog(LogLevel::Warn, "Text of " + tagText(tagKey) + " too long for its VR " + tag.getVRName() +
                                         ", cut to " + std::to_string(limit) + " bytes");
    }
    return item->putAndInsertString(tag, text.c_str(), OFstatic_cast(Uint32, text.size()), OFTrue);
}

std::string fixed(double value, int decimals)
{
    // printf follows LC_NUMERIC, which Qt takes from the environment: a German locale would
    // write "12,000000", not a decimal string.
    std::ostringstream s;
    s.imbue(std::locale::classic());
    s << std::fixed << std::setprecision(decimals) << value;
    return s.str();
}

} // namespace DicomAttributes
