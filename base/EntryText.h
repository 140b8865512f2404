#pragma once

#include <QString>

// A text the user types for a patient (a name, a study ID, a form field). Control characters
// and the format characters have no place in it: a name holding U+202E shows "Rita exe.pdf" for
// "Rita" U+202E "fdp.exe", on screen and in the report, while the DICOM and CSV files keep what
// is stored; a zero-width space reads as nothing and a search for the name as it reads finds
// nothing. The forms leave them out as they are typed; the controller's published calls do the
// same for their callers.
class EntryText
{
public:
    // C0 and C1 controls, DEL and the format characters (Unicode category Cf: the direction
    // marks, embeddings and isolates, the zero-width space, U+FEFF, ...) but the zero-width
    // joiner and non-joiner, which shape scripts; a line feed only without keepLineFeeds.
    static bool isLeftOut(char32_t c, bool keepLineFeeds = false);

    // The text without those characters.
    static QString cleaned(const QString &text, bool keepLineFeeds = false);
};
