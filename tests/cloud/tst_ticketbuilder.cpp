/*
 * Checks how TicketBuilder turns a support form, held as a JSON object, into the parts of a
 * tracker task. The form becomes an HTML description, while fieldIds() first extracts the
 * tracker's field ids from a configuration object and customFields() then pairs those ids with
 * form values. task() combines both results with a title. Attachment paths and the multipart
 * header for an uploaded file are checked separately. The two sample objects below are built
 * afresh on each call, so a test may change its copy.
 */
#include "TicketBuilder.h"

#include <QJsonDocument>
#include <QtTest>

namespace {

// Keys are matched by exact spelling, and the form's differ from the configuration's: "Product
// Model", "Device serial" and "Name" here feed "Product model", "Device number" and "Customer
// name" in allFields().
QJsonObject fullForm()
{
    return QJsonObject{{"Name", "Ann Lee"},
                       {"Email", "ann@example.org"},
                       {"Company name", "Optics Ltd"},
                       {"Phone number", "+1 555"},
                       {"Address", "1 Main St"},
                       {"City", "Springfield"},
                       {"Postal Code", "12345"},
                       {"State region", "IL"},
                       {"Country", "USA"},
                       {"Product Model", "Zenvara One"},
                       {"Device serial", "K123"},
                       {"Product seller", "Shop"},
                       {"Issue description", "It beeps"},
                       {"Selected Issues", "Bluetooth<br><br>Battery<br><br>"}};
}

// Maps labels to tracker ids. The FOLDER1 entry is not a form field, which is why six members
// yield five custom fields.
QJsonObject allFields()
{
    return QJsonObject{{"wrike_id", "FOLDER1"},  {"Company name", "CF1"},  {"Country", "CF2"},
                       {"Product model", "CF3"}, {"Customer name", "CF4"}, {"Device number", "CF5"}};
}

} // namespace

class TstTicketBuilder : public QObject
{
    Q_OBJECT

private slots:
    void descriptionOrder()
    {
        const QString d = TicketBuilder::description(fullForm());
        // This is sorted key order, not the order in which fullForm() lists its members, because
        // QJsonObject keeps its keys sorted.
        const QStringList order = {"Address",         "City",        "Company name",      "Country",
                                   "Device serial",   "Email",       "Issue description", "Name",
                                   "Phone number",    "Postal Code", "Product Model",     "Product seller",
                                   "Selected Issues", "State region"};
        int at = -1;
        for (const QString &key : order) {
            const int next = d.indexOf(QStringLiteral("<b>") + key + QStringLiteral(":</b><br>"));
            // indexOf() gives -1 for a missing key, which can never exceed "at", so one check
            // catches both a missing and a misplaced entry. The first key is found at 0, which
            // passes against the starting -1.
            QVERIFY2(next > at, qPrintable(key));
            at = next;
        }
        QVERIFY(d.startsWith(QStringLiteral("<b>Address:</b><br>1 Main St<br><br>")));
        QVERIFY(d.endsWith(QStringLiteral("<b>State region:</b><br>IL<br><br>")));
        // The value already ends in two breaks and the entry adds its own two, so four follow
        // "Battery".
        QVERIFY(d.contains(QStringLiteral("<b>Selected Issues:</b><br>Bluetooth<br><br>Battery<br><br><br><br>")));
    }

    // Form text is text: markup in a value or key arrives escaped; the issue labels keep their
    // separators.
    void descriptionEscapes()
    {
        const QJsonObject form{
            {"Name", "<b>&"}, {"<i>", "x"}, {"Selected Issues", "A<script><br><br>B&C<br><br>"}, {"Device serial", 42}};
        const QString d = TicketBuilder::description(form);
        // The ampersand must be escaped only once: "<b>&" becomes "&lt;b&gt;&amp;". Escaping &
        // after the angle brackets would spoil them into "&amp;lt;".
        QVERIFY(d.contains(QStringLiteral("<b>Name:</b><br>&lt;b&gt;&amp;<br><br>")));
        QVERIFY(d.contains(QStringLiteral("<b>&lt;i&gt;:</b><br>x<br><br>")));
        QVERIFY(
            d.contains(QStringLiteral("<b>Selected Issues:</b><br>A&lt;script&gt;<br><br>B&amp;C<br><br><br><br>")));
        // A member that is no string shows its key with an empty value.
        QVERIFY(d.contains(QStringLiteral("<b>Device serial:</b><br><br><br>")));
        QVERIFY(!d.contains(QStringLiteral("<script>")));
    }

    void customFields()
    {
        const auto ids = TicketBuilder::fieldIds(allFields());
        const QJsonArray all = TicketBuilder::customFields(fullForm(), ids);
        // Comparing compact JSON fixes the order of the entries as well. CF3 comes before CF4
        // although "Customer name" sorts before "Product model", so the order does not follow the
        // sorted labels.
        QCOMPARE(QJsonDocument(all).toJson(QJsonDocument::Compact),
                 QByteArray(R"([{"id":"CF1","value":"Optics Ltd"},{"id":"CF2","value":"USA"},)"
                            R"({"id":"CF3","value":"Zenvara One"},{"id":"CF4","value":"Ann Lee"},)"
                            R"({"id":"CF5","value":"K123"}])"));

        // A label without a configured id drops its entry altogether, and the other four stay. A
        // missing form value, tested below, is treated differently.
        QJsonObject noCountry = allFields();
        noCountry.remove("Country");
        const QJsonArray four = TicketBuilder::customFields(fullForm(), TicketBuilder::fieldIds(noCountry));
        QCOMPARE(four.size(), 4);
        for (const QJsonValue &v : four)
            QVERIFY(v.toObject().value("id").toString() != QLatin1String("CF2"));

        // A form without the member gives an empty value, not a missing entry.
        const QJsonArray empty = TicketBuilder::customFields(QJsonObject(), ids);
        QCOMPARE(empty.size(), 5);
        QCOMPARE(empty.at(0).toObject().value("value").toString(), QString());
    }

    void task()
    {
        // Uses the same inputs as the tests above, so the five custom fields and the opening of
        // the description must agree with them.
        const QJsonObject t = TicketBuilder::task(fullForm(), TicketBuilder::fieldIds(allFields()));
        QCOMPARE(t.value("title").toString(),
                 QStringLiteral("Initiate complaint form in servicing app (Throught Companion App)"));
        QCOMPARE(t.value("customFields").toArray().size(), 5);
        QVERIFY(t.value("description").toString().startsWith(QStringLiteral("<b>Address:")));
    }

    void attachmentPaths()
    {
        // Of six entries two survive, in their original order. An empty path, a missing path, a
        // number and an element that is no object are skipped without stopping the scan.
        const QJsonArray list{QJsonObject{{"path", "/a.txt"}}, QJsonObject{{"path", ""}},
                              QJsonObject{{"other", "x"}},     QJsonObject{{"path", 3}},
                              QJsonObject{{"path", "/b.log"}}, QJsonValue("loose")};
        QCOMPARE(TicketBuilder::attachmentPaths(list), QStringList({"/a.txt", "/b.log"}));
    }

    void contentDisposition()
    {
        QCOMPARE(TicketBuilder::contentDisposition(QStringLiteral("log.enc")),
                 QByteArray("form-data; name=\"file\"; filename=\"log.enc\""));
        // The quote is escaped with a backslash so that it does not end the file name early. CR
        // and LF are removed, since a line break would end the header line.
        QCOMPARE(TicketBuilder::contentDisposition(QStringLiteral("a\"b\r\n.txt")),
                 QByteArray("form-data; name=\"file\"; filename=\"a\\\"b.txt\""));
    }
};

QTEST_GUILESS_MAIN(TstTicketBuilder)
#include "tst_ticketbuilder.moc"
