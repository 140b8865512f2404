#pragma once

#include <QString>

// A text the user types for a patient (a name, a study ID, a form field). Control characters
// and the bidirectional controls have no place in it: a name holding U+202E shows
// "Rita exe.pdf" for "Rita" U+202E "fdp.exe", on screen and in the report, while the DICOM and
// CSV files keep what is stored. The forms leave them out as they are typed; the controller's
// published calls do the same for their callers.
class EntryText
{
public:
    // C0 and C1 controls, DEL, U+200E-U+200F, U+202A-U+202E and U+2066-U+2069; a line feed
    // only without keepLineFeeds.
    static bool isLeftOut(char16_t c, bool keepLineFeeds = false);

    // The text without those characters.
    static QString cleaned(const QString &text, bool keepLineFeeds = false);
};
