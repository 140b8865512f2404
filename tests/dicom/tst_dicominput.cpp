/*
 * Checks how convertInputMap turns a loosely typed QVariantMap into a DicomInput record. The tests
 * separate three kinds of input that are easy to confuse: a key that is absent, which takes a
 * default, a key that is present but empty or null, which is converted as it stands, and a value
 * of another type. Attachments are checked for their size limit and for what remains of one that
 * was dropped. No files are written; each test converts a map in memory and inspects the result.
 */
#include "DicomInput.h"
#include "DicomTestSupport.h"

#include <QDate>
#include <QHash>
#include <QtTest>

// The table tests pair a slot ending in _data with the slot of the same name, which runs once for
// each row and fetches its columns by name.
class TstDicomInput : public QObject
{
    Q_OBJECT

    // The record's fields as text, by name, for the table of defaults.
    static QString field(const DicomInput &in, const QString &name)
    {
        const auto t = [](const std::string &v) {
            return QString::fromStdString(v);
        };
        // QString::number uses the shortest form of up to six significant digits, so 12.0 reads
        // "12" and 0.0 reads "0" in the table of defaults.
        const auto n = [](double v) {
            return QString::number(v);
        };
        const QHash<QString, QString> fields{
            {QStringLiteral("patient.name"), t(in.patient.name)},
            {QStringLiteral("patient.id"), t(in.patient.id)},
            {QStringLiteral("patient.email"), t(in.patient.email)},
            {QStringLiteral("entity.name"), t(in.entity.name)},
            {QStringLiteral("device.serialNumber"), t(in.device.serialNumber)},
            {QStringLiteral("device.model"), t(in.device.model)},
            {QStringLiteral("device.manufacturer"), t(in.device.manufacturer)},
            {QStringLiteral("device.softwareVersion"), t(in.device.softwareVersion)},
            {QStringLiteral("globalLaterality"), t(in.globalLaterality)},
            {QStringLiteral("pupilDistance"), n(in.pupilDistance)},
            {QStringLiteral("binocularVA.visualAcuity"), n(in.binocularVA.visualAcuity)},
            {QStringLiteral("binocularVA.distanceType"), t(in.binocularVA.distanceType)},
            {QStringLiteral("attachments"), QString::number(in.attachments.size())},
            {QStringLiteral("rightEye.laterality"), t(in.rightEye.laterality)},
            {QStringLiteral("leftEye.laterality"), t(in.leftEye.laterality)},
            {QStringLiteral("rightEye.deviceMode"), t(in.rightEye.deviceMode)},
            {QStringLiteral("rightEye.supplied"), in.rightEye.supplied ? "yes" : "no"},
            {QStringLiteral("leftEye.date"), t(in.leftEye.date)},
            {QStringLiteral("rightEye.date"), t(in.rightEye.date)},
            {QStringLiteral("rightEye.time.length"), QString::number(in.rightEye.time.size())},
            {QStringLiteral("rightEye.vertexDistance"), n(in.rightEye.refraction.vertexDistance)},
            {QStringLiteral("rightEye.sphere"), n(in.rightEye.refraction.sphere)},
            {QStringLiteral("rightEye.kavgDiopter"), n(in.rightEye.keratometry.kavgDiopter)},
            {QStringLiteral("rightEye.a2"), QString::number(in.rightEye.keratometry.a2)},
            {QStringLiteral("leftEye.distanceType"), t(in.leftEye.visualAcuity.distanceType)},
            {QStringLiteral("leftEye.vaModifier"), t(in.leftEye.vaModifier)},
            {QStringLiteral("leftEye.zernikeData"), t(in.leftEye.refraction.zernikeData)},
        };
        // A misspelt or unlisted name gives a text that no row expects, so the row fails instead
        // of passing against an empty default.
        return fields.value(name, QStringLiteral("<unknown field>"));
    }

private slots:
    void emptyMapDefaults_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        // Each pair names an entry of field() and the text it must give when the request holds
        // nothing at all. The row tag is the field name, so a failure shows which default changed.
        const std::pair<const char *, QString> rows[] = {
            {"patient.name", ""},
            {"patient.id", ""},
            {"patient.email", ""},
            {"entity.name", ""},
            {"device.serialNumber", ""},
            {"device.model", ""},
            {"device.manufacturer", "Zenvara"},
            {"device.softwareVersion", "1.0.0"},
            {"globalLaterality", "OS/OD"},
            {"pupilDistance", "0"},
            {"binocularVA.visualAcuity", "0"},
            {"binocularVA.distanceType", "F"},
            {"attachments", "0"},
            {"rightEye.laterality", "OD"},
            {"leftEye.laterality", "OS"},
            {"rightEye.deviceMode", "AR"},
            {"rightEye.supplied", "no"},
            // An eye without a date has none; it never becomes today.
            {"rightEye.date", ""},
            {"leftEye.date", ""},
            {"rightEye.time.length", "0"},
            {"rightEye.vertexDistance", "12"},
            {"rightEye.sphere", "0"},
            {"rightEye.kavgDiopter", "0"},
            {"rightEye.a2", "0"},
            {"leftEye.distanceType", "F"},
            {"leftEye.vaModifier", "SC"},
            {"leftEye.zernikeData", ""},
        };
        for (const auto &[name, expected] : rows)
            QTest::newRow(name) << QString::fromLatin1(name) << expected;
    }
    void emptyMapDefaults()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        // The map is empty down to the top level, so the nested patient, device and eye maps are
        // absent too and their defaults must still be filled in.
        QCOMPARE(field(convertInputMap({}), name), expected);
    }

    void deviceMode_data()
    {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QVariant>("mode");
        QTest::addColumn<QString>("expected");
        // The mode follows the serial number only when the eye gives none. A leading K means AR+K;
        // a K further on, as in XK12, or an empty serial number means AR.
        QTest::newRow("K serial") << "K123" << QVariant() << "AR+K";
        QTest::newRow("N serial") << "N123" << QVariant() << "AR";
        QTest::newRow("K later") << "XK12" << QVariant() << "AR";
        QTest::newRow("empty") << "" << QVariant() << "AR";
        QTest::newRow("mode given wins") << "K123" << QVariant(QStringLiteral("K")) << "K";
        // Whether the key is present decides, not whether it has text: an empty mode replaces AR+K
        // and stays empty.
        QTest::newRow("empty mode kept") << "K123" << QVariant(QString()) << "";
    }
    void deviceMode()
    {
        QFETCH(QString, serial);
        QFETCH(QVariant, mode);
        QFETCH(QString, expected);
        QVariantMap eye{{QStringLiteral("sphere"), 1.0}};
        // QVariant() is invalid and leaves the key out, while QVariant(QString()) is valid and
        // puts an empty text in. This keeps the last data row apart from the rows that have no
        // mode.
        if (mode.isValid())
            eye.insert(QStringLiteral("mode"), mode);
        const DicomInput in =
            convertInputMap({{QStringLiteral("device"), QVariantMap{{QStringLiteral("serialNumber"), serial}}},
                             {QStringLiteral("rightEye"), eye}});
        QCOMPARE(QString::fromStdString(in.rightEye.deviceMode), expected);
        // An eye counts as supplied when its map is in the request, so the left one, which is not
        // passed, stays unsupplied although it still has defaults.
        QVERIFY(in.rightEye.supplied);
        QVERIFY(!in.leftEye.supplied);
    }

    void valuesAndConversions()
    {
        const DicomInput in = convertInputMap({
            {QStringLiteral("leftEye"), QVariantMap{{QStringLiteral("date"), QString()},
                                                    {QStringLiteral("sphere"), QStringLiteral("-2.25")},
                                                    {QStringLiteral("cylinder"), QStringLiteral("abc")},
                                                    {QStringLiteral("vertexDistance"), QVariant()},
                                                    {QStringLiteral("ak"), 175},
                                                    {QStringLiteral("spotSize"), 4.0}}},
            {QStringLiteral("pupilDistance"), 62.5},
            {QStringLiteral("globalLaterality"), QStringLiteral("OS")},
        });
        QVERIFY(in.leftEye.date.empty()); // present but empty: kept, not defaulted
        // Numbers given as text are converted, so "-2.25" becomes -2.25. Text that is no number,
        // such as "abc", becomes 0 and does not stop the conversion.
        QCOMPARE(in.leftEye.refraction.sphere, -2.25);
        QCOMPARE(in.leftEye.refraction.cylinder, 0.0);
        // A missing vertexDistance gives 12, as the table of defaults shows, but a null one gives
        // 0. A caller who wants the default must leave the key out.
        QCOMPARE(in.leftEye.refraction.vertexDistance, 0.0); // null converts, no default
        QCOMPARE(in.leftEye.keratometry.ak, 175);
        QCOMPARE(in.pupilDistance, 62.5);
        QCOMPARE(in.globalLaterality, std::string("OS"));
    }

    void attachmentSizeLimit()
    {
        // The limit is 10 * 1024 * 1024 = 10485760 bytes and is inclusive: a buffer of exactly
        // that size is kept, one byte more is dropped.
        const QByteArray exact(10485760, 'x');
        const QByteArray over(10485761, 'x');
        // Must be set before the conversion. The test also fails if the warning does not appear
        // with exactly this text, so it proves that the drop is reported.
        QTest::ignoreMessage(QtWarningMsg, "  -> SKIPPED attachment (too large): \"big.pdf\"");
        const DicomInput in =
            convertInputMap({{QStringLiteral("attachments"),
                              QVariantList{QVariantMap{{QStringLiteral("buffer"), exact},
                                                       {QStringLiteral("filename"), QStringLiteral("exact.jpg")},
                                                       {QStringLiteral("mimeType"), QStringLiteral("image/jpeg")}},
                                           QVariantMap{{QStringLiteral("buffer"), over},
                                                       {QStringLiteral("filename"), QStringLiteral("big.pdf")},
                                                       {QStringLiteral("mimeType"), QStringLiteral("application/pdf")}},
                                           QVariantMap{{QStringLiteral("buffer"), QByteArray("abc")},
                                                       {QStringLiteral("filename"), QStringLiteral("later.txt")}}}}});
        // The oversized entry is skipped without ending the loop, so later.txt is still taken and
        // moves up to index 1.
        QCOMPARE(in.attachments.size(), std::size_t(2));
        QCOMPARE(in.attachments[0].buffer.size(), qsizetype(10485760));
        QCOMPARE(in.attachments[0].maxSize, uint64_t(10485760));
        QCOMPARE(in.attachments[1].filename, std::string("later.txt"));
        // The dropped attachment stays on record with its type but without its bytes, so a caller
        // can report it without holding the large buffer.
        QCOMPARE(in.droppedAttachments.size(), std::size_t(1));
        QCOMPARE(in.droppedAttachments[0].mimeType, std::string("application/pdf"));
        QVERIFY(in.droppedAttachments[0].buffer.isEmpty());
    }
};

// Runs without an application object, since the conversion is called directly and nothing here
// waits for an event loop.
QTEST_APPLESS_MAIN(TstDicomInput)
#include "tst_dicominput.moc"
