#pragma once

#include <QHash>
#include <QString>

#include <functional>

// Qt's own texts (file dialogs, standard buttons, context menus of text fields) in the interface
// language: the translations of the Qt installation for the language code of the language menu,
// and the language's date formats for the dates Qt shows. One set is installed at a time;
// English, or a language Qt has no file for, removes it.
class QtTranslations
{
public:
    // The texts Qt ships no translation of (the Qt Quick file dialog's "File name" and "Filter"),
    // by the TextID of the interface texts that stand in for them; asked for the first time Qt
    // needs one, so that a start that opens no file dialog reads none.
    using TextSource = std::function<QHash<QString, QString>()>;

    // The locale name of a language code ("DE" -> "de", "ZHT" -> "zh_TW"), "" for an unknown one.
    static QString localeName(const QString &languageCode);
    // The interface TextID standing in for each text of the Quick file dialog, by its source text.
    static const QHash<QString, QString> &fileDialogTextIds();
    // Installs the translations of that language; true when one of Qt's files was found and installed.
    static bool install(const QString &languageCode, TextSource ownTexts = {});
};
