#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

// The screening guideline store (context property "ZvScreening").
class ZvScreening : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString configFilePath READ configFilePath NOTIFY configFilePathChanged)

public:
    explicit ZvScreening(QObject *parent = nullptr);

    QString configFilePath() const { return m_configFilePath; }

    Q_INVOKABLE bool load();
    Q_INVOKABLE bool categoryActive(const QString &category) const;
    Q_INVOKABLE QString selectedGuidelineName(const QString &category) const;
    Q_INVOKABLE QVariantList guidelinesForCategory(const QString &category) const;
    Q_INVOKABLE QVariantMap evaluate(const QString &category, const QVariantMap &measurements,
                                     int patientAgeMonths) const;

signals:
    void configFilePathChanged();
    void fileLoaded(QString filePath);
    void fileSaved(QString filePath);
    void configChanged(bool dirty);

private:
    QString m_configFilePath;
};
