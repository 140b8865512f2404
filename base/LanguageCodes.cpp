#include "LanguageCodes.h"

const std::array<LanguageCode, LanguageCodes::Count> &LanguageCodes::all()
{
    static const std::array<LanguageCode, Count> table{{
        {"EN", "English", "English"},
        {"ES", "Spanish", "Español"},
        {"NL", "Dutch", "Nederlands"},
        {"FR", "French", "Français"},
        {"DE", "German", "Deutsch"},
        {"IT", "Italian", "Italiano"},
        {"NO", "Norwegian", "Norsk"},
        {"PT", "Portuguese", "Português"},
        {"SV", "Swedish", "Svenska"},
        {"ZH", "Chinese", "中文 (简体)"},
        {"ZHT", "TraditionalChinese", "中文 (繁體)"},
        {"JA", "Japanese", "日本語"},
        {"AR", "Arabic", "العربية"},
        {"PL", "Polish", "Polski"},
        {"EL", "Greek", "Ελληνικά"},
        {"TR", "Turkish", "Türkçe"},
        {"DK", "Danish", "Danish"},
    }};
    return table;
}

QStringList LanguageCodes::codes()
{
    QStringList out;
    for (const auto &l : all())
        out << QString::fromLatin1(l.code);
    return out;
}

QStringList LanguageCodes::columns()
{
    QStringList out;
    for (const auto &l : all())
        out << QString::fromLatin1(l.column);
    return out;
}

int LanguageCodes::indexOf(const QString &code)
{
    const auto &t = all();
    for (int i = 0; i < Count; ++i) {
        if (code == QLatin1String(t[i].code))
            return i;
    }
    return -1;
}
