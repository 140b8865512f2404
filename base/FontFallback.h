#pragma once

#include <QString>
#include <QStringList>

// Fonts for the scripts that the application's own fonts (Liberation Sans, Libre Franklin) lack:
// Chinese, Japanese and Korean come from Noto Sans CJK (Debian's fonts-noto-cjk). Every variant
// covers all these scripts; they differ in the forms of the shared Han characters, so the
// variant of the language comes first.
namespace FontFallback {

// The Noto Sans CJK families, the one whose Han forms suit `languageCode` first ("JA" Japanese,
// "ZHT" Traditional Chinese, any other code Simplified Chinese).
QStringList cjkFamilies(const QString &languageCode);

// `primary` followed by the CJK families: the font families of a QFont (QFont::setFamilies).
QStringList withCjkFallback(const QString &primary, const QString &languageCode);

} // namespace FontFallback
