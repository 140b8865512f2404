/*
 * Builds ordered font family lists in which the language only moves its own variant to the front,
 * and all four variants stay.
 */
#include "FontFallback.h"

namespace FontFallback {

QStringList cjkFamilies(const QString &languageCode)
{
    const QString sc = QStringLiteral("Noto Sans CJK SC");
    const QString tc = QStringLiteral("Noto Sans CJK TC");
    const QString jp = QStringLiteral("Noto Sans CJK JP");
    const QString kr = QStringLiteral("Noto Sans CJK KR");
    if (languageCode == QLatin1String("JA"))
        return {jp, sc, tc, kr};
    if (languageCode == QLatin1String("ZHT"))
        return {tc, sc, jp, kr};
    // Codes are compared exactly, so "ja" also ends here.
    return {sc, tc, jp, kr};
}

QStringList withCjkFallback(const QString &primary, const QString &languageCode)
{
    QStringList families;
    // An empty name is left out, so the list then starts with a CJK family.
    if (!primary.isEmpty())
        families << primary;
    return families + cjkFamilies(languageCode);
}

} // namespace FontFallback
