#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

#include <array>

// The 17 interface languages in their fixed order: the position is the index in the
// language menu, the validation order and the order of the settings flags.
struct LanguageCode
{
    const char *code;
    const char *column; // column of the language's texts in the translation database
    const char *shownName;
};

class LanguageCodes
{
public:
    static constexpr int Count = 17;
    static const std::array<LanguageCode, Count> &all();
    static QStringList codes();
    static QStringList columns();
    static int indexOf(const QString &code); // -1 when unknown
    // The locale whose formats (dates) go with texts in `code`: the default locale when it speaks
    // that language, so that its regional formats stay, else the language's most common locale.
    // An unknown code is English, as its texts are.
    static QLocale locale(const QString &code);
};
