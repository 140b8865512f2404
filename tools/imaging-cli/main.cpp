// imaging-cli MEASUREMENT.json OUTDIR
//
// Writes one measurement's result images for review: the detailed-results page images
// (LetterConv*.png, PSF.png, surfaces.json with the page's point arrays and maxima) and the
// report images of the eye (wavefrontMap_*_OD/OS.png, LetterConv*OD/OS.png).
//
// MEASUREMENT.json is a measurement in its map form ("spotSize", "s", "c", "a", "zk0".."zk20")
// with optional "subjectiveRefraction" and "currentGlasses" lists ([sphere, cylinder, axis])
// and "eye" (1 = OD, 2 = OS; default 1).
#include "DetailedResults.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace {
int fail(const QString &message)
{
    QTextStream(stderr) << message << '\n';
    return 1;
}
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv); // fonts for the map labels
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return fail(QStringLiteral("usage: imaging-cli MEASUREMENT.json OUTDIR"));

    QFile in(args.at(1));
    if (!in.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1").arg(args.at(1)));
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(in.readAll(), &error);
    if (!doc.isObject())
        return fail(QStringLiteral("%1: not a JSON object (%2)").arg(args.at(1), error.errorString()));
    const QVariantMap m = doc.object().toVariantMap();

    const QString outDir = QDir(args.at(2)).absolutePath() + QLatin1Char('/');
    if (!QDir().mkpath(outDir))
        return fail(QStringLiteral("cannot create %1").arg(outDir));

    QVariantList zernike;
    for (int i = 0; i < 21; ++i)
        zernike.append(m.value(QStringLiteral("zk%1").arg(i), 0.0));
    const QVariantList autorefraction{m.value("s"), m.value("c"), m.value("a")};
    const QVariantList subjective = m.value("subjectiveRefraction").toList();
    const QVariantList glasses = m.value("currentGlasses").toList();
    const int eye = m.value("eye", 1).toInt();

    DetailedResults page(outDir);
    page.setZernikeValues(zernike, m.value("spotSize").toFloat(), autorefraction, subjective, glasses, 0);
    QObject::connect(&page, &DetailedResults::sendSurfaces2MainController, &page,
                     [&outDir](QJsonArray surface, QJsonArray lower, QJsonArray higher, float arcmin, float maxAll,
                               float maxLower, float maxHigher, QVariantList) {
                         const QJsonObject o{{"surface", surface},       {"LOA_surface", lower},
                                             {"HOA_surface", higher},    {"arcmin", arcmin},
                                             {"maxCoeff_WM", maxAll},    {"maxCoeff_LOA", maxLower},
                                             {"maxCoeff_HOA", maxHigher}};
                         QFile f(outDir + QStringLiteral("surfaces.json"));
                         if (f.open(QIODevice::WriteOnly))
                             f.write(QJsonDocument(o).toJson(QJsonDocument::Compact));
                     });
    QMetaObject::invokeMethod(&page, "generateImagesforDetailedResultsPage", Qt::DirectConnection);

    DetailedResults report(outDir);
    report.setDetailedValuesPDF(m, subjective, glasses, eye);
    QMetaObject::invokeMethod(&report, "generateImagesFromPrescription", Qt::DirectConnection);

    QTextStream(stdout) << "images written to " << outDir << '\n';
    return 0;
}
