#pragma once

#include <QString>

// Qt's own texts (file dialogs, standard buttons, context menus of text fields) in the interface
// language: the translations of the Qt installation for the language code of the language menu.
// One set is installed at a time; English, or a language Qt has no file for, removes it.
class QtTranslations
{
public:
    // The locale name of a language code ("DE" -> "de", "ZHT" -> "zh_TW"), "" for an unknown one.
    static QString localeName(const QString &languageCode);
    // Installs the translations of that language; true when a file was found and installed.
    static bool install(const QString &languageCode);
};
