/*
 * Paints single parts of the report onto a recording device and checks the texts, lines, images
 * and shapes it caught, in millimetres, and checks the values that setReportData() derives from a
 * request. Cases about input go through feed(), which turns an Input with neutral defaults into a
 * ReportRequest and hands it to a ReportDocument. Cases about drawing skip that step: they set the
 * document's fields directly and call one draw method with a painter on the recording page. The
 * fixed clock and the default locale are shared by the whole run, so a case that changes one puts
 * it back before its first check.
 */
#include "PdfGenerator.h"
#include "RecordingPaintDevice.h"
#include "ReportDocument.h"
#include "ReportRequestMaps.h"
#include "TestDataHome.h"
#include "Timing.h"
#include "TranslationFixture.h"

#include <QDir>
#include <QImage>
#include <QLocale>
#include <QMetaMethod>
#include <QPainter>
#include <QTest>

namespace {

using Rec = RecordingPaintDevice;

// Takes recorded device units back to millimetres, the opposite way to doc.mm(), so that expected
// positions can be written as measures on the page.
double mm(qreal units)
{
    return Rec::toMm(units);
}

// The switches go by position: patient info, refraction, keratometry, visual acuity, wavefront
// maps, Zernike coefficients, screening. A list shorter than seven leaves the later keys out of
// the map instead of setting them to false.
QVariantMap components(std::initializer_list<bool> checked)
{
    return ReportRequestMaps::sections(checked);
}

// One eye's row of eight text cells. Cells 0 to 3 are sphere, cylinder, axis and spherical
// equivalent, cells 6 and 7 are visual acuities, and "-" marks a cell without a value. The
// position is the only link to the meaning, so a row must keep its eight cells.
QVariantList prescription(std::initializer_list<const char *> values)
{
    QVariantList list;
    for (const char *v : values)
        list << QString::fromUtf8(v);
    return list;
}

// Starting point for the input cases: all sections on, no measured values, and "-" in every
// prescription cell. A case overrides just the fields it is about, so whatever it then finds in
// the document comes from those fields.
struct Input
{
    QVariantMap uncorrected{{"OD", "0.30"}, {"OS", "0.0"}, {"Bino", "0.10"}};
    // Measured values by key for the right and the left eye. Left empty, the eye brings no
    // measurement into the report.
    QVariantMap od, os;
    QVariantList subjOD = prescription({"-", "-", "-", "-", "-", "-", "-", "-"});
    QVariantList subjOS = prescription({"-", "-", "-", "-", "-", "-", "-", "-"});
    QVariantList glassesOD = prescription({"-", "-", "-", "-", "-", "-", "-", "-"});
    QVariantList glassesOS = prescription({"-", "-", "-", "-", "-", "-", "-", "-"});
    // Chooses how visual acuity is written. The cases below use 3 for the 6/12 form and 0 for the
    // decimal form.
    int vaNotation = 1;
    QVariantMap componentList = components({true, true, true, true, true, true, true});
    bool useSubjRefr = false;
    t_PdfReport configuration;
};

// Builds the request the way a caller with plain maps does, through ReportRequest::fromMap(), so
// the cases cover the reading of keys as well as the calculations in setReportData().
void feed(ReportDocument &doc, const Input &in)
{
    ReportRequest request;
    ReportRequest::fromMap(
        ReportRequestMaps::request(
            QVariantMap{{"patientName", "Ann Example"},
                        {"studyID", "S-1"},
                        {"patientBirthday", "15/03/2016"},
                        {"patientGender", "F"},
                        {"patientEthnicity", "E1"},
                        {"patientOccupation", "O1"},
                        {"patientStudentCurrentGrade", "G1"},
                        {"patientAcademicQualification", "Q1"},
                        {"patientPhone", "555"},
                        {"patientEmail", "a@b.c"},
                        {"patientAddress",
                         QVariantMap{{"AddressLine1", "1 Road"}, {"PostalCode", "1234"}, {"Country", "Land"}}},
                        {"organizationName", "Org"},
                        {"organizationSite", "Site"},
                        {"uncorrectedVa", in.uncorrected},
                        {"subjectiveRefraction", ReportRequestMaps::prescriptionRows(in.subjOD, in.subjOS)},
                        {"currentGlasses", ReportRequestMaps::prescriptionRows(in.glassesOD, in.glassesOS)}},
            in.componentList, in.od, in.os, "/tmp/x.pdf"),
        &request);
    // Set after fromMap(), which fills the request, so that the values of the case hold whatever
    // the map brought.
    request.vaNotation = in.vaNotation;
    request.useSubjRefr = in.useSubjRefr;
    // The last two arguments are the PDF and JPG switches, in the order that
    // setReportDataByIndex() spells out below.
    doc.setReportData(request, "EN", in.configuration, true, false);
}

} // namespace

// Qt Test runs the private slots in the order of their declaration, and a slot ending in _data
// fills the rows for the slot of the same name. One object serves the whole run, so the home
// directory stays the same from case to case, while documents and pages are made afresh inside the
// cases.
class TestReportDocument : public QObject
{
    Q_OBJECT

    TestDataHome home;

    // Fills the text tables by hand for cases that draw without calling feed(). Cases that look
    // for a label such as "Name:" or "Dry eye" need it first; storeLogo() and resultRowCells()
    // look at no translated text and do without.
    void loadEnglish(ReportDocument &doc)
    {
        doc.detailedResultsTexts = TranslationFixture::detailedResultsEnglish();
        doc.screeningTexts = TranslationFixture::screeningEnglish();
    }

private slots:
    void initTestCase()
    {
        // The default locale is a setting of the whole process, so it is pinned here to keep the
        // results independent of the machine that runs them.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        // The header date, the age and the test for a birthday in the future depend on today. 14
        // March 2026 is one day before the tenth birthday of a patient born on 15/03/2016, which
        // age() makes use of.
        Timing::setFixedNow(QDateTime(QDate(2026, 3, 14), QTime(12, 0)));
    }
    void cleanupTestCase() { Timing::setFixedNow(QDateTime()); }

    // ---- report input ------------------------------------------------------------------

    // The sections come by key: a key left out is off, unknown keys and values that are no
    // switch change nothing.
    void sectionFlags_data()
    {
        QTest::addColumn<QVariantMap>("sections");
        QTest::addColumn<QList<bool>>("flags");
        QTest::newRow("all off") << components({0, 0, 0, 0, 0, 0, 0}) << QList<bool>{0, 0, 0, 0, 0, 0, 0};
        // Three switches give three keys. The other four sections have no entry at all and must
        // come out as off.
        QTest::newRow("keys left out") << components({1, 0, 1}) << QList<bool>{1, 0, 1, 0, 0, 0, 0};
        QTest::newRow("one key") << QVariantMap{{"DetailedResults.ZernikeCoefs", true}}
                                 << QList<bool>{0, 0, 0, 0, 0, 1, 0};
        // "PatientInfo" lacks the group prefix that the known keys have, and the text "true" and
        // the number 1 are not of type bool, so three of the four entries count for nothing. Only
        // the refraction entry, a real true, switches its section on.
        QTest::newRow("unknown and wrong-typed entries") << QVariantMap{{"PatientInfo", true},
                                                                        {"Screening.Screening", "true"},
                                                                        {"PatientReportMenu.VisualAc", 1},
                                                                        {"PatientReportMenu.Refraction", true}}
                                                         << QList<bool>{0, 1, 0, 0, 0, 0, 0};
    }
    void sectionFlags()
    {
        QFETCH(QVariantMap, sections);
        QFETCH(QList<bool>, flags);
        ReportDocument doc;
        Input in;
        in.componentList = sections;
        feed(doc, in);
        const ReportPagePlan::Flags &f = doc.request.sections;
        // The list stands in its own parentheses because the macro would otherwise take the commas
        // inside the braces for separators between its arguments.
        QCOMPARE((QList<bool>{f.patientInfo, f.refraction, f.keratometry, f.visualAcuity, f.wavefrontMaps,
                              f.zernikeCoefs, f.screening}),
                 flags);
        // The same flags again, read by key. This ties the order of sectionKeys() to the order of
        // the members above, so a key added or moved in one place only makes the case fail.
        QList<bool> byKey;
        for (const QString &key : ReportRequest::sectionKeys())
            byKey << doc.request.section(key);
        QCOMPARE(byKey, flags);
    }

    // The input is on the logMAR scale, and notation 3 writes it as a fraction over 6 metres: 0.30
    // gives 6 x 10^0.30 = 11.97, written 6/12.
    void visualAcuityNotation()
    {
        ReportDocument doc;
        Input in;
        in.vaNotation = 3;
        // Replaces the whole default map, so the left eye has no entry rather than an empty one.
        in.uncorrected = {{"OD", "0.30"}, {"Bino", "0.30"}};
        in.subjOD = prescription({"-1.00", "-0.50", "90", "-1.25", "-", "-", "0.30", "-0.1"});
        feed(doc, in);
        QCOMPARE(doc.patientUncorrectedVA.value("OD").toString(), QString("6/12"));
        QCOMPARE(doc.patientUncorrectedVA.value("OS").toString(), QString("-"));
        // The value for both eyes together stays as it was entered, although the right eye's equal
        // 0.30 is converted.
        QCOMPARE(doc.patientUncorrectedVA.value("Bino").toString(), QString("0.30"));
        QCOMPARE(doc.subjectiveRefractionOD.at(6).toString(), QString("6/12"));
        // A negative logMAR value is better than normal sight: 6 x 10^-0.1 = 4.76, rounded to 5.
        QCOMPARE(doc.subjectiveRefractionOD.at(7).toString(), QString("6/5"));
        // A placeholder passes through the conversion unchanged.
        QCOMPARE(doc.currentGlassesOS.at(7).toString(), QString("-"));
    }

    // A missing subjective value stays missing: no 0.00 refraction and no agreement claim.
    void subjectiveRefractionPlaceholders()
    {
        ReportDocument doc;
        Input in;
        in.useSubjRefr = true;
        in.od = {{"s", -2.0}, {"c", -0.5}, {"a", 90}, {"se", -2.25}, {"isFoggingResult", true}, {"serialNumber", "K1"}};
        // The glasses row has sphere, cylinder and axis but no spherical equivalent, so that the
        // document has to work it out.
        in.glassesOD = prescription({"-1.00", "-0.75", "90", "-", "-", "-", "-", "-"});
        // Only the left eye has subjective values. The right one keeps the "-" defaults, so one
        // call covers both the replaced and the untouched eye.
        in.subjOS = prescription({"+1.00", "-0.50", "180", "0.75", "-", "-", "0.10", "0.00"});
        in.os = {{"s", -1.0}, {"c", -0.25}, {"a", 80}, {"serialNumber", "K2"}};
        feed(doc, in);
        QVERIFY(doc.hasMeasurementOD);
        QVERIFY(doc.hasMeasurementOS);
        // The right eye has no subjective refraction: its measured results stay.
        QCOMPARE(doc.autorrefractionOD.value("s").toDouble(), -2.0);
        QCOMPARE(doc.autorrefractionOD.value("c").toDouble(), -0.5);
        QCOMPARE(doc.autorrefractionOD.value("se").toDouble(), -2.25);
        QVERIFY(doc.autorrefractionOD.value("isFoggingResult").toBool());
        QCOMPARE(doc.autorrefractionOD.value("serialNumber").toString(), QString("K1"));
        // Either answer of the comparison will do here; what is ruled out is -1, the value for "no
        // result".
        QVERIFY(doc.rxAgreementOD == 0 || doc.rxAgreementOD == 1); // compared, not "no result"
        // Sphere plus half the cylinder is -1.00 - 0.375 = -1.375, which lands on the quarter step
        // -1.50.
        QCOMPARE(doc.currentGlassesOD.at(3).toString(), QString("-1.50"));

        QCOMPARE(doc.autorrefractionOS.value("s").typeId(), int(QMetaType::Double));
        QCOMPARE(doc.autorrefractionOS.value("s").toDouble(), 1.0);
        QCOMPARE(doc.autorrefractionOS.value("a").toDouble(), 180.0);
        // A "-" in the subjective row leaves no key behind, so later code can tell a missing
        // addition from one of zero.
        QVERIFY(!doc.autorrefractionOS.contains("add"));
        // A zero that was really entered is a value, not a gap, and is kept as text.
        QCOMPARE(doc.autorrefractionOS.value("vaf").toString(), QString("0.00"));
        // The serial number belongs to the measurement and has no subjective counterpart, so it
        // must outlive the replacement of the refraction.
        QCOMPARE(doc.autorrefractionOS.value("serialNumber").toString(), QString("K2"));
        // The left eye's glasses row holds nothing but "-", so there is nothing to compare with.
        QCOMPARE(doc.rxAgreementOS, -1);
    }

    // Yes to the subjective refraction with no subjective values at all changes nothing measured.
    void subjectiveRefractionWithoutEntries()
    {
        ReportDocument doc;
        Input in;
        in.useSubjRefr = true;
        in.od = {{"s", -2.0}, {"c", -0.5}, {"a", 90}, {"se", -2.25}, {"k1Diopter", 43.0}, {"serialNumber", "K1"}};
        // The equivalent of -1.13 lies off the quarter steps, so a value worked out again and
        // rounded to them would be noticed.
        in.os = {{"s", -1.0}, {"c", -0.25}, {"a", 80}, {"se", -1.13}, {"serialNumber", "K1"}};
        // The right eye uses empty texts and the left eye keeps "-", which covers both ways of
        // saying that nothing was entered.
        in.subjOD = prescription({"", "", "", "", "", "", "", ""});
        // Copies from before the call give the checks the measured values to compare with, key by
        // key.
        const QVariantMap od = in.od, os = in.os;
        feed(doc, in);
        for (const char *key : {"s", "c", "a", "se", "k1Diopter"})
            QCOMPARE(doc.autorrefractionOD.value(key), od.value(key));
        for (const char *key : {"s", "c", "a", "se"})
            QCOMPARE(doc.autorrefractionOS.value(key), os.value(key));
    }

    // The spherical equivalents of measurement and glasses are compared against visualExamHandle1,
    // which is 1.0 by default. The result is 0 when they lie within that limit and -1 when there
    // is nothing to compare.
    void agreementUsesThreshold()
    {
        ReportDocument doc;
        Input in;
        in.od = {{"se", -1.0}};
        in.os = {{"se", -1.0}};
        in.glassesOD = prescription({"-", "-", "-", "-2.00", "-", "-", "-", "-"});
        in.glassesOS = prescription({"-", "-", "-", "-1.75", "-", "-", "-", "-"});
        feed(doc, in);
        // The right eye differs by |-1.00 + 2.00| = 1.00, exactly the limit. The check accepts
        // both answers there and rules out only "no result".
        QVERIFY(doc.rxAgreementOD == 0 || doc.rxAgreementOD == 1); // compared, not "no result"
        // The left eye differs by 0.75, which is under the limit of 1.0.
        QCOMPARE(doc.rxAgreementOS, 0);
        // With the limit raised to 1.5, the right eye's difference of 1.00 is clearly inside, so
        // its answer is now fixed at 0.
        in.configuration.visualExamHandle1 = 1.5;
        // A second document, so that no result of the first call can be mistaken for one of the
        // second.
        ReportDocument wide;
        feed(wide, in);
        QCOMPARE(wide.rxAgreementOD, 0);
    }

    // Both measurements fall in the same minute and lie 20 seconds apart. Only a comparison that
    // includes the seconds can tell that the right eye's is the later one, whose version the
    // report names.
    void softwareVersionWithSeconds()
    {
        ReportDocument doc;
        Input in;
        in.od = {{"dateTime", "01/03/2026 10:00:30"}, {"softwareVersion", "8.2.0"}};
        in.os = {{"dateTime", "01/03/2026 10:00:10"}, {"softwareVersion", "8.1.0"}};
        feed(doc, in);
        QCOMPARE(doc.reportSoftwareVersion, QString("8.2.0"));
    }

    // ---- meta-object interface ---------------------------------------------------------

    void metaObjectIndices()
    {
        const QMetaObject &g = PdfGenerator::staticMetaObject;
        // Methods inherited from QObject come first in the table; the offset skips them, so the
        // numbers below count from the class's own first method.
        const int go = g.methodOffset();
        // The count guards the numbering: a method added to the meta-object, or a default
        // argument, for which moc writes an extra shortened entry, would move the indices that
        // follow.
        QCOMPARE(g.methodCount() - go, 5);
        QCOMPARE(g.method(go + 0).methodSignature(), QByteArray("pdfFinished(bool)"));
        // The table lists signals before other methods, which is why the signal holds index 0.
        QCOMPARE(g.method(go + 0).methodType(), QMetaMethod::Signal);
        QCOMPARE(g.method(go + 1).name(), QByteArray("setReportData"));
        // One parameter fewer than the method of the same name in ReportDocument, which is checked
        // further down.
        QCOMPARE(g.method(go + 1).parameterCount(), 4);
        QCOMPARE(g.method(go + 1).access(), QMetaMethod::Public);
        QCOMPARE(g.method(go + 2).methodSignature(), QByteArray("deleteReportObj()"));
        QCOMPARE(g.method(go + 2).access(), QMetaMethod::Private);
        QCOMPARE(g.method(go + 3).methodSignature(), QByteArray("createReport()"));
        QCOMPARE(g.method(go + 4).methodSignature(), QByteArray("pdfViewer(bool)"));
        QCOMPARE(g.method(go + 4).access(), QMetaMethod::Private);
        // Equal numbers mean that the class adds no property of its own to the inherited ones.
        QCOMPARE(g.propertyCount(), g.propertyOffset());
        QCOMPARE(QMetaMethod::fromSignal(&PdfGenerator::pdfFinished).methodIndex() - go, 0);

        const QMetaObject &d = ReportDocument::staticMetaObject;
        const int dof = d.methodOffset();
        QCOMPARE(d.methodCount() - dof, 3);
        QCOMPARE(d.method(dof + 0).methodSignature(), QByteArray("pdfFinished(bool)"));
        QCOMPARE(d.method(dof + 1).name(), QByteArray("setReportData"));
        QCOMPARE(d.method(dof + 1).parameterCount(), 5);
        // The parameters are checked by type name and by name because a call through the argument
        // array goes by position: request, language, configuration, then the two switches.
        QCOMPARE(d.method(dof + 1).parameterTypeName(0), QByteArray("ReportRequest"));
        QCOMPARE(d.method(dof + 1).parameterTypeName(2), QByteArray("t_PdfReport"));
        QCOMPARE(d.method(dof + 1).parameterNames().at(1), QByteArray("languageID"));
        QCOMPARE(d.method(dof + 2).methodSignature(), QByteArray("doReportPdf()"));
        QCOMPARE(d.method(dof + 2).access(), QMetaMethod::Private);
        QCOMPARE(QMetaMethod::fromSignal(&ReportDocument::pdfFinished).methodIndex() - dof, 0);

        ReportDocument doc;
        // qt_metacast() answers with the object itself for a class it belongs to and with null for
        // others, so the second check shows that ReportDocument does not derive from PdfGenerator.
        QVERIFY(doc.qt_metacast("ReportDocument") == &doc);
        QVERIFY(!doc.qt_metacast("PdfGenerator"));
    }

    void metaTypes()
    {
        // The lookup by name works only for a type that has been registered under that very name;
        // otherwise the result is invalid and create() would have nothing to build.
        const QMetaType pdf = QMetaType::fromName("t_PdfReport");
        QVERIFY(pdf.isValid());
        // create() makes a default-constructed object on the heap behind an untyped pointer. It
        // belongs to the caller and has to go back through destroy() of the same meta-type.
        void *raw = pdf.create();
        const auto *config = static_cast<const t_PdfReport *>(raw);
        // These defaults matter to other cases: agreementUsesThreshold() and
        // setReportDataByIndex() rely on the limit of 1.0 without setting it.
        QCOMPARE(config->visualExamHandle1, 1.0);
        QCOMPARE(config->visualExamHandle2, 100.0);
        QCOMPARE(config->customMessageCheck, 0);
        pdf.destroy(raw);

        const QMetaType doc = QMetaType::fromType<ReportDocument>();
        QCOMPARE(QByteArray(doc.name()), QByteArray("ReportDocument"));
        // The interface holds a null pointer for an operation the type does not offer. A
        // ReportDocument can be made without arguments but not copied, as is usual for a QObject.
        QVERIFY(doc.iface()->defaultCtr != nullptr);
        QVERIFY(doc.iface()->copyCtr == nullptr);
        const QMetaType gen = QMetaType::fromType<PdfGenerator>();
        QCOMPARE(QByteArray(gen.name()), QByteArray("PdfGenerator"));
        // Unlike ReportDocument, the generator cannot be made without arguments through its
        // meta-type.
        QVERIFY(gen.iface()->defaultCtr == nullptr);
    }

    // Invocation by index with the argument array stores what the direct call stores.
    void setReportDataByIndex()
    {
        ReportRequest request;
        request.patient = {{"patientBirthday", "15/03/2016"},
                           {"patientAddress", QVariantMap{{"City", "C"}}},
                           {"uncorrectedVa", QVariantMap{{"OD", "0.30"}}},
                           {"correctionGiven", true},
                           {"currentGlasses", ReportRequestMaps::prescriptionRows(
                                                  prescription({"-", "-", "-", "-1.75", "-", "-", "-", "-"}))}};
        request.selectedOD = {{"se", -1.0}};
        // Notation 0 asks for the decimal form, which line by line turns logMAR 0.30 into 10^-0.30
        // = 0.50.
        request.vaNotation = 0;
        request.cylinderNotation = 1;
        request.pdfPath = "/tmp/a.pdf";
        request.sections = ReportRequest::readSections(components({1, 0, 0, 0, 0, 0, 0}));
        QString lang = "ES";
        bool needPdf = true, needJpg = false;
        t_PdfReport config;
        config.storeName = "Store";
        // The layout that qt_metacall() expects: entry 0 is for the return value, null here as the
        // method returns nothing, and the rest are the addresses of the arguments in the order of
        // the signature. The types behind the pointers are not checked, so each must match exactly
        // and stay alive during the call.
        void *args[] = {nullptr, &request, &lang, &config, &needPdf, &needJpg};
        ReportDocument doc;
        // Local index 1, since the signal pdfFinished() takes index 0. metaObjectIndices() holds
        // this order fixed.
        const int index = ReportDocument::staticMetaObject.methodOffset() + 1;
        // Takes the index counted over the whole class chain; QObject's part is subtracted on the
        // way down, which is why the offset was added above.
        doc.qt_metacall(QMetaObject::InvokeMetaMethod, index, args);
        QCOMPARE(doc.request.patientText("patientBirthday"), QString("15/03/2016"));
        QCOMPARE(doc.request.patientMap("patientAddress").value("City").toString(), QString("C"));
        QCOMPARE(doc.patientUncorrectedVA.value("OD").toString(), QString("0.50"));
        QCOMPARE(doc.cylinderNotation, 1);
        QCOMPARE(doc.languageID, QString("ES"));
        QCOMPARE(doc.configuration.storeName, QString("Store"));
        QVERIFY(doc.request.patientFlag("correctionGiven"));
        QVERIFY(doc.request.sections.patientInfo && !doc.request.sections.screening);
        // The measured -1.00 and the glasses' -1.75 differ by 0.75, inside the default limit of
        // 1.0.
        QCOMPARE(doc.rxAgreementOD, 0);
    }

    // ---- header ---------------------------------------------------------------------------

    void headerTitleBlockOnFirstPageOnly()
    {
        ReportDocument doc;
        loadEnglish(doc);
        // No case writes a file of this name, so the header is drawn without a store logo.
        doc.storeLogoPath = home.path() + "/none.png";
        doc.configuration.storeName = "Optics Store";
        doc.configuration.storeAddress = "High Street 1";
        doc.configuration.customMessage = "Thank you";
        doc.configuration.customMessageCheck = 1;
        Rec page;
        {
            // The painter lives in a scope of its own so that painting has ended before the record
            // is read, and before another painter opens on the same page. The other drawing cases
            // do the same.
            QPainter p(&page);
            doc.drawPageHeader(p, doc.mm(19), doc.mm(8), true);
        }
        const auto title = page.textsContaining("Visual Exam Report");
        QCOMPARE(title.size(), 1);
        // The ranges leave room for differences in font metrics between machines while still
        // placing the title in its part of the header.
        QVERIFY(mm(title[0].baseline.x()) > 74 && mm(title[0].baseline.x()) < 100);
        QVERIFY(mm(title[0].baseline.y()) > 8 && mm(title[0].baseline.y()) < 20);
        const auto store = page.textsContaining("Optics Store");
        QCOMPARE(store.size(), 1);
        QVERIFY(mm(store[0].baseline.y()) > 22 && mm(store[0].baseline.y()) < 30);
        const auto date = page.textsContaining("Date:    14/03/2026");
        QCOMPARE(date.size(), 1);
        // The date column starts 137 mm to the right of the header's left edge: 19 + 137 = 156.
        QVERIFY(qAbs(mm(date[0].baseline.x()) - 156) < 0.5);
        const auto message = page.textsContaining("Thank you");
        QCOMPARE(message.size(), 1);
        QVERIFY(mm(message[0].baseline.x()) > 136 && mm(message[0].baseline.x()) < 190);

        // Without clearing, the texts of the first page would still be in the record and the check
        // for an empty page would fail.
        page.clear();
        {
            QPainter p(&page);
            doc.drawPageHeader(p, doc.mm(19), doc.mm(8), false);
        }
        QVERIFY(page.texts.isEmpty());

        // The message is drawn at 1 and left out at 2, and the rest of the title block does not
        // depend on it. The page needs no clearing this time, as the call before recorded no text.
        doc.configuration.customMessageCheck = 2;
        {
            QPainter p(&page);
            doc.drawPageHeader(p, doc.mm(19), doc.mm(8), true);
        }
        QVERIFY(page.textsContaining("Thank you").isEmpty());
        QVERIFY(!page.textsContaining("Optics Store").isEmpty());
    }

    // The store's name and address and the custom message keep to their boxes: smaller, then
    // wrapped, never over another text and never a line short, up to what the settings screen
    // takes (name 40, address 90, message 100 characters), in wide Latin and in CJK.
    void headerTextsKeepToTheirBoxes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("message");
        // Cut to 70 characters below, this is well beyond the 40 that the settings screen takes,
        // so the name has to shrink or wrap.
        const QString words = "Northern Lights Family Optometry and Contact Lens Centre of Springfield ";
        QTest::newRow("70-character name") << words.left(70) << "High Street 1, 1234 Springfield"
                                           << "Thank you";
        QTest::newRow("150-character message")
            << "Optics Store"
            << "High Street 1"
            << QString("Thank you for your visit. Please bring this report to your next appointment, and call us "
                       "with any question about your new glasses or lenses.")
                   .left(150);
        // The group of nine letters and a space is ten characters long, so 4, 9 and 10 repeats
        // reach exactly 40, 90 and 100.
        QTest::newRow("wide Latin at the limits")
            << QString("WWWWWWWWW ").repeated(4) << QString("WWWWWWWWW ").repeated(9)
            << QString("WWWWWWWWW ").repeated(10);
        // With no space to break at, the text can be wrapped only inside the word.
        QTest::newRow("unbroken at the limits") << QString(40, 'W') << QString(90, 'M') << QString(100, 'W');
        QTest::newRow("CJK at the limits")
            << QString(40, QChar(0x6F22)) << QString(90, QChar(0x65E5)) << QString(100, QChar(0x6F22));
    }
    void headerTextsKeepToTheirBoxes()
    {
        QFETCH(QString, name);
        QFETCH(QString, address);
        QFETCH(QString, message);
        ReportDocument doc;
        loadEnglish(doc);
        doc.storeLogoPath = home.path() + "/none.png";
        doc.configuration.storeName = name;
        doc.configuration.storeAddress = address;
        doc.configuration.customMessage = message;
        doc.configuration.customMessageCheck = 1;
        Rec page;
        {
            QPainter p(&page);
            doc.drawPageHeader(p, doc.mm(19), doc.mm(8), true);
        }
        // The description of the first overlapping pair is empty when there is none, and otherwise
        // serves as the failure message.
        QVERIFY2(page.firstOverlap().isEmpty(), qPrintable(page.firstOverlap()));
        // A line break swallows the space it falls on, so drawn and expected text are compared
        // without spaces.
        const auto squeezed = [](QString t) {
            return t.remove(' ');
        };
        // The boxes are asked for with the same origin as the drawing call above; with another one
        // they would not lie over the recorded texts.
        const struct
        {
            QString text;
            QRectF box;
        } fields[] = {{name, doc.storeNameBox(doc.mm(19), doc.mm(8))},
                      {address, doc.storeAddressBox(doc.mm(19), doc.mm(8))},
                      {message, doc.customMessageBox(doc.mm(19), doc.mm(8))}};
        for (const auto &field : fields) {
            QString drawn;
            for (const Rec::Text &t : page.texts) {
                // A piece of text counts for the field whose box holds its centre. One that lands
                // elsewhere is passed over here, but is then missing from the joined text and
                // fails the comparison after the loop.
                if (!field.box.adjusted(-1, -1, 1, 1).contains(page.textBox(t).center()))
                    continue;
                // Every line inside the box and at a legible size.
                const QRectF ink = page.textBox(t);
                // The 0.3 mm allow for glyph boxes that reach slightly past the layout.
                QVERIFY2(ink.bottom() <= field.box.bottom() + doc.mm(0.3), qPrintable(t.text));
                QVERIFY2(ink.left() >= field.box.left() - doc.mm(0.3) && ink.right() <= field.box.right() + doc.mm(0.3),
                         qPrintable(t.text));
                QVERIFY2(t.font.pointSizeF() >= ReportDocument::LegibleFloorPt - 0.01, qPrintable(t.text));
                drawn += t.text;
            }
            // Joined in the order of painting, the lines must give the full text again, so a line
            // that is dropped, shortened with an ellipsis or drawn twice is caught.
            QCOMPARE(squeezed(drawn), squeezed(field.text));
        }
    }

    // The header date reads like the birthday beside it, whatever the language and the locale.
    void headerDateFollowsTheReportLanguage_data()
    {
        QTest::addColumn<QLocale>("systemLocale");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("date");
        const QLocale german(QLocale::German, QLocale::Germany);
        const QLocale british(QLocale::English, QLocale::UnitedKingdom);
        QTest::newRow("English under German") << german << "EN"
                                              << "14/03/2026";
        QTest::newRow("German under German") << german << "DE"
                                             << "14/03/2026";
        QTest::newRow("English under British") << british << "EN"
                                               << "14/03/2026";
        QTest::newRow("German under British") << british << "DE"
                                              << "14/03/2026";
        QTest::newRow("Japanese under German") << german << "JA"
                                               << "14/03/2026";
        QTest::newRow("unknown code is English") << german << "XX"
                                                 << "14/03/2026";
    }
    void headerDateFollowsTheReportLanguage()
    {
        QFETCH(QLocale, systemLocale);
        QFETCH(QString, language);
        QFETCH(QString, date);
        // Set before the document is made, so that a date format taken from the locale at any
        // point would show up as 14.03.2026 or similar.
        QLocale::setDefault(systemLocale);
        ReportDocument doc;
        loadEnglish(doc);
        // Only the code changes; the text tables stay English, which is why the label "Date:" can
        // be searched for in all rows.
        doc.languageID = language;
        doc.storeLogoPath = home.path() + "/none.png";
        Rec page;
        {
            QPainter p(&page);
            doc.drawPageHeader(p, doc.mm(19), doc.mm(8), true);
        }
        // Put back before the first check, because a failing check leaves the function at once and
        // the following cases would run under the wrong locale.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        const auto found = page.textsContaining("Date:    ");
        QCOMPARE(found.size(), 1);
        QCOMPARE(found[0].text, "Date:    " + date);
    }

    void storeLogo_data()
    {
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<QSizeF>("drawnMm");
        // One pixel counts as one millimetre as long as the logo fits, so a small logo is not
        // enlarged.
        QTest::newRow("20x10") << QSize(20, 10) << QSizeF(20, 10);
        // Too wide for the box: 500 is brought down to 50 mm, and the height follows by the same
        // factor of 10.
        QTest::newRow("500x100") << QSize(500, 100) << QSizeF(50, 10);
        // Here the height decides: 300 becomes 30 mm, and the width shrinks with it from 100 to
        // 10.
        QTest::newRow("100x300") << QSize(100, 300) << QSizeF(10, 30);
    }
    void storeLogo()
    {
        QFETCH(QSize, pixels);
        QFETCH(QSizeF, drawnMm);
        ReportDocument doc;
        doc.storeLogoPath = home.path() + "/storeLogo.png";
        QImage logo(pixels, QImage::Format_RGB32);
        logo.fill(Qt::red);
        // The logo is read from a file, so it has to be on disk before the header is drawn. Each
        // row overwrites the one before.
        QVERIFY(logo.save(doc.storeLogoPath));
        // The logo appears on later pages too, unlike the title block, which belongs to the first
        // page alone.
        for (bool first : {true, false}) {
            Rec page;
            {
                QPainter p(&page);
                doc.drawPageHeader(p, doc.mm(19), doc.mm(8), first);
            }
            QCOMPARE(page.images.size(), 1);
            const QRectF r = page.images[0].target;
            QVERIFY(qAbs(mm(r.width()) - drawnMm.width()) < 0.05);
            QVERIFY(qAbs(mm(r.height()) - drawnMm.height()) < 0.05);
            QVERIFY(qAbs(mm(r.left()) - 19) < 0.05);
            // Centred vertically in the 30 mm box at 8 mm.
            QVERIFY(qAbs(mm(r.center().y()) - 23) < 0.05);
        }
    }

    // ---- footer -----------------------------------------------------------------------------

    void footerLines_data()
    {
        QTest::addColumn<QString>("os");
        QTest::addColumn<QString>("od");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("absent");
        // When both eyes were measured with the same device, its name and serial number appear
        // once, without the separator.
        QTest::newRow("one N device") << "N123"
                                      << "N123"
                                      << "8.1.0" << QStringList{"Zenvara One", "SN  N123", "v 8.1.0", "2/3"}
                                      << QStringList{"Pro", "|"};
        // The first letter of the serial number decides the device name, and the left eye's device
        // is written first. With no version known, the "v" is left out as well.
        QTest::newRow("K left, N right") << "K9"
                                         << "N1"
                                         << "" << QStringList{"Zenvara One Pro | Zenvara One", "SN  K9 | N1", "2/3"}
                                         << QStringList{"v "};
        QTest::newRow("no serial") << ""
                                   << ""
                                   << "" << QStringList{"2/3", "THIS IS NOT A PRESCRIPTION"}
                                   << QStringList{"Zenvara", "SN"};
    }
    void footerLines()
    {
        QFETCH(QString, os);
        QFETCH(QString, od);
        QFETCH(QString, version);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, absent);
        ReportDocument doc;
        loadEnglish(doc);
        // The key is set only when there is a serial number, so the last row tests eyes without
        // any entry rather than with an empty one.
        if (!os.isEmpty())
            doc.autorrefractionOS = {{"serialNumber", os}};
        if (!od.isEmpty())
            doc.autorrefractionOD = {{"serialNumber", od}};
        doc.reportSoftwareVersion = version;
        // The counter holds the pages already finished. The footer raises it first and then prints
        // it, so 1 of 3 becomes "2/3" and the counter stays at 2.
        doc.pageCounter = 1;
        doc.pageTotal = 3;
        Rec page;
        {
            QPainter p(&page);
            doc.drawPageFooter(p, doc.mm(18.3), doc.mm(276));
        }
        QCOMPARE(doc.pageCounter, 2);
        QStringList all;
        for (const auto &t : page.texts)
            all << t.text;
        // Expected texts must match a recorded text in full, while the absent ones are searched
        // for anywhere in the joined texts, so that not even a part of them may appear.
        for (const QString &e : expected)
            QVERIFY2(all.contains(e), qPrintable(e + " not in " + all.join(" / ")));
        for (const QString &a : absent)
            QVERIFY2(!all.join(" / ").contains(a), qPrintable(a));

        const auto number = page.textsContaining("2/3");
        QVERIFY(mm(number[0].baseline.y()) > 284.5 && mm(number[0].baseline.y()) < 288.5);
        // The page number is centred on the footer line: (18.3 + 190.3) / 2 = 104.3. The baseline
        // starts at the left end of the text, hence the 3 mm of slack.
        QVERIFY(qAbs(mm(number[0].baseline.x()) - 104.3) < 3);
        const auto notice = page.textsContaining("NOT A PRESCRIPTION");
        QVERIFY(mm(notice[0].baseline.y()) > 278.5 && mm(notice[0].baseline.y()) < 282.5);
        QCOMPARE(notice[0].colour, QColor("#A7A9AC"));
        if (!os.isEmpty()) {
            const auto serial = page.textsContaining("SN  ");
            QVERIFY(mm(serial[0].baseline.y()) > 281.5 && mm(serial[0].baseline.y()) < 285.5);
            QVERIFY(mm(serial[0].baseline.x()) > 150 && mm(serial[0].baseline.x()) < 190.6);
        }

        QCOMPARE(page.lines.size(), 1);
        QVERIFY(qAbs(mm(page.lines[0].line.x1()) - 18.3) < 0.05);
        // The line is 172 mm long, from 18.3 to 190.3.
        QVERIFY(qAbs(mm(page.lines[0].line.x2()) - 190.3) < 0.05);
        QCOMPARE(page.images.size(), 1); // maker logo
        const QRectF logo = page.images[0].target;
        QVERIFY(qAbs(mm(logo.left()) - 18.3) < 0.05);
        // The logo hangs 7.5 mm below the top of the footer at 276.
        QVERIFY(qAbs(mm(logo.top()) - 283.5) < 0.05);
        QVERIFY(qAbs(mm(logo.width()) - 31.3) < 0.2);
        QVERIFY(qAbs(mm(logo.height()) - 8.4) < 0.2);
    }

    // ---- patient page ---------------------------------------------------------------------

    void age_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("text");
        QTest::newRow("14 March") << QDate(2026, 3, 14) << "15/03/2016 (age 9)";
        QTest::newRow("10th birthday") << QDate(2026, 3, 15) << "15/03/2016 (age 10)";
        QTest::newRow("16 March") << QDate(2026, 3, 16) << "15/03/2016 (age 10)";
    }
    void age()
    {
        QFETCH(QDate, today);
        QFETCH(QString, text);
        // Moves the clock for this row, so that the rows fall on the day before, the day of and
        // the day after the birthday. The age rises on the birthday itself.
        Timing::setFixedNow(QDateTime(today, QTime(9, 0)));
        ReportDocument doc;
        loadEnglish(doc);
        doc.request.patient["patientBirthday"] = "15/03/2016";
        Rec page;
        {
            QPainter p(&page);
            doc.drawBasicInfo(p, doc.mm(19), doc.mm(42));
        }
        // Back to the common date before any check can leave the function early.
        Timing::setFixedNow(QDateTime(QDate(2026, 3, 14), QTime(12, 0)));
        const auto found = page.textsContaining(text);
        QCOMPARE(found.size(), 1);
        // The column of values lies 65 mm to the right of the left edge: 19 + 65 = 84.
        QVERIFY(qAbs(mm(found[0].baseline.x()) - 84) < 0.5);
        QVERIFY(mm(found[0].baseline.y()) > 68 && mm(found[0].baseline.y()) < 72);
        QCOMPARE(page.textsContaining("--").size(), 2); // empty name and gender
        QCOMPARE(page.textsContaining("Name:").size(), 1);
    }

    void basicInfoPlaceholders_data()
    {
        QTest::addColumn<QString>("birthday");
        // The text has the right form but names a day that does not exist. It is still printed as
        // entered, and only the age gives way to "-".
        QTest::newRow("no such day") << "31/02/2016";
        QTest::newRow("future") << "01/01/2027"; // the clock stands at 14 March 2026
    }
    void basicInfoPlaceholders()
    {
        QFETCH(QString, birthday);
        ReportDocument doc;
        loadEnglish(doc);
        doc.request.patient["patientBirthday"] = birthday;
        Rec page;
        {
            QPainter p(&page);
            doc.drawBasicInfo(p, doc.mm(19), doc.mm(42));
        }
        QCOMPARE(page.textsContaining(birthday + " (age -)").size(), 1);
        QCOMPARE(page.textsContaining("--").size(), 2); // name and gender; the ID stays empty
        QCOMPARE(page.lines.size(), 1);
        // The rule under the heading lies 6 mm below the top of the block at 42.
        QVERIFY(qAbs(mm(page.lines[0].line.y1()) - 48) < 0.05);
        // The pen width is cut to whole device units, so the expected width is cut in the same
        // way.
        QVERIFY(qAbs(page.lines[0].width - int(doc.mm(1))) < 1e-9);
    }

    // The patient's texts come by key, each beside its own label.
    void patientTextsByKey()
    {
        // Pairs the key in the patient data with the key of its label in the text table. The two
        // do not always follow from each other, as patientPhone and PatientPhoneNumber show.
        const std::pair<const char *, const char *> rows[] = {
            {"patientEthnicity", "PatientEthnicity"},
            {"patientOccupation", "PatientOccupation"},
            {"patientStudentCurrentGrade", "PatientStudentCurrentGrade"},
            {"patientAcademicQualification", "PatientAcademicQualification"},
            {"patientPhone", "PatientPhoneNumber"},
            {"patientEmail", "PatientEmail"},
            {"organizationName", "PatientOrganizationName"},
            {"organizationSite", "PatientOrganizationSite"}};
        ReportDocument doc;
        loadEnglish(doc);
        // Each value carries its own key, so two rows that had been swapped would not pass.
        for (const auto &[key, label] : rows)
            doc.request.patient[key] = QString("value of ") + key;
        Rec page;
        {
            QPainter p(&page);
            doc.drawAdditionalInfo(p, doc.mm(19), doc.mm(87));
        }
        const auto baselineOf = [&page](const QString &text) {
            for (const auto &t : page.texts) {
                if (t.text == text)
                    return t.baseline.y();
            }
            return -1.0;
        };
        for (const auto &[key, label] : rows) {
            const double labelY = baselineOf(ReportDocument::reportText(doc.detailedResultsTexts, label));
            // baselineOf() gives -1 for a text it does not find. Without this check, a label and a
            // value that were both missing would agree at -1 and pass.
            QVERIFY2(labelY >= 0, label);
            QCOMPARE(baselineOf(QString("value of ") + key), labelY);
        }
    }

    void addressLines()
    {
        ReportDocument doc;
        loadEnglish(doc);
        // The second address line is present but empty, and the city is left out. Both must hold
        // their place with "--", so the address keeps its five lines.
        doc.request.patient["patientAddress"] =
            QVariantMap{{"AddressLine1", "1 Road"}, {"AddressLine2", ""}, {"PostalCode", "1234"}, {"Country", "Land"}};
        Rec page;
        {
            QPainter p(&page);
            doc.drawAdditionalInfo(p, doc.mm(19), doc.mm(87));
        }
        QStringList valueColumn;
        for (const auto &t : page.texts) {
            const double y = mm(t.baseline.y());
            // Picks the value column at 84 mm and, by height, the address rows alone, leaving out
            // the fields above and the organisation below.
            if (qAbs(mm(t.baseline.x()) - 84) < 0.5 && y > 131 && y < 151)
                valueColumn << t.text;
        }
        QCOMPARE(valueColumn, (QStringList{"1 Road", "--", "1234", "--", "Land"}));
        // Organisation rows lie 22 mm below the address row.
        const auto org = page.textsContaining("Organization name:");
        QVERIFY(mm(org[0].baseline.y()) > 153 && mm(org[0].baseline.y()) < 157);
    }

    void ocularConditions()
    {
        ReportDocument doc;
        loadEnglish(doc);
        // The order here is the order of the boxes on the page, which run in rows of five.
        const QStringList keys{"Cataracts", "CornealInflammation", "CornealOpacity", "DryEye",    "Glaucoma",
                               "HighIOP",   "Keratoconus",         "Presbyopia",     "Pterygium", "Strabismus"};
        QVariantList conditions;
        // Exactly one condition is ticked, the last, so its position shows whether the grid is
        // filled in the right order.
        for (const QString &k : keys)
            conditions << QVariantMap{{"key", k}, {"checked", k == "Strabismus"}};
        doc.request.patient["eyeHealthConditions"] = conditions;
        doc.request.patient["correctionGiven"] = true;
        Rec page;
        {
            QPainter p(&page);
            doc.drawOcularHealth(p, doc.mm(19), doc.mm(173));
        }
        QList<QRectF> filled, empty;
        // Boxes are told apart by fill colour: orange for ticked, white for empty. The least width
        // for the white ones keeps smaller white shapes out of the count.
        for (const auto &s : page.shapes) {
            if (s.brush == QColor("#FF6C00"))
                filled << s.bounds;
            else if (s.brush == QColor("#FFFFFF") && s.bounds.width() > doc.mm(3.5))
                empty << s.bounds;
        }
        // Ten conditions less the ticked one. The two filled boxes are Strabismus and the box for
        // a given correction.
        QCOMPARE(empty.size(), 9);
        QCOMPARE(filled.size(), 2);
        // Strabismus: last column of the second row; correction given: right of its label.
        QVERIFY(qAbs(mm(filled[0].left()) - (19 + 144)) < 0.1);
        QVERIFY(qAbs(mm(filled[0].top()) - (173 + 28)) < 0.1);
        QVERIFY(qAbs(mm(filled[1].left()) - (19 + 65)) < 0.1);
        QVERIFY(qAbs(mm(filled[1].top()) - (173 + 48)) < 0.1);
        QCOMPARE(page.textsContaining("Strabismus").size(), 1);
        QCOMPARE(page.textsContaining("--").size(), 1); // other conditions
    }

    void commentsStopAboveFooter()
    {
        ReportDocument doc;
        loadEnglish(doc);
        // About 7600 characters, far more than the space between 236 mm and the footer can hold.
        doc.request.patient["additionalComments"] = QString("Long comment line. ").repeated(400);
        Rec page;
        {
            QPainter p(&page);
            doc.drawAdditionalComments(p, doc.mm(19), doc.mm(236));
        }
        double lowest = 0;
        for (const auto &t : page.texts)
            lowest = std::max(lowest, mm(t.baseline.y()));
        // The lower bound makes sure that the text really filled the space; without it, an empty
        // block would pass the check that follows. The footer starts at 276 mm.
        QVERIFY(lowest > 265);
        QVERIFY2(lowest <= 274, qPrintable(QString::number(lowest)));
    }

    // ---- primitives ------------------------------------------------------------------------

    void pupilBlock_data()
    {
        QTest::addColumn<QVariantMap>("map");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("values") << QVariantMap{{"kPupilSize", 4.256},
                                               {"kPupilSizeSTD", 0.31},
                                               {"kPupilSizeMax", 5.0},
                                               {"kPupilSizeMin", 3.9}}
                                << QStringList{"4.26 mm", "0.31 mm", "5.00 mm", "3.90 mm"};
        // A mean of 0 stands for no measurement, and then the whole block shows placeholders, even
        // for the maximum that is present.
        QTest::newRow("no mean") << QVariantMap{{"kPupilSize", 0}, {"kPupilSizeMax", 5.1}}
                                 << QStringList{" - mm", " - mm", " - mm", " - mm"};
    }
    void pupilBlock()
    {
        QFETCH(QVariantMap, map);
        QFETCH(QStringList, values);
        ReportDocument doc;
        loadEnglish(doc);
        Rec page;
        {
            QPainter p(&page);
            // Has to come first: it sets the box and the writing position that the rows of the
            // block then move down from.
            doc.beginResultBox(p, QRectF(doc.mm(19), doc.mm(100), doc.mm(84), doc.mm(60)), map);
            doc.drawPupilSizeBlock(map);
        }
        QStringList got;
        for (const auto &t : page.texts) {
            if (t.text.endsWith("mm"))
                got << t.text;
        }
        QCOMPARE(got, values);
        // The position started at 100 mm, and 1 + 5 x 5.5 = 28.5 were used up.
        QVERIFY(qAbs(mm(doc.resultBox().y) - 128.5) < 0.01); // 1 mm + five 5.5 mm rows
        QCOMPARE(page.lines.size(), 1 + 4);                  // the top rule, no rule under "Minimum"
    }

    void resultRowCells()
    {
        ReportDocument doc;
        Rec page;
        {
            QPainter p(&page);
            // The box is 100 mm wide from 10 mm. The label cell takes 45 mm, and the two values
            // share the remaining 55, so they start at 55 and at 82.5.
            doc.beginResultBox(p, QRectF(doc.mm(10), doc.mm(10), doc.mm(100), doc.mm(60)), {});
            // The last two arguments switch the rule below the row and the fogging icon. The rows
            // have them the opposite way round, so one rule and one icon are expected in total.
            doc.drawResultRow("L", "A", "B", doc.mm(5.5), false, true);
            doc.drawResultRow("L2", "", "", doc.mm(5.5), true, false);
        }
        // Empty value cells record no text at all, so the second row adds only its label.
        QCOMPARE(page.texts.size(), 3 + 1);
        QVERIFY(qAbs(mm(page.textsContaining("A")[0].baseline.x()) - 55) < 0.1);
        QVERIFY(qAbs(mm(page.textsContaining("B")[0].baseline.x()) - 82.5) < 0.1);
        QCOMPARE(page.lines.size(), 1);
        // The rule closes the second row: 10 + 2 x 5.5 = 21.
        QVERIFY(qAbs(mm(page.lines[0].line.y1()) - 21) < 0.05);
        QCOMPARE(page.images.size(), 1); // fogging icon at the end of the label cell
        QVERIFY(qAbs(mm(page.images[0].target.left()) - 50.5) < 0.1);
    }

    void signedValue_data()
    {
        QTest::addColumn<QVariantMap>("map");
        QTest::addColumn<QString>("expected");
        QTest::newRow("positive") << QVariantMap{{"v", 1.5}} << "+1.50 D";
        QTest::newRow("negative") << QVariantMap{{"v", -0.25}} << "-0.25 D";
        // Zero gets no sign, and it is a value: it must not fall back to the placeholder that the
        // last argument gives for a missing key.
        QTest::newRow("zero") << QVariantMap{{"v", 0}} << "0.00 D";
        QTest::newRow("missing") << QVariantMap{} << "- D";
    }
    void signedValue()
    {
        QFETCH(QVariantMap, map);
        QFETCH(QString, expected);
        QCOMPARE(ReportDocument::formatSignedValue(map, "v", "D", "- D"), expected);
    }

    void checkboxLabelBox()
    {
        ReportDocument doc;
        loadEnglish(doc);
        Rec page;
        // The square is in whole device units, so the measured positions may be off by a fraction
        // of a millimetre.
        const QRect square(int(doc.mm(20)), int(doc.mm(50)), int(doc.mm(4)), int(doc.mm(4)));
        {
            QPainter p(&page);
            doc.drawCheckbox(p, square, "DryEye", false);
        }
        QCOMPARE(page.shapes.size(), 1);
        QVERIFY(page.shapes[0].penVisible);
        const auto label = page.textsContaining("Dry eye");
        QCOMPARE(label.size(), 1);
        // The label starts 1.5 mm after the box: 20 + 4 + 1.5 = 25.5.
        QVERIFY(qAbs(mm(label[0].baseline.x()) - 25.5) < 0.1);
        QVERIFY(mm(label[0].baseline.y()) > 50 && mm(label[0].baseline.y()) < 54);

        page.clear();
        {
            QPainter p(&page);
            doc.drawCheckbox(p, square, "DryEye", true);
        }
        // A ticked box is a filled area without an outline, the reverse of the empty one above.
        QVERIFY(!page.shapes[0].penVisible);
        QCOMPARE(page.shapes[0].brush, QColor("#FF6C00"));
        QVERIFY(page.shapes.size() > 1); // the tick
    }
};

// Gives the program a main() with an application object, which drawing text with fonts needs. The
// moc file is included below because the class with Q_OBJECT is declared in a source file, not in
// a header.
QTEST_MAIN(TestReportDocument)
#include "tst_reportdocument.moc"
