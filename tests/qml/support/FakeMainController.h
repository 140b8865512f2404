#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// Stands in for the back end's MainController in the QML tests: answers from fields the
// test sets and logs every call, so a test can tell what a document asked of the back end.
class FakeMainController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString currentLanguage MEMBER m_currentLanguage NOTIFY currentLanguageChanged)
    Q_PROPERTY(QStringList calls READ calls NOTIFY callsChanged)

public:
    using QObject::QObject;

    QStringList calls() const { return m_calls; }
    Q_INVOKABLE void clearCalls();

    Q_INVOKABLE QString getCurrentLanguage();
    Q_INVOKABLE void setCurrentLanguage(QString newLanguage);

signals:
    void currentLanguageChanged();
    void callsChanged();
    void languageValuesSet();

private:
    void log(const QString &call);

    QString m_currentLanguage = QStringLiteral("EN");
    QStringList m_calls;
};
