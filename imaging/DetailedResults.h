#pragma once

#include "PointSpread.h"
#include "ZernikeSurfaces.h"

#include <QJsonArray>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <opencv2/core.hpp>

// Job object of result imaging: one eye's uncorrected wavefront and the wavefronts left after
// autorefraction, subjective refraction and current glasses, each turned into a PSF, a
// simulated letter and (uncorrected only) surfaces. One object serves one job on a thread of
// its own: set the values from the owner's thread, move it, start the thread whose started
// signal runs the job slot; the job ends with allImagesSaved.
class DetailedResults : public QObject
{
    Q_OBJECT

public:
    enum CorrectionKind { Uncorrected = 1, Autorrefraction = 2, SubjectiveRefraction = 3, CurrentGlasses = 4 };

    explicit DetailedResults(QString imagesDir);

    static QString kindWord(int kind);
    // Sum of two equally shaped vectors; the uncorrected vector when the shapes differ.
    static Optics::ZernikeCoefficients calculateCorrectedZernikes(const Optics::ZernikeCoefficients &uncorrected,
                                                                  const Optics::ZernikeCoefficients &correction);

    float pupilRadiusMm() const { return pupilRadius; }
    const Optics::ZernikeCoefficients &measuredCoefficients() const { return measured; }

signals:
    void sendSurfaces2MainController(QJsonArray surface, QJsonArray LOA_surface, QJsonArray HOA_surface, float arcmin,
                                     float maxCoeff_WM, float maxCoeff_LOA, float maxCoeff_HOA,
                                     QVariantList zernikeList);
    void allImagesSaved();

public slots:
    void setZernikeValues(QVariantList zernikeCoefficients, float pupilSize, QVariantList autorrefractionOneEye,
                          QVariantList subjectiveRefractionOneEye, QVariantList currentGlassesOneEye,
                          int cylinderNotation);
    void setDetailedValuesPDF(QVariantMap autorrefractionOneEye, QVariantList subjectiveRefractionOneEye,
                              QVariantList currentGlassesOneEye, int eye);

private slots:
    void generateImagesFromPrescription();
    void generateImagesforDetailedResultsPage();

private:
    enum class Job { Page, Report };

    void runJob(Job job);
    Optics::ZernikeCoefficients coefficientsOfKind(int kind) const;
    void imageSet(Job job, int kind, const Optics::ZernikeCoefficients &set, bool psfUsable);
    void surfacesToPointArrays(const Optics::WavefrontSurfaceSet &surfaces);
    void saveWavefrontMaps(const Optics::WavefrontSurfaceSet &surfaces, int eye);
    void savePageImages(const cv::Mat &simulated, int kind);
    void saveReportImages(const cv::Mat &simulated, int kind, int eye);
    bool saveLetter(const cv::Mat &simulated, const QString &letterPath, bool report);
    bool savePsfPicture(bool report);
    static QImage grayImage(const cv::Mat &gray);
    void removeStalePageLetters();

    QString imagesDir;
    Eigen::MatrixXd lastPupilMask;
    cv::Mat letterConvolution;
    Optics::ZernikeCoefficients measured = Optics::ZernikeCoefficients::Zero(Optics::ZernikeTermCount);
    float pupilRadius = 0;
    QVariantList autorrefractionOneEye;
    QVariantList subjectiveRefractionOneEye;
    QVariantList currentGlassesOneEye;
    int cylinderNotation = 0;
    Optics::PowerVector powerVectors[3] = {};
    Optics::ZernikeCoefficients baseCoefficients;
    Optics::ZernikeCoefficients correctionTerms[3];
    Optics::ZernikeCoefficients correctedCoefficients[3];
    int eye = 1;
    Optics::PsfResult lastPsf;
    float uncorrectedArcmin = 0;
};
