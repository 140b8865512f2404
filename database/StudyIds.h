#pragma once

#include <QString>

// Generated study IDs: "00001" first, then the successor of the last one.
class StudyIds
{
public:
    static QString firstId() { return QStringLiteral("00001"); }

    // From the last character: '9' -> '0', 'z' -> 'a', 'Z' -> 'A' carry to the left; any other
    // character takes the next UTF-16 code and ends the step. All carried: "a" in front.
    static QString nextStudyId(const QString &id);
};
