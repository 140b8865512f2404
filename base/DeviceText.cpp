/*
 * Checks a text against a length limit and refused characters, and changes nothing in it.
 */
#include "DeviceText.h"

bool DeviceText::isValid(const QString &text)
{
    if (text.size() > MaxLength)
        return false;
    for (const QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('/') || c == QLatin1Char('\\'))
            return false;
        const QChar::Category category = c.category();
        // The loop sees UTF-16 units, so a character beyond U+FFFF arrives as two surrogates and
        // is refused.
        if (category == QChar::Other_Control || category == QChar::Other_Format || category == QChar::Other_Surrogate ||
            category == QChar::Other_NotAssigned || category == QChar::Separator_Line ||
            category == QChar::Separator_Paragraph)
            return false;
    }
    return true;
}
