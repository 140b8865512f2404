#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

// The screening guideline store (context property "ZvScreening"): the configuration in memory,
// its file "screening.json", the edits of the screening screens and the evaluation of one
// measurement. The long-lived instance writes; the short-lived ones of the report, the CSV
// export and the batch only read (setReadOnly) and never put anything on disk.
class ZvScreening : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantMap config READ config NOTIFY configChanged)
    Q_PROPERTY(QVariantList categoryList READ categoryList NOTIFY categoryListChanged)
    Q_PROPERTY(QString configFilePath READ configFilePath CONSTANT)
    // What the last load of the file could not use, for the window to say once: "unread" (the
    // built-in guidelines replace it), "partlyRead" (the guidelines that failed were left out),
    // "" when the file was read whole or is new. The file itself is kept as screening.json.bak.
    Q_PROPERTY(QString loadProblem READ loadProblem NOTIFY loadProblemChanged)

public:
    explicit ZvScreening(QObject *parent = nullptr);
    // Writes a change whose deferred write is still armed.
    ~ZvScreening() override;

    QVariantMap config() const { return m_config; }
    QVariantList categoryList() const { return m_categoryList; }
    QString configFilePath() const { return m_configFilePath; }
    QString loadProblem() const { return m_loadProblem; }

    // Replaces the configuration without signal, write or rebuild (the batch's private copy).
    void adoptConfig(const QVariantMap &config);

    // A read-only instance loads the file but never writes it: the default replaces a missing
    // or damaged file in memory only.
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool isReadOnly() const { return m_readOnly; }

    Q_INVOKABLE bool load();
    Q_INVOKABLE bool save();
    Q_INVOKABLE bool save(const QJsonObject &json);
    // The configuration the application last sent to the device, until the device reports it.
    Q_INVOKABLE void noteSentToDevice(const QJsonObject &json);
    // The device's reported configuration stored over the local one (save(json)) when it
    // differs, unless the report predates what the application sent last: then the device has
    // not taken the user's edit yet, and the edit stays. True when it was stored.
    Q_INVOKABLE bool takeDeviceConfig(const QJsonObject &json);
    Q_INVOKABLE bool importFrom(const QUrl &fileUrl);
    Q_INVOKABLE bool exportTo(const QUrl &fileUrl);
    Q_INVOKABLE QString documentsPath() const;
    Q_INVOKABLE bool categoryActive(const QString &category) const;
    Q_INVOKABLE void setCategoryActive(const QString &category, bool active);
    Q_INVOKABLE QVariantList guidelinesForCategory(const QString &category) const;
    Q_INVOKABLE QString selectedGuidelineName(const QString &category) const;
    Q_INVOKABLE QString selectedGuidelineId(const QString &category) const;
    Q_INVOKABLE void selectGuideline(const QString &category, const QString &guidelineId, bool isShadow);
    Q_INVOKABLE void updateGuidelineName(const QString &category, const QString &guidelineId, const QString &newName);
    Q_INVOKABLE void deleteGuideline(const QString &category, const QString &guidelineId);
    Q_INVOKABLE void createGuideline(const QString &category, const QVariantMap &guideline);
    Q_INVOKABLE QVariantList riskFactors(const QString &category, const QString &guidelineId) const;
    Q_INVOKABLE void updateRiskFactor(const QString &category, const QString &guidelineId, int riskFactorIndex,
                                      const QString &field, const QVariant &value);
    Q_INVOKABLE QVariantList defaultRiskFactors(const QString &category) const;
    Q_INVOKABLE QVariantMap evaluate(const QString &category, const QVariantMap &measurements,
                                     int patientAgeMonths) const;
    Q_INVOKABLE QVariantMap evaluateAll(const QVariantMap &measurements, int patientAgeMonths) const;
    Q_INVOKABLE QVariantMap reevaluateAll() const;
    Q_INVOKABLE bool hasActiveCategories() const;
    Q_INVOKABLE bool hasActiveRiskFactors(const QString &category) const;
    Q_INVOKABLE bool hasActiveRiskFactors() const;
    Q_INVOKABLE QVariantList selectedRiskFactors(const QString &category) const;
    Q_INVOKABLE QVariantMap getMeasurements() const;
    Q_INVOKABLE void setMeasurements(const QVariantMap &measurements);
    Q_INVOKABLE int getPatientAge() const;
    Q_INVOKABLE void setPatientAge(int patientAge);
    // "" when the configuration may replace the current one, else the first problem.
    Q_INVOKABLE QString validateConfig(const QVariantMap &config) const;

signals:
    void configChanged(bool isShadow);
    void configChangedShadow();
    void categoryListChanged();
    void categoryActiveChanged(const QString &category, bool active);
    void guidelineSelected(const QString &category, const QString &guidelineId);
    void guidelineNameChanged(const QString &category, const QString &guidelineId, const QString &newName);
    void guidelineAdded(const QString &category, const QString &guidelineId);
    void guidelineRemoved(const QString &category, const QString &guidelineId);
    void riskFactorChanged(const QString &category, const QString &guidelineId, int riskFactorIndex,
                           const QString &field, const QVariant &value);
    void fileLoaded(const QString &filePath);
    void fileSaved(const QString &filePath);
    void errorOccurred(const QString &message);
    void loadProblemChanged();

private:
    bool writeConfigFile();
    void scheduleSave();
    void rebuildCategoryList();

    QVariantMap m_config;
    QVariantList m_categoryList;
    QString m_configFilePath;
    bool m_savePending = false;
    QJsonObject m_sentToDevice;
    QVariantMap m_measurements;
    int m_patientAge = 0;
    bool m_readOnly = false;
    QString m_loadProblem;
};
