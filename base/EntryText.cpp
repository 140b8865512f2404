#include "EntryText.h"

bool EntryText::isLeftOut(char16_t c, bool keepLineFeeds)
{
    if (c == u'\n' && keepLineFeeds)
        return false;
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

QString EntryText::cleaned(const QString &text, bool keepLineFeeds)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (!isLeftOut(c.unicode(), keepLineFeeds))
            out.append(c);
    }
    return out;
}
