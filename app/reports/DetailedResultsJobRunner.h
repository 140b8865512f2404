#pragma once

#include "LogCategories.h"
#include <QJsonArray>
#include <QObject>
#include <QString>
#include <QVariantList>

class QThread;

// Runs the detailed-results page job: at most one DetailedResults worker at a time on a thread
// of its own, its signals relayed on the GUI thread with the id of the request they answer, so
// that a page takes only its own answer. A request while a job runs is dropped (id 0).
class DetailedResultsJobRunner : public QObject
{
    Q_OBJECT

public:
    explicit DetailedResultsJobRunner(QString detailedResultsDir, QObject *parent = nullptr);
    ~DetailedResultsJobRunner() override;

    bool isRunning() const { return detailedResultsCtl != nullptr; }

    // The id (> 0) of the accepted request, or 0 when a job still runs.
    int getDetailedResults(QVariantList zernikeCoefficients, QVariantList autorrefractionOneEye,
                           QVariantList subjectiveRefractionOneEye, QVariantList currentGlassesOneEye, float pupilSize,
                           int cylinderNotation);

signals:
    void sendSurfaces2QML(QJsonArray surface, QJsonArray LOA_surface, QJsonArray HOA_surface, float arcmin,
                          float axisWM, float axisWM_LOA, float axisWM_HOA, QVariantList zernikeList, int requestId);
    // folderUrl: the file URL of the image folder, with its trailing "/".
    void detailedResultsImagesSaved(QString folderUrl, int requestId);

public slots:
    // Releases the finished job; MainController's slot of the same name forwards here.
    void deleteDetailedResultsCtl();

private slots:
    // The running job's answers, relayed with the id of its request (one job at a time).
    void relaySurfaces(const QJsonArray &surface, const QJsonArray &loa, const QJsonArray &hoa, float arcmin,
                       float axisWM, float axisWM_LOA, float axisWM_HOA, const QVariantList &zernikeList);
    void relayImagesSaved();

private:
    QString detailedResultsDir;
    QObject *detailedResultsCtl = nullptr;
    QThread *detailedResultsThread = nullptr;
    int lastRequestId = 0;
    int currentRequestId = 0;
    QString currentFolderUrl;
    bool verboseLogging = lcImaging().isDebugEnabled();
};
