/*
 * Checks a list model that gives result rows, held as maps with varying keys, one fixed set of
 * roles. fill() sets a new list and with it the roles and their types; update() then changes the
 * list in place, matching rows by result number and date, and returns false when the new rows do
 * not fit those roles or name a result twice. The tests read rows through data(), get() and, from
 * a script, row(). They also follow the model's signals and persistent indexes, since views depend
 * on kept rows staying the same rows.
 */
#include "patients/ResultListModel.h"

#include <QAbstractItemModelTester>
#include <QJSEngine>
#include <QSignalSpy>
#include <QtTest>

namespace {

// The two identity fields are inserted last, so they win over the same keys in `fields`. Together
// they make the identity: number 4 and date "d4" give "4|d4".
QVariantMap row(int number, const QString &dateTime, const QVariantMap &fields = {})
{
    QVariantMap map = fields;
    map.insert(QStringLiteral("resultNumber"), number);
    map.insert(QStringLiteral("dateTime"), dateTime);
    return map;
}

// An invalid result means that no role has this key. A key that has a role but is absent from the
// row reads as a valid empty value, and the tests rely on that difference.
QVariant value(const ResultListModel &model, int index, const QString &key)
{
    const QHash<int, QByteArray> names = model.roleNames();
    const int role = names.key(key.toUtf8(), -1);
    if (role < 0)
        return QVariant();
    return model.data(model.index(index), role);
}

int roleOf(const ResultListModel &model, const char *key)
{
    return model.roleNames().key(QByteArray(key), -1);
}

// The identities in row order, so a single comparison checks both which results are there and
// where they stand.
QStringList identities(const ResultListModel &model)
{
    QStringList ids;
    for (const QVariantMap &r : model.rows())
        ids << ResultListModel::identityOf(r);
    return ids;
}

} // namespace

class TestResultListModel : public QObject
{
    Q_OBJECT

private slots:
    void readsAsAListOfFixedRoles_data();
    void readsAsAListOfFixedRoles();
    void getAnswersEveryRole();
    void updateKeepsRowsOfTheSameResult();
    void updateSignalsOnlyChangedRoles();
    void updateRefusesWhatNeedsANewList_data();
    void updateRefusesWhatNeedsANewList();
    void rowStaysOneObjectWhileItsValuesStay();
};

// The value the second row reads for `key` when the first row holds `first` and the second
// `second` (an invalid variant: the key absent).
void TestResultListModel::readsAsAListOfFixedRoles_data()
{
    QTest::addColumn<QVariant>("first");
    QTest::addColumn<QVariant>("second");
    QTest::addColumn<QVariant>("shown");
    QTest::addColumn<bool>("isRole");

    QTest::newRow("text missing") << QVariant("1.25") << QVariant() << QVariant(QString()) << true;
    QTest::newRow("number missing") << QVariant(3) << QVariant() << QVariant(0) << true;
    // A null counts as absent. The filler for numbers is the integer 0 even where the first row
    // holds a double.
    QTest::newRow("number null") << QVariant(3.5) << QVariant::fromValue(nullptr) << QVariant(0) << true;
    QTest::newRow("boolean missing") << QVariant(true) << QVariant() << QVariant(false) << true;
    QTest::newRow("object missing") << QVariant(QVariantMap{{"passed", true}}) << QVariant() << QVariant(QVariantMap())
                                    << true;
    QTest::newRow("array missing") << QVariant(QVariantList{1}) << QVariant() << QVariant(QVariantList()) << true;
    // The first row's value sets the type of the role, and later values are turned into it: 2.5
    // reads as the text "2.5".
    QTest::newRow("number beside text") << QVariant("a") << QVariant(2.5) << QVariant("2.5") << true;
    QTest::newRow("boolean beside number") << QVariant(1) << QVariant(false) << QVariant("false") << true;
    QTest::newRow("integer and double are one type") << QVariant(1) << QVariant(2.5) << QVariant(2.5) << true;
    // The sign of a negative zero is lost on the way to text: "0", not "-0".
    QTest::newRow("negative zero as text") << QVariant("x") << QVariant(-0.0) << QVariant("0") << true;
    // A null alone does not create a role, as it gives no type to fix.
    QTest::newRow("no row has it") << QVariant() << QVariant::fromValue(nullptr) << QVariant() << false;
}

void TestResultListModel::readsAsAListOfFixedRoles()
{
    QFETCH(QVariant, first);
    QFETCH(QVariant, second);
    QFETCH(QVariant, shown);
    QFETCH(bool, isRole);

    QVariantMap a = row(1, "2024-01-01 10:00:00");
    QVariantMap b = row(2, "2024-01-01 10:01:00");
    // An invalid variant is not inserted at all, so the key is truly absent from the map.
    if (first.isValid())
        a.insert("field", first);
    if (second.isValid())
        b.insert("field", second);
    ResultListModel model;
    // The tester follows the model's signals and checks them against the item model rules, so it
    // is attached before the first fill.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.fill({a, b});

    QCOMPARE(model.count(), 2);
    QCOMPARE(roleOf(model, "field") >= 0, isRole);
    const QVariant got = value(model, 1, "field");
    QCOMPARE(got, shown);
    // QVariant can find an integer and a double equal, so the type is compared as well.
    if (shown.isValid())
        QCOMPARE(got.typeId(), shown.typeId());
}

void TestResultListModel::getAnswersEveryRole()
{
    ResultListModel model;
    // Each row lacks keys that the other has: "k1Mm" is only in the second, "s" and "display" only
    // in the first. The roles come from both rows together.
    model.fill({row(1, "d1", {{"s", "-1.25"}, {"display", true}}), row(2, "d2", {{"k1Mm", 7.8}})});

    const QVariantMap first = model.get(0).toMap();
    QCOMPARE(first.value("s"), QVariant("-1.25"));
    QCOMPARE(first.value("k1Mm"), QVariant(0));
    QCOMPARE(first.value("display"), QVariant(true));
    const QVariantMap second = model.get(1).toMap();
    QCOMPARE(second.value("s"), QVariant(QString()));
    QCOMPARE(second.value("display"), QVariant(false));
    // Both answers have the same number of keys, the ones filled in included.
    QCOMPARE(second.size(), first.size());
    QVERIFY(!model.get(2).isValid());
    QVERIFY(!model.get(-1).isValid());
}

// A new result on top, one gone and two swapped: the others stay the same rows of the model
// (no reset, no removal of what stays), so their cards stay.
void TestResultListModel::updateKeepsRowsOfTheSameResult()
{
    ResultListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.fill({row(3, "d3"), row(2, "d2"), row(1, "d1")});
    // Persistent indexes follow their rows through moves and turn invalid when a row is removed.
    // They therefore show whether a result kept its row or was taken out and put back.
    QPersistentModelIndex two(model.index(1));
    QPersistentModelIndex three(model.index(0));

    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy counts(&model, &ResultListModel::countChanged);

    QVERIFY(model.update({row(4, "d4"), row(2, "d2"), row(3, "d3")}));
    QCOMPARE(identities(model), QStringList({"4|d4", "2|d2", "3|d3"}));
    QCOMPARE(resets.count(), 0);
    // Only result 1 goes and only result 4 comes. Swapping 2 and 3 must be a move; done as a
    // removal and an insertion it would raise both counts to 2.
    QCOMPARE(removed.count(), 1);
    QCOMPARE(inserted.count(), 1);
    // Three rows before and three after, so the count did not change, although rows came and went.
    QCOMPARE(counts.count(), 0);
    QCOMPARE(two.row(), 1);
    QCOMPARE(three.row(), 2);

    QVERIFY(model.update({row(2, "d2")}));
    QCOMPARE(identities(model), QStringList({"2|d2"}));
    // From three rows to one: a single count signal, however many rows were removed.
    QCOMPARE(counts.count(), 1);
    QCOMPARE(two.row(), 0);
}

void TestResultListModel::updateSignalsOnlyChangedRoles()
{
    ResultListModel model;
    model.fill({row(1, "d1", {{"s", "-1"}, {"c", "0"}, {"hyperopia", 0}}),
                row(2, "d2", {{"s", "2"}, {"c", "-0.5"}, {"hyperopia", 1}})});
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    // The same values, an integer for a double of the same value: nothing to signal.
    QVERIFY(model.update({row(1, "d1", {{"s", "-1"}, {"c", "0"}, {"hyperopia", 0.0}}),
                          row(2, "d2", {{"s", "2"}, {"c", "-0.5"}, {"hyperopia", 1}})}));
    QCOMPARE(changed.count(), 0);

    QVERIFY(model.update({row(1, "d1", {{"s", "-1"}, {"c", "0"}, {"hyperopia", 0}}),
                          row(2, "d2", {{"s", "2.25"}, {"c", "-0.5"}, {"hyperopia", 1}})}));
    QCOMPARE(changed.count(), 1);
    // The arguments of dataChanged are the first index, the last index and the list of roles.
    const QList<QVariant> args = changed.takeFirst();
    QCOMPARE(args.at(0).toModelIndex().row(), 1);
    QCOMPARE(args.at(1).toModelIndex().row(), 1);
    // Only "s" went from 2 to 2.25, so it is the only role named; bindings to the other roles need
    // not be read again.
    QCOMPARE(args.at(2).value<QList<int>>(), QList<int>({roleOf(model, "s")}));
    QCOMPARE(value(model, 1, "s"), QVariant("2.25"));
}

// Each row holds a list that update() must refuse for a model whose one extra role, "s", is text.
void TestResultListModel::updateRefusesWhatNeedsANewList_data()
{
    QTest::addColumn<QVariantList>("rows");

    QTest::newRow("new key") << QVariantList{row(1, "d1", {{"s", "1"}, {"rmshoa", 0.1}})};
    QTest::newRow("type changes") << QVariantList{row(1, "d1", {{"s", 1}})};
    // The one row left has no "s", so the role would have no value behind it.
    QTest::newRow("key gone from every row") << QVariantList{row(1, "d1")};
    // Two rows share the identity "1|d1", so the existing row could not be matched to just one of
    // them.
    QTest::newRow("a result twice") << QVariantList{row(1, "d1", {{"s", "1"}}), row(1, "d1", {{"s", "2"}})};
}

void TestResultListModel::updateRefusesWhatNeedsANewList()
{
    QFETCH(QVariantList, rows);

    ResultListModel model;
    model.fill({row(1, "d1", {{"s", "1"}}), row(2, "d2", {{"s", "2"}})});
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);

    // A refusal leaves everything as it was. The rows, their values and the signals are all
    // checked, since a list changed halfway would be worse than no update.
    QVERIFY(!model.update(rows));
    QCOMPARE(identities(model), QStringList({"1|d1", "2|d2"}));
    QCOMPARE(value(model, 1, "s"), QVariant("2"));
    QCOMPARE(changes.count() + removed.count(), 0);
}

// A script's view compares rows by identity: a row moved or kept by an update is the object it
// was, a changed one or one of a new fill is another, with the new values.
void TestResultListModel::rowStaysOneObjectWhileItsValuesStay()
{
    ResultListModel model;
    QJSEngine engine;
    // The model lives on the stack and has no parent, so without this the engine would take
    // ownership and its garbage collector could delete it.
    QJSEngine::setObjectOwnership(&model, QJSEngine::CppOwnership);
    engine.globalObject().setProperty(QStringLiteral("list"), engine.newQObject(&model));
    // Evaluates one expression in the shared engine. A script error is printed as a warning, so
    // the log shows why a check failed.
    const auto run = [&](const char *script) {
        const QJSValue result = engine.evaluate(QString::fromLatin1(script));
        if (result.isError())
            qWarning("%s", qPrintable(result.toString()));
        return result;
    };
    model.fill({row(3, "d3", {{"s", "-1"}}), row(2, "d2", {{"s", "2"}}), row(1, "d1", {{"s", "0.5"}})});
    QVERIFY(run("list.row(0) === list.row(0) && list.row(1) !== list.row(0)").toBool());
    QCOMPARE(run("list.row(1).s").toString(), QStringLiteral("2"));
    // row() and get() give different objects for the same row; only row() keeps one object.
    // Outside the list row() gives undefined, on either side.
    QVERIFY(run("list.row(1) !== list.get(1) && list.row(-1) === undefined && list.row(3) === undefined").toBool());
    // Script globals live as long as the engine, so the objects stored here can be compared after
    // the updates below.
    run("var two = list.row(1); var three = list.row(0); var one = list.row(2)");

    // A new result on top moves the others; the last one changes.
    QVERIFY(model.update({row(4, "d4", {{"s", "1"}}), row(3, "d3", {{"s", "-1"}}), row(2, "d2", {{"s", "2"}}),
                          row(1, "d1", {{"s", "0.75"}})}));
    // Result 3 moved from row 0 to 1 and result 2 from row 1 to 2, each with its values unchanged,
    // so a script still meets the very same objects.
    QVERIFY(run("list.row(1) === three && list.row(2) === two").toBool());
    QVERIFY(run("list.row(3) !== one && list.row(3).s === '0.75' && list.row(0).s === '1'").toBool());

    model.fill({row(3, "d3", {{"s", "-1"}})});
    // Result 3 has the same identity and values as before, but fill() starts a new list, so its
    // object is a new one.
    QVERIFY(run("list.row(0) !== three && list.row(0).s === '-1'").toBool());
}

// The model and the script engine need no windows, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(TestResultListModel)
#include "tst_resultlistmodel.moc"
