#include "EntryText.h"

#include <QStringView>

bool EntryText::isLeftOut(char32_t c, bool keepLineFeeds)
{
    if (c == U'\n' && keepLineFeeds)
        return false;
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
        return true;
    // The joiners choose a letter's form (Persian, the Indic scripts, emoji sequences).
    if (c == 0x200C || c == 0x200D)
        return false;
    return QChar::category(c) == QChar::Other_Format;
}

QString EntryText::cleaned(const QString &text, bool keepLineFeeds)
{
    QString out;
    out.reserve(text.size());
    // By code point: the tag characters (U+E0001, U+E0020-U+E007F) lie beyond U+FFFF.
    const QStringView view(text);
    for (qsizetype i = 0; i < view.size();) {
        const QChar c = view.at(i);
        const bool pair = c.isHighSurrogate() && i + 1 < view.size() && view.at(i + 1).isLowSurrogate();
        const char32_t code = pair ? QChar::surrogateToUcs4(c, view.at(i + 1)) : c.unicode();
        const qsizetype length = pair ? 2 : 1;
        if (!isLeftOut(code, keepLineFeeds))
            out.append(view.mid(i, length));
        i += length;
    }
    return out;
}
