/*
 * Builds the UIDs of the DICOM files and checks date and time texts. Study UIDs are derived from
 * serial number, date and patient ID, so equal inputs meet in the same study; series and instance
 * UIDs end in a time stamp instead. The hashes must stay as they are, or new files would no longer
 * join existing studies.
 */
#include "DicomUids.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace DicomUids {

namespace {

bool allDigits(const std::string &text)
{
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// Expects digits only and a range inside the text; callers check both first. In "20240315",
// position 4 and length 2 give 3.
int number(const std::string &text, std::size_t pos, std::size_t len)
{
    int v = 0;
    for (std::size_t i = pos; i < pos + len; ++i)
        v = v * 10 + (text[i] - '0');
    return v;
}

// With a 27-character root and a one-digit model this is 27 + 3 + 1 + 1 + 12 = 44 characters. The
// study and instance endings add at most 20 more, which exactly reaches the limit of 64.
std::string prefix(const std::string &root, int modelDigit, const std::string &serialHash)
{
    return root + ".2." + std::to_string(modelDigit) + "." + serialHash.substr(0, UidSerialDigits);
}

} // namespace

uint64_t fnv1a64(const std::string &bytes)
{
    uint64_t hash = 14695981039346656037ULL;
    // Unsigned bytes matter: a negative char would be sign-extended and change the hash of
    // non-ASCII text.
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 1099511628211ULL;
    }
    return hash;
}

std::string serialHash(const std::string &serialNumber)
{
    return std::to_string(fnv1a64(serialNumber)).substr(0, 16);
}

std::string utcTimestamp(int64_t msSinceEpoch)
{
    const std::time_t seconds = static_cast<std::time_t>(msSinceEpoch / 1000);
    const int ms = static_cast<int>(msSinceEpoch % 1000);
    std::tm utc{};
#ifdef _WIN32
    gmtime_s(&utc, &seconds);
#else
    gmtime_r(&seconds, &utc);
#endif
    char buf[32];
    const std::size_t n = std::strftime(buf, sizeof buf, "%Y%m%d%H%M%S", &utc);
    // Zero padding keeps the length at 17 digits: 1005 ms after the epoch gives
    // "19700101000001005".
    std::snprintf(buf + n, sizeof buf - n, "%03d", ms);
    return buf;
}

std::string utcTimestamp()
{
    using namespace std::chrono;
    return utcTimestamp(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

std::string nextUniqueTimestamp()
{
    using namespace std::chrono;
    static std::atomic<int64_t> last{0};
    int64_t now = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    int64_t prev = last.load();
    int64_t next;
    do {
        // If the clock stands still or goes back, the stamp moves on by one: now 1000 and prev
        // 1000 give 1001. A failed exchange reloads prev, so a competing thread's stamp is never
        // handed out again.
        next = now > prev ? now : prev + 1;
    } while (!last.compare_exchange_weak(prev, next));
    return utcTimestamp(next);
}

int modelDigit(const std::string &model)
{
    return model == "Zenvara One Pro" ? 2 : 1;
}

bool isValidUidRoot(const std::string &root)
{
    if (root.empty() || root.size() > MaxUidRootLength)
        return false;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = root.find('.', start);
        const std::string part = root.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        // An empty part means a leading, trailing or double dot. "0" alone is valid, "02" is not.
        if (part.empty() || !allDigits(part) || (part.size() > 1 && part[0] == '0'))
            return false;
        if (dot == std::string::npos)
            return true;
        start = dot + 1;
    }
}

std::string makeStudyUid(const std::string &root, int modelDigit, const std::string &serialHash,
                         const std::string &date, const std::string &patientId)
{
    // Leading digits of a decimal number never start with a superfluous zero, so the shortened
    // hash remains a valid UID component.
    const std::string patient = std::to_string(fnv1a64(patientId)).substr(0, UidPatientDigits);
    return prefix(root, modelDigit, serialHash) + ".2." + date + "." + patient;
}

// Uniqueness rests on the caller's time stamp here; the overload without one draws a fresh stamp.
std::string makeInstanceUid(const std::string &root, int modelDigit, const std::string &serialHash,
                            const std::string &timestamp)
{
    return prefix(root, modelDigit, serialHash) + ".2." + timestamp;
}

std::string makeInstanceUid(const std::string &root, int modelDigit, const std::string &serialHash)
{
    return makeInstanceUid(root, modelDigit, serialHash, nextUniqueTimestamp());
}

std::string makeSeriesUid(const std::string &root, int modelDigit, const std::string &serialHash,
                          const std::string &timestamp)
{
    // The 3 keeps a series UID distinct from an instance UID made with the same time stamp.
    return prefix(root, modelDigit, serialHash) + ".3." + timestamp;
}

bool isValidDicomDate(const std::string &text)
{
    if (text.size() != 8 || !allDigits(text))
        return false;
    const int year = number(text, 0, 4);
    const int month = number(text, 4, 2);
    const int day = number(text, 6, 2);
    return year >= 1900 && year <= 2100 && month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

bool isValidDicomTime(const std::string &text)
{
    // Exactly HHmmss: shorter forms and fractions of a second are rejected.
    if (text.size() != 6 || !allDigits(text))
        return false;
    return number(text, 0, 2) <= 23 && number(text, 2, 2) <= 59 && number(text, 4, 2) <= 59;
}

} // namespace DicomUids
