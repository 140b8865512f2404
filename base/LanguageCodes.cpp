/*
 * Answers questions about the interface languages from one fixed table. codes, columns and indexOf
 * walk it in the same order, so a position in either list is the index that indexOf returns.
 * locale has a second table keyed by the same codes, and a language added to the first needs an
 * entry there too, or it gets the English locale.
 */
#include "LanguageCodes.h"

const std::array<LanguageCode, LanguageCodes::Count> &LanguageCodes::all()
{
    // Built once, on the first call, so the returned reference stays valid while the program runs.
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
        {"DK", "Danish", "Dansk"},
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
        // The whole code is compared, with case: "ZHT" does not match "ZH", and "en" gives -1.
        if (code == QLatin1String(t[i].code))
            return i;
    }
    return -1;
}

QLocale LanguageCodes::locale(const QString &code)
{
    struct Entry
    {
        const char *code;
        QLocale::Language language;
        QLocale::Script script;
    };
    static const Entry entries[] = {
        {"EN", QLocale::English, QLocale::AnyScript},
        {"ES", QLocale::Spanish, QLocale::AnyScript},
        {"NL", QLocale::Dutch, QLocale::AnyScript},
        {"FR", QLocale::French, QLocale::AnyScript},
        {"DE", QLocale::German, QLocale::AnyScript},
        {"IT", QLocale::Italian, QLocale::AnyScript},
        {"NO", QLocale::NorwegianBokmal, QLocale::AnyScript},
        {"PT", QLocale::Portuguese, QLocale::AnyScript},
        {"SV", QLocale::Swedish, QLocale::AnyScript},
        {"ZH", QLocale::Chinese, QLocale::SimplifiedHanScript},
        {"ZHT", QLocale::Chinese, QLocale::TraditionalHanScript},
        {"JA", QLocale::Japanese, QLocale::AnyScript},
        {"AR", QLocale::Arabic, QLocale::AnyScript},
        {"PL", QLocale::Polish, QLocale::AnyScript},
        {"EL", QLocale::Greek, QLocale::AnyScript},
        {"TR", QLocale::Turkish, QLocale::AnyScript},
        {"DK", QLocale::Danish, QLocale::AnyScript},
    };
    // The fallback for a code that no entry matches, so English has to stay first.
    Entry entry = entries[0];
    for (const Entry &e : entries) {
        if (code == QLatin1String(e.code))
            entry = e;
    }
    const QLocale current;
    // The script counts only where the entry names one. With de_AT as default, "DE" returns de_AT
    // with its own date formats; with a Traditional Chinese default, "ZHT" returns it, while "ZH"
    // goes on to a Simplified locale.
    if (current.language() == entry.language &&
        (entry.script == QLocale::AnyScript || current.script() == entry.script))
        return current;
    return QLocale(entry.language, entry.script, QLocale::AnyTerritory);
}
