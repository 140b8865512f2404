/*
 * Runs each case of a JSON table through ShownResult and then through the report and DICOM
 * helpers, comparing all of them with the same expected values. The cases are loaded once to
 * create the data rows, and each row carries its whole JSON object into the test, which takes the
 * input, the options and the expected texts from it. Two smaller tests cover the footer for two
 * serial numbers and the conversion of date texts.
 */
#include "ReportValues.h"
#include "ShownResult.h"
#include "reports/DicomRequestMap.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

// One table of results (tests/qml/data/shown_results.json, which the QML table reads too) against
// the C++ outputs: the description itself, the report's keratometry and footer model, and the
// DICOM request's measurement mode and device model all give each result the same presence and text.
class TstShownResult : public QObject
{
    Q_OBJECT

    static QJsonArray cases()
    {
        // ZV_SOURCE_DIR must be defined by the build as a string literal, because it is joined to
        // the path at compile time.
        QFile file(QStringLiteral(ZV_SOURCE_DIR "/tests/qml/data/shown_results.json"));
        // An unreadable file gives no cases, as does malformed JSON; the minimum count in
        // outputs_data() turns either into a failure.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("cases")).toArray();
    }

    static ShownResult::Options optionsOf(const QJsonObject &c)
    {
        ShownResult::Options o;
        const QJsonObject given = c.value(QStringLiteral("options")).toObject();
        // Set only when the case has no options or an empty object. A case giving just
        // axisPrecision 5 gets shownValues false, axisPrecision 5 and -1 for the other three.
        o.shownValues = given.isEmpty();
        o.diopterPrecision = given.value(QStringLiteral("diopterPrecision")).toInt(-1);
        o.axisPrecision = given.value(QStringLiteral("axisPrecision")).toInt(-1);
        o.cylinderNotation = given.value(QStringLiteral("cylinderNotation")).toInt(-1);
        o.keratometryIndex = given.value(QStringLiteral("keratometryIndex")).toInt(-1);
        return o;
    }

private slots:
    void outputs_data()
    {
        QTest::addColumn<QJsonObject>("fixture");
        const QJsonArray all = cases();
        QVERIFY(all.size() >= 8);
        for (const QJsonValue &c : all)
            QTest::newRow(qPrintable(c.toObject().value(QStringLiteral("tag")).toString())) << c.toObject();
    }

    void outputs()
    {
        QFETCH(QJsonObject, fixture);
        const QVariantMap row = fixture.value(QStringLiteral("row")).toObject().toVariantMap();
        const QString serial = row.value(QStringLiteral("serialNumber")).toString();
        const QString model = fixture.value(QStringLiteral("model")).toString();
        const bool keratometry = fixture.value(QStringLiteral("keratometry")).toBool();
        const QJsonObject texts = fixture.value(QStringLiteral("texts")).toObject();

        const ShownResult shown = ShownResult::of(row, optionsOf(fixture));
        QCOMPARE(shown.modelName(), model);
        QCOMPARE(shown.keratometryModel(), fixture.value(QStringLiteral("keratometryModel")).toBool());
        QCOMPARE(shown.hasKeratometry(), keratometry);
        for (int i = 0; i < ShownResult::QuantityCount; ++i) {
            const auto q = static_cast<ShownResult::Quantity>(i);
            // A quantity missing from the table reads as an empty text, not as "-", so it would be
            // expected to be present. Absent quantities need an explicit "-".
            const QString expected = texts.value(ShownResult::key(q)).toString();
            QCOMPARE(shown.text(q), expected);
            QCOMPARE(shown.has(q), expected != QLatin1String("-"));
            // The number is NaN exactly when the quantity is absent.
            QCOMPARE(std::isnan(shown.number(q)), !shown.has(q));
        }
        QCOMPARE(shown.toMap().value(QStringLiteral("texts")).toMap().value(QStringLiteral("a")).toString(),
                 texts.value(QStringLiteral("a")).toString());

        // The report and the DICOM request.
        QCOMPARE(ReportValues::hasKeratometry(row), keratometry);
        QCOMPARE(ReportValues::deviceModel(serial), model);
        // With an empty second serial number the line is the one model name, without a separator.
        QCOMPARE(ReportValues::footerModelLine(serial, QString()), model);
        QCOMPARE(DicomRequestMap::deviceModel(serial), model);
        QCOMPARE(DicomRequestMap::measurementMode(row), keratometry ? QStringLiteral("AR+K") : QStringLiteral("AR"));
    }

    // A keratometry series and a base series side by side: each named by its own model.
    void footerOfBothModels()
    {
        // The two names follow the order of the arguments, joined by " | ".
        QCOMPARE(ReportValues::footerModelLine(QStringLiteral("K3100017"), QStringLiteral("ZV1-SIM-0810")),
                 QStringLiteral("Zenvara One Pro | Zenvara One"));
    }

    void oneDateForBothForms_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("expected");
        QTest::newRow("stored") << "30/12/2026 20:17"
                                << "30/12/2026 20:17";
        // Seconds are cut off, not rounded: 20:17:42 stays 20:17.
        QTest::newRow("stored with seconds") << "30/12/2026 20:17:42"
                                             << "30/12/2026 20:17";
        QTest::newRow("device") << "2026-12-30 20:17:00"
                                << "30/12/2026 20:17";
        // Text in neither date form comes back unchanged.
        QTest::newRow("neither") << "yesterday"
                                 << "yesterday";
    }
    void oneDateForBothForms()
    {
        QFETCH(QString, given);
        QFETCH(QString, expected);
        QCOMPARE(ShownResult::dateText(given), expected);
    }
};

// No application object is created, so nothing tested here may depend on an event loop.
QTEST_APPLESS_MAIN(TstShownResult)
#include "tst_shownresult.moc"
