#include "settings/QtTranslations.h"

#include "LanguageCodes.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMutex>
#include <QMutexLocker>
#include <QTranslator>

#include <memory>
#include <vector>

namespace {

// The Quick file dialog's texts from the interface texts: Qt's catalogues for our languages have
// none for its "FileDialog" context. Read once, when the first of them is asked for (translators
// are asked from any thread).
class OwnFileDialogTexts : public QTranslator
{
public:
    explicit OwnFileDialogTexts(QtTranslations::TextSource source)
        : m_source(std::move(source))
    {}

    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        if (qstrcmp(context, "FileDialog") != 0 || !sourceText)
            return {};
        const QString id = QtTranslations::fileDialogTextIds().value(QString::fromUtf8(sourceText));
        if (id.isEmpty())
            return {};
        QMutexLocker lock(&m_mutex);
        if (m_source) {
            m_texts = m_source();
            m_source = nullptr;
        }
        return m_texts.value(id);
    }

    bool isEmpty() const override { return false; }

private:
    mutable QMutex m_mutex;
    mutable QtTranslations::TextSource m_source;
    mutable QHash<QString, QString> m_texts;
};

std::vector<std::unique_ptr<QTranslator>> &installed()
{
    static std::vector<std::unique_ptr<QTranslator>> translators;
    return translators;
}

bool installOne(std::unique_ptr<QTranslator> translator)
{
    if (!QCoreApplication::installTranslator(translator.get()))
        return false;
    installed().push_back(std::move(translator));
    return true;
}

} // namespace

QString QtTranslations::localeName(const QString &languageCode)
{
    static const QHash<QString, QString> names{
        {QStringLiteral("EN"), QStringLiteral("en")},     {QStringLiteral("ES"), QStringLiteral("es")},
        {QStringLiteral("NL"), QStringLiteral("nl")},     {QStringLiteral("FR"), QStringLiteral("fr")},
        {QStringLiteral("DE"), QStringLiteral("de")},     {QStringLiteral("IT"), QStringLiteral("it")},
        {QStringLiteral("NO"), QStringLiteral("nb")},     {QStringLiteral("PT"), QStringLiteral("pt_PT")},
        {QStringLiteral("SV"), QStringLiteral("sv")},     {QStringLiteral("ZH"), QStringLiteral("zh_CN")},
        {QStringLiteral("ZHT"), QStringLiteral("zh_TW")}, {QStringLiteral("JA"), QStringLiteral("ja")},
        {QStringLiteral("AR"), QStringLiteral("ar")},     {QStringLiteral("PL"), QStringLiteral("pl")},
        {QStringLiteral("EL"), QStringLiteral("el")},     {QStringLiteral("TR"), QStringLiteral("tr")},
        {QStringLiteral("DK"), QStringLiteral("da")}};
    return names.value(languageCode.toUpper());
}

const QHash<QString, QString> &QtTranslations::fileDialogTextIds()
{
    static const QHash<QString, QString> ids{{QStringLiteral("File name"), QStringLiteral("FileDialogFileName")},
                                             {QStringLiteral("Filter"), QStringLiteral("FileDialogFilter")}};
    return ids;
}

bool QtTranslations::install(const QString &languageCode, TextSource ownTexts)
{
    for (const auto &translator : installed())
        QCoreApplication::removeTranslator(translator.get());
    installed().clear();
    // The dates of the file dialog's list follow the language; an unknown code is English, as its
    // texts are. Taken from the system's locale each time, so that its regional formats stay.
    QLocale::setDefault(QLocale::system());
    QLocale::setDefault(
        LanguageCodes::locale(LanguageCodes::indexOf(languageCode) >= 0 ? languageCode : QStringLiteral("EN")));
    const QString name = localeName(languageCode);
    if (name.isEmpty() || name == QLatin1String("en"))
        return false;
    bool found = false;
    // "qt_<locale>" gathers Qt's base catalogues (qtbase, ...); Qt Quick's, with its controls and
    // dialogs, come apart.
    for (const char *catalogue : {"qt", "qtdeclarative"}) {
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(QLocale(name), QString::fromLatin1(catalogue), QStringLiteral("_"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            found = installOne(std::move(translator)) || found;
    }
    // Installed last, asked first.
    if (ownTexts)
        installOne(std::make_unique<OwnFileDialogTexts>(std::move(ownTexts)));
    return found;
}
