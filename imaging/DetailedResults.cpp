/*
 * Simulates how an eye sees, without correction and with three prescriptions, and saves the
 * pictures. A setter stores coefficients, pupil and prescriptions first; then runJob works on that
 * shared state for either the results page or the report. For each set, imageSet computes a PSF
 * and the letter blurred by it; for the uncorrected set it also makes the wavefront surfaces,
 * which go to the page as point arrays or to the report as map files. The signal allImagesSaved
 * ends each job.
 */
#include "DetailedResults.h"
#include "LogCategories.h"

#include "ImageFileWriter.h"
#include "ImageOps.h"
#include "LetterChart.h"
#include "SurfacePoints.h"
#include "WavefrontMap.h"

#include <QDebug>
#include <QFile>

#include <cmath>

namespace {
constexpr unsigned SurfaceGrid = 500;
constexpr int PsfGrid = 500;
// In millimetres, so the report falls back to a pupil of 3 mm diameter.
constexpr float ReportFallbackRadius = 1.5f;
// Half-range the page's letter axes use when no PSF could be made.
constexpr float NominalArcmin = -60.0f;
} // namespace

// File names are appended to imagesDir as they are, so it must end with a separator.
DetailedResults::DetailedResults(QString imagesDir)
    : QObject(nullptr)
    , imagesDir(std::move(imagesDir))
{}

// The word becomes part of the letter file names. Saving and removing both go through this
// function, which keeps the names in agreement; a number outside the three prescriptions counts as
// uncorrected.
QString DetailedResults::kindWord(int kind)
{
    switch (kind) {
    case Autorrefraction:
        return QStringLiteral("Autorrefraction");
    case SubjectiveRefraction:
        return QStringLiteral("SubjectiveRefraction");
    case CurrentGlasses:
        return QStringLiteral("CurrentGlasses");
    default:
        return QStringLiteral("Uncorrected");
    }
}

Optics::ZernikeCoefficients DetailedResults::calculateCorrectedZernikes(const Optics::ZernikeCoefficients &uncorrected,
                                                                        const Optics::ZernikeCoefficients &correction)
{
    // Eigen can only add matrices of equal shape. On a mismatch the uncorrected set is returned,
    // so the job goes on and that picture shows no correction.
    if (uncorrected.rows() == correction.rows() && uncorrected.cols() == correction.cols())
        return uncorrected + correction;
    qCWarning(lcImaging) << "[DetailedResults] calculateCorrectedZernikes: shape mismatch (uncorrected"
                         << uncorrected.rows() << "x" << uncorrected.cols() << ", correction" << correction.rows()
                         << "x" << correction.cols() << ") - skipping correction.";
    return uncorrected;
}

void DetailedResults::setZernikeValues(QVariantList zernikeCoefficients, float pupilSize, QVariantList autorrefraction,
                                       QVariantList subjective, QVariantList currentGlasses, int notation)
{
    measured = Optics::ZernikeCoefficients::Zero(Optics::ZernikeTermCount);
    const int count = static_cast<int>(zernikeCoefficients.size());
    if (count != Optics::ZernikeTermCount)
        qCWarning(lcImaging) << "[DetailedResults] Expected" << Optics::ZernikeTermCount << "zernike coefficients, got"
                             << count << "- padding/truncating to fit.";
    // Starting from zeros makes a short list harmless: if two values are missing, the last two
    // terms stay 0, and surplus values are ignored.
    for (int i = 0; i < std::min(count, Optics::ZernikeTermCount); ++i)
        measured(i) = zernikeCoefficients.at(i).toFloat();
    // The argument is a diameter and the member a radius. The size is not checked here; runJob
    // does that and skips the PSF if it is unusable.
    pupilRadius = pupilSize * 0.5f;
    autorrefractionOneEye = std::move(autorrefraction);
    subjectiveRefractionOneEye = std::move(subjective);
    currentGlassesOneEye = std::move(currentGlasses);
    cylinderNotation = notation;
}

void DetailedResults::setDetailedValuesPDF(QVariantMap measurement, QVariantList subjective,
                                           QVariantList currentGlasses, int eyeNumber)
{
    // A missing key reads as 0. A usable spot size of 6 mm gives a radius of 3 mm.
    const double spotSize = measurement.value(QStringLiteral("spotSize")).toDouble();
    if (!Optics::isPupilDiameterUsable(static_cast<float>(spotSize))) {
        qCWarning(lcImaging) << "[DetailedResults] Pupil size" << spotSize << "mm unusable, using"
                             << 2 * ReportFallbackRadius << "mm for the report images.";
        pupilRadius = ReportFallbackRadius;
    } else {
        pupilRadius = static_cast<float>(spotSize * 0.5);
    }
    // The order sphere, cylinder, axis has to match that of the other two prescription lists,
    // because refractionToPowerVector reads all three the same way.
    autorrefractionOneEye = {measurement.value(QStringLiteral("s")), measurement.value(QStringLiteral("c")),
                             measurement.value(QStringLiteral("a"))};
    measured = Optics::ZernikeCoefficients::Zero(Optics::ZernikeTermCount);
    // The terms are read from keys zk0, zk1 and so on; an absent one reads as 0.
    for (int i = 0; i < Optics::ZernikeTermCount; ++i)
        measured(i) = measurement.value(QStringLiteral("zk") + QString::number(i)).toFloat();
    subjectiveRefractionOneEye = std::move(subjective);
    currentGlassesOneEye = std::move(currentGlasses);
    eye = eyeNumber;
}

void DetailedResults::generateImagesFromPrescription()
{
    runJob(Job::Report);
}

void DetailedResults::generateImagesforDetailedResultsPage()
{
    runJob(Job::Page);
}

// Works through the uncorrected set first and then the three prescriptions. With an unusable pupil
// the surfaces and the coefficient arrays are still computed, and only PSF and letters are left
// out.
void DetailedResults::runJob(Job job)
{
    // Only the page job can still hold an unusable pupil here; the report setter replaced it.
    const bool psfUsable = Optics::isPupilDiameterUsable(2.0f * pupilRadius);
    if (!psfUsable) {
        qCWarning(lcImaging) << "[DetailedResults] Pupil size" << 2 * pupilRadius
                             << "mm outside 1-10 mm: no PSF or letter images made.";
        if (job == Job::Page)
            removeStalePageLetters();
    }
    // The sign is turned so that a correction can be added: a term measured as 0.4 starts as -0.4,
    // and a correction term of 0.4 brings it to 0.
    baseCoefficients = -measured;
    imageSet(job, Uncorrected, baseCoefficients, psfUsable);
    // The order must follow the enumerators, since index k is turned into a kind by adding it to
    // Autorrefraction.
    const QVariantList *lists[3] = {&autorrefractionOneEye, &subjectiveRefractionOneEye, &currentGlassesOneEye};
    for (int k = 0; k < 3; ++k) {
        powerVectors[k] = Optics::refractionToPowerVector(*lists[k]);
        correctionTerms[k] =
            Optics::powerVectorToZernike(powerVectors[k][0], powerVectors[k][1], powerVectors[k][2], pupilRadius);
        correctedCoefficients[k] = calculateCorrectedZernikes(baseCoefficients, correctionTerms[k]);
        if (psfUsable)
            imageSet(job, Autorrefraction + k, correctedCoefficients[k], psfUsable);
    }
    // Every set's PSF went to the same file; only the last one made stays, so only it is written.
    if (psfUsable && !lastPsf.isEmpty())
        savePsfPicture(job == Job::Report);
    emit allImagesSaved();
}

// The steps depend on each other: uncorrectedArcmin must be set before surfacesToPointArrays sends
// it, and lastPsf must be fresh before the letter is convolved with it.
void DetailedResults::imageSet(Job job, int kind, const Optics::ZernikeCoefficients &set, bool psfUsable)
{
    if (psfUsable) {
        lastPsf = Optics::calculatePSF(set, pupilRadius, PsfGrid);
        // The first axis value marks the edge of the PSF grid and is taken from the uncorrected
        // set alone. With an empty axis the nominal -60 is used.
        if (kind == Uncorrected)
            uncorrectedArcmin = lastPsf.axis.size() ? static_cast<float>(lastPsf.axis(0)) : NominalArcmin;
    } else if (kind == Uncorrected) {
        uncorrectedArcmin = NominalArcmin;
    }
    const bool needSurfaces = kind == Uncorrected;
    Optics::WavefrontSurfaceSet surfaces;
    if (needSurfaces) {
        surfaces = Optics::calculateZernikeSurfaces(SurfaceGrid, set, true);
        lastPupilMask = surfaces.pupilMask;
    }
    // Both tests are needed: without a usable pupil, lastPsf may still hold the result of an
    // earlier job.
    if (psfUsable && !lastPsf.isEmpty()) {
        letterConvolution = Optics::convolveLetter(lastPsf.psf);
        if (job == Job::Page)
            savePageImages(letterConvolution, kind);
        else
            saveReportImages(letterConvolution, kind, eye);
    }
    if (needSurfaces) {
        if (job == Job::Page)
            surfacesToPointArrays(surfaces);
        else
            saveWavefrontMaps(surfaces, eye);
    }
}

void DetailedResults::surfacesToPointArrays(const Optics::WavefrontSurfaceSet &surfaces)
{
    QVariantList zernikeList;
    // Sends the coefficients as measured, not the negated set from which the surfaces were
    // calculated.
    for (int i = 0; i < measured.cols(); ++i)
        zernikeList.append(QVariant::fromValue(measured(i)));
    emit sendSurfaces2MainController(Optics::surfaceToPointArray(surfaces.surface),
                                     Optics::surfaceToPointArray(surfaces.lowerOrder),
                                     Optics::surfaceToPointArray(surfaces.higherOrder), uncorrectedArcmin,
                                     surfaces.maxSurface, surfaces.maxLowerOrder, surfaces.maxHigherOrder, zernikeList);
}

void DetailedResults::saveWavefrontMaps(const Optics::WavefrontSurfaceSet &surfaces, int eyeNumber)
{
    // Eye number 1 is the right eye (OD); any other number is written as the left (OS).
    const QString suffix = eyeNumber == 1 ? QStringLiteral("_OD.png") : QStringLiteral("_OS.png");
    const struct
    {
        const Eigen::MatrixXd *surface;
        float max;
        const char *name;
    } maps[3] = {{&surfaces.surface, surfaces.maxSurface, "wavefrontMap_LOAHOA"},
                 {&surfaces.lowerOrder, surfaces.maxLowerOrder, "wavefrontMap_LOA"},
                 {&surfaces.higherOrder, surfaces.maxHigherOrder, "wavefrontMap_HOA"}};
    for (const auto &m : maps) {
        // The colour indices are scaled to the legend's limit, while the annotation receives the
        // actual maximum.
        const cv::Mat indices = Optics::legendIndices(*m.surface, Optics::legendLimit(m.max));
        const QImage image = Optics::annotateWavefrontMap(indices, m.max, surfaces.pupilMask, pupilRadius);
        ImageFileWriter::save(image, imagesDir + QLatin1String(m.name) + suffix);
    }
}

// The darkest value is stretched to 0 and the brightest to 255: in a letter ranging from 0.2 to
// 0.6, a value of 0.3 becomes 64. Each letter is scaled by its own extremes, so grey levels of two
// pictures cannot be compared directly.
bool DetailedResults::saveLetter(const cv::Mat &simulated, const QString &letterPath, bool report)
{
    cv::Mat letter;
    cv::normalize(simulated, letter, 0, 255, cv::NORM_MINMAX, CV_8U);
    if (ImageFileWriter::save(grayImage(letter), letterPath))
        return true;
    if (report)
        qCWarning(lcImaging) << "[DetailedResults - SaveImages() -- There were an error while saving PSF]";
    return false;
}

bool DetailedResults::savePsfPicture(bool report)
{
    // The name holds neither eye nor kind, so each job that makes a PSF replaces the picture of
    // the one before.
    if (ImageFileWriter::save(grayImage(Optics::psfPicture(lastPsf.psf)), imagesDir + QStringLiteral("PSF.png")))
        return true;
    if (report)
        qCWarning(lcImaging) << "[DetailedResults - SaveImages() -- There were an error while saving PSF]";
    return false;
}

QImage DetailedResults::grayImage(const cv::Mat &gray)
{
    // Grey PNGs of one byte per pixel: a quarter of the data of the ARGB32 picture to write.
    cv::Mat continuous = gray.isContinuous() ? gray : gray.clone();
    // This constructor only wraps the matrix memory, which can be released when the function
    // returns; copy() gives the image its own pixels. The input has to be single-channel with 8
    // bits, as the format says.
    return QImage(continuous.data, continuous.cols, continuous.rows, static_cast<qsizetype>(continuous.step),
                  QImage::Format_Grayscale8)
        .copy();
}

// Page letters carry no eye in their name, as in LetterConvUncorrected.png, so the next eye
// overwrites them.
void DetailedResults::savePageImages(const cv::Mat &simulated, int kind)
{
    saveLetter(simulated, imagesDir + QStringLiteral("LetterConv") + kindWord(kind) + QStringLiteral(".png"), false);
}

// Report letters end in the eye, as in LetterConvUncorrectedOD.png, so both eyes can lie side by
// side.
void DetailedResults::saveReportImages(const cv::Mat &simulated, int kind, int eyeNumber)
{
    const QString ending = eyeNumber == 1 ? QStringLiteral("OD.png") : QStringLiteral("OS.png");
    saveLetter(simulated, imagesDir + QStringLiteral("LetterConv") + kindWord(kind) + ending, true);
}

// Touches only the page's names; report letters with OD or OS remain. For a file that does not
// exist, remove just returns false.
void DetailedResults::removeStalePageLetters()
{
    // Letters of an earlier job would otherwise be shown as if they belonged to this one.
    for (int kind = Uncorrected; kind <= CurrentGlasses; ++kind)
        QFile::remove(imagesDir + QStringLiteral("LetterConv") + kindWord(kind) + QStringLiteral(".png"));
}
