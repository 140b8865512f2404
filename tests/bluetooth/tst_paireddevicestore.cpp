/*
 * Checks the list of paired devices that is kept as pairedDevices.json in a directory handed to
 * the store. Tests that need a store give it a temporary directory of their own, so nothing
 * carries over from one to the next. They write a file or add devices, load or save, and then
 * compare the list, the bytes on disk or the copy named pairedDevices.json.broken. Table-driven
 * tests run the same steps over rows of malformed and boundary input. Expected warnings are
 * announced before the call that logs them, because an announced message that does not come fails
 * the test.
 */
#include "FileMode.h"
#include "PairedDeviceStore.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Written without braces here, while toString() adds them. The loading tests rely on that to show
// that both spellings give the same UUID.
const QBluetoothUuid kUi(QStringLiteral("cb6c183d-d411-4962-bae6-fa8f819fb4b6"));

// The number is printed in decimal and padded to two digits, so device(3) ends in :03 and
// device(10) in :10. Keep n within 0 to 99, or the text is no longer a valid address. The name is
// not padded: "Zenvara One 3".
QBluetoothServiceInfo device(int n, quint8 channel = 2)
{
    const QBluetoothAddress a(QStringLiteral("02:5A:56:00:00:%1").arg(n, 2, 10, QLatin1Char('0')));
    return PairedDeviceStore::serviceInfo(a, QStringLiteral("Zenvara One %1").arg(n), kUi, channel);
}

// Must build the same text as device() does, since tests add a device by number and then look for
// it by this string.
QString mac(int n)
{
    return QStringLiteral("02:5A:56:00:00:%1").arg(n, 2, 10, QLatin1Char('0'));
}

// A file that cannot be opened gives the same empty result as an empty file, so a caller that
// needs real content has to check for emptiness first.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Opening with WriteOnly truncates what was there. The bytes are flushed when f is destroyed on
// return, so a store created afterwards sees the whole file.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

// Qt Test runs each private slot as a test, in the order declared. A slot ending in _data is no
// test of its own: it fills the table of rows for the slot with the same name, which then runs
// once per row.
class TestPairedDeviceStore : public QObject
{
    Q_OBJECT
private slots:
    void firstStartIsEmpty();
    void mostRecentFirst();
    void deleteMatchesExactText();
    void aliasSeparatorsInListString();
    void fileMatchesFixtureByteForByte();
    void loadRules_data();
    void loadRules();
    void brokenFileKeptAside();
    void refusedElements_data();
    void refusedElements();
    void largeFileIsNotRead();
    void failedSaveLeavesOldFile();
    void boundedName_data();
    void boundedName();
    void longNamesAreBounded();
};

// A missing file makes load() return false, yet the store stays usable with an empty list.
void TestPairedDeviceStore::firstStartIsEmpty()
{
    QTemporaryDir dir;
    PairedDeviceStore store(dir.path());
    QVERIFY(!store.load());
    QVERIFY(store.devices().isEmpty());
    QCOMPARE(store.listString(), QString());
}

void TestPairedDeviceStore::mostRecentFirst()
{
    QTemporaryDir dir;
    const QDateTime t0(QDate(2026, 12, 1), QTime(8, 0));
    {
        // The scope ends the first store before the second one is created, so alias, port and UUID
        // can reach the second store only through the saved file.
        PairedDeviceStore store(dir.path());
        store.add(device(3), t0);
        // Channel 4 differs from the default of 2, which lets the check after loading tell a port
        // read from the file from one that was filled in.
        store.add(device(2, 4), t0.addSecs(60));
        store.add(device(1), t0.addSecs(120));
        QVERIFY(store.setAlias(QBluetoothAddress(mac(2)), "Exam room"));
        QVERIFY(store.save());
    }
    PairedDeviceStore store(dir.path());
    QVERIFY(store.load());
    // A, B, C, then a connection to C: C, A, B with alias, UUID and port kept.
    store.add(device(3, 9), t0.addSecs(180));
    // The file held 1, 2, 3 with the latest first. Adding 3 again moves it to the front without a
    // second entry. The alias stands in place of the name for device 2.
    QCOMPARE(store.listString(),
             QStringLiteral("Zenvara One 3,%1;Zenvara One 1,%2;Exam room,%3").arg(mac(3), mac(1), mac(2)));
    QCOMPARE(store.devices().at(0).lastConnection, t0.addSecs(180));
    // The repeated add() passed channel 9, but a known address keeps its stored port and takes
    // only the new time.
    QCOMPARE(store.devices().at(0).serviceInfo.serverChannel(), 2);
    QCOMPARE(store.devices().at(2).serviceInfo.serverChannel(), 4);
    QCOMPARE(store.devices().at(2).serviceInfo.serviceUuid(), kUi);
}

// The address contains the hex letter A, so the lower-case text differs from the stored one.
// remove() compares the text as it is and returns false without touching the list. A caller has to
// pass the address in upper case, as listString() prints it.
void TestPairedDeviceStore::deleteMatchesExactText()
{
    QTemporaryDir dir;
    PairedDeviceStore store(dir.path());
    store.add(QBluetoothServiceInfo(device(10)), QDateTime::currentDateTime());
    QVERIFY(!store.remove(mac(10).toLower().replace("02:5a", "02:5a")));
    QVERIFY(!store.remove("02:5a:56:00:00:10"));
    QCOMPARE(store.devices().size(), 1);
    QVERIFY(store.remove(mac(10)));
    QVERIFY(store.devices().isEmpty());
}

void TestPairedDeviceStore::aliasSeparatorsInListString()
{
    QTemporaryDir dir;
    PairedDeviceStore store(dir.path());
    store.add(device(1), QDateTime::currentDateTime());
    store.setAlias(QBluetoothAddress(mac(1)), "Room 1, left; back");
    // In the list string a comma parts name from address and a semicolon parts devices, so either
    // one inside an alias becomes a space. With the space that already followed each of them, two
    // spaces appear. Only this string is altered: the reloaded alias still has its punctuation.
    QCOMPARE(store.listString(), "Room 1  left  back," + mac(1));
    QVERIFY(store.save());
    PairedDeviceStore again(dir.path());
    QVERIFY(again.load());
    QCOMPARE(again.devices().first().alias, QStringLiteral("Room 1, left; back"));
}

// Loading and saving without a change must reproduce the file exactly, so key order, indentation,
// date format and letter case are all part of the format. A change to any of them in the writer
// shows up here.
void TestPairedDeviceStore::fileMatchesFixtureByteForByte()
{
    QTemporaryDir dir;
    const QByteArray fixture = readFile(QFINDTESTDATA("data/pairedDevices.json"));
    // Without this check a fixture that was not found would read as empty and fail later with a
    // less telling message.
    QVERIFY(!fixture.isEmpty());
    // The store works on a copy, so save() does not write to the fixture in the source tree.
    QVERIFY(writeFile(dir.filePath("pairedDevices.json"), fixture));
    PairedDeviceStore store(dir.path());
    QVERIFY(store.load());
    QCOMPARE(store.devices().size(), 2);
    QVERIFY(store.save());
    QCOMPARE(readFile(dir.filePath("pairedDevices.json")), fixture);
}

// The value of load() and the number of devices are separate results: "[]" and "{}" are valid
// empty lists and return true, while an object with members returns false. Channel and uuid matter
// only in rows with a count above zero.
void TestPairedDeviceStore::loadRules_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("channel");
    QTest::addColumn<QString>("uuid");
    QTest::newRow("empty array") << QByteArray("[]") << true << 0 << 0 << QString();
    QTest::newRow("empty object") << QByteArray("{}") << true << 0 << 0 << QString();
    QTest::newRow("not an array") << QByteArray("{\"mac\":\"x\"}") << false << 0 << 0 << QString();
    QTest::newRow("not JSON") << QByteArray("[{") << false << 0 << 0 << QString();
    // An entry without a port is accepted and gets channel 2.
    QTest::newRow("port missing") << QByteArray("[{\"mac\":\"02:5A:56:00:00:01\",\"serviceUuid\":"
                                                "\"{cb6c183d-d411-4962-bae6-fa8f819fb4b6}\"}]")
                                  << true << 1 << 2 << kUi.toString();
    QTest::newRow("uuid without braces") << QByteArray("[{\"mac\":\"02:5A:56:00:00:01\",\"port\":3,\"serviceUuid\":"
                                                       "\"cb6c183d-d411-4962-bae6-fa8f819fb4b6\"}]")
                                         << true << 1 << 3 << kUi.toString();
}

void TestPairedDeviceStore::loadRules()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, loaded);
    QFETCH(int, count);
    QFETCH(int, channel);
    QFETCH(QString, uuid);
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("pairedDevices.json"), file));
    PairedDeviceStore store(dir.path());
    QCOMPARE(store.load(), loaded);
    QCOMPARE(store.devices().size(), count);
    // first() must not be called on an empty list, so the rows without devices stop here.
    if (count) {
        QCOMPARE(store.devices().first().serviceInfo.serverChannel(), channel);
        QCOMPARE(store.devices().first().serviceInfo.serviceUuid().toString(), uuid);
    }
}

// The text that could not be parsed must survive the next save. The copy is read after save() has
// written a new list, which shows that saving does not replace it.
void TestPairedDeviceStore::brokenFileKeptAside()
{
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("pairedDevices.json"), "[{\"alias\":"));
    PairedDeviceStore store(dir.path());
    QVERIFY(!store.load());
    store.add(device(1), QDateTime::currentDateTime());
    QVERIFY(store.save());
    QCOMPARE(readFile(dir.filePath("pairedDevices.json.broken")), QByteArray("[{\"alias\":"));
}

// An element that is no device entry is left out and said, the others load, and the file as it
// was stays beside the next save. Earlier builds made a device of defaults of every element
// ([1,2,3] gave three nameless devices) and cut a port to 8 bits (99999 became channel 159).
void TestPairedDeviceStore::refusedElements_data()
{
    QTest::addColumn<QByteArray>("elements"); // placed after one sound entry
    QTest::addColumn<int>("refused");
    // Shared by the rows so that each entry is sound apart from the field its row is about.
    // Otherwise an entry could be refused for a missing UUID and the row would prove nothing.
    const QByteArray uuid = "\"serviceUuid\":\"{cb6c183d-d411-4962-bae6-fa8f819fb4b6}\"";
    QTest::newRow("numbers") << QByteArray("1,2,3") << 3;
    // An entry wrapped in a further array is not unpacked. The inner array counts as one refused
    // element.
    QTest::newRow("array") << QByteArray("[{\"mac\":\"02:5A:56:00:00:09\"}]") << 1;
    QTest::newRow("null") << QByteArray("null") << 1;
    QTest::newRow("port 99999") << "{\"mac\":\"02:5A:56:00:00:09\",\"port\":99999," + uuid + "}" << 1;
    QTest::newRow("port 0") << "{\"mac\":\"02:5A:56:00:00:09\",\"port\":0," + uuid + "}" << 1;
    QTest::newRow("port -1") << "{\"mac\":\"02:5A:56:00:00:09\",\"port\":-1," + uuid + "}" << 1;
    // Too large for a 32-bit int but still below 2^53, so a JSON number held as a double carries
    // it exactly. The refusal has to come from the range check and not from rounding.
    QTest::newRow("port beyond int") << "{\"mac\":\"02:5A:56:00:00:09\",\"port\":5555555555555552," + uuid + "}" << 1;
    QTest::newRow("port 2.5") << "{\"mac\":\"02:5A:56:00:00:09\",\"port\":2.5," + uuid + "}" << 1;
    QTest::newRow("port as text") << "{\"mac\":\"02:5A:56:00:00:09\",\"port\":\"2\"," + uuid + "}" << 1;
    QTest::newRow("alias a number") << "{\"alias\":5,\"mac\":\"02:5A:56:00:00:09\"," + uuid + "}" << 1;
    QTest::newRow("name an object") << "{\"mac\":\"02:5A:56:00:00:09\",\"name\":{}," + uuid + "}" << 1;
    QTest::newRow("mac a number") << "{\"mac\":25," + uuid + "}" << 1;
    QTest::newRow("mac malformed") << "{\"mac\":\"02:5A:56:00:00\"," + uuid + "}" << 1;
    QTest::newRow("mac with a path") << "{\"mac\":\"../../x\"," + uuid + "}" << 1;
    QTest::newRow("uuid malformed") << QByteArray("{\"mac\":\"02:5A:56:00:00:09\",\"serviceUuid\":\"abc\"}") << 1;
    QTest::newRow("time malformed") << "{\"lastConnection\":\"yesterday\",\"mac\":\"02:5A:56:00:00:09\"," + uuid + "}"
                                    << 1;
    // RFCOMM channels run from 1 to 30, so these two entries sit on both sides of the upper limit:
    // 30 loads and 31 is refused. It is the one row that adds a second device to the list.
    QTest::newRow("one of two") << "{\"mac\":\"02:5A:56:00:00:08\",\"port\":30," + uuid +
                                       "},{\"mac\":\"02:5A:56:00:00:09\",\"port\":31," + uuid + "}"
                                << 1;
}

void TestPairedDeviceStore::refusedElements()
{
    QFETCH(QByteArray, elements);
    QFETCH(int, refused);
    QTemporaryDir dir;
    const QByteArray sound = "{\"alias\":\"Front desk\",\"lastConnection\":\"21.12.2026_09:05:07\","
                             "\"mac\":\"02:5A:56:00:00:01\",\"port\":5,"
                             "\"serviceUuid\":\"{cb6c183d-d411-4962-bae6-fa8f819fb4b6}\"}";
    // The sound entry comes first, so a refusal further on must not undo what was already loaded.
    const QByteArray file = "[" + sound + "," + elements + "]";
    QVERIFY(writeFile(dir.filePath("pairedDevices.json"), file));
    PairedDeviceStore store(dir.path());
    // The number in the expected text ties the warning to the count, and the wording stays
    // "entries" for a single one too.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("pairedDevices.json: %1 entries").arg(refused)));
    QVERIFY(store.load());
    QCOMPARE(store.refusedCount(), refused);
    QStringList loaded;
    // Joining address and port into one string checks the number of devices, their order in the
    // file and their ports in a single comparison.
    for (const PairedDevice &d : store.devices())
        loaded << d.serviceInfo.device().address().toString() + QLatin1Char('/') +
                      QString::number(d.serviceInfo.serverChannel());
    // Comparing with a QByteArray compares the characters of the row name. Two plain char pointers
    // would compare addresses.
    const QStringList expected =
        QTest::currentDataTag() == QByteArray("one of two")
            ? QStringList{QStringLiteral("02:5A:56:00:00:01/5"), QStringLiteral("02:5A:56:00:00:08/30")}
            : QStringList{QStringLiteral("02:5A:56:00:00:01/5")};
    QCOMPARE(loaded, expected);
    QCOMPARE(store.devices().first().alias, QStringLiteral("Front desk"));
    // The copy holds the whole file, refused elements included, and is there after load() alone.
    // Its mode lets the owner read and write it and gives others no access.
    QCOMPARE(readFile(dir.filePath("pairedDevices.json.broken")), file);
    QCOMPARE(fileMode(dir.filePath("pairedDevices.json.broken")), 0600);
}

// A file far beyond any list of devices is not read into memory: the list starts empty and the
// file is kept aside.
void TestPairedDeviceStore::largeFileIsNotRead()
{
    QTemporaryDir dir;
    // The two brackets around MaxFileBytes spaces make the file two bytes too long. Its content is
    // a valid empty array, as JSON ignores the spaces, so size is the one reason load() has to
    // return false.
    QByteArray file = "[" + QByteArray(int(PairedDeviceStore::MaxFileBytes), ' ') + "]";
    QVERIFY(writeFile(dir.filePath("pairedDevices.json"), file));
    PairedDeviceStore store(dir.path());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("pairedDevices.json is larger than")));
    QVERIFY(!store.load());
    QVERIFY(store.devices().isEmpty());
    QCOMPARE(QFileInfo(dir.filePath("pairedDevices.json.broken")).size(), file.size());
}

void TestPairedDeviceStore::failedSaveLeavesOldFile()
{
    QTemporaryDir dir;
    PairedDeviceStore store(dir.path());
    store.add(device(1), QDateTime::currentDateTime());
    QVERIFY(store.save());
    const QByteArray before = readFile(dir.filePath("pairedDevices.json"));
    // Without write permission on the directory no file can be created, renamed or removed in it.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    store.add(device(2), QDateTime::currentDateTime());
    const bool saved = store.save();
    // The permissions come back before any check that can leave the function. Otherwise a failure
    // would leave a directory that QTemporaryDir cannot empty.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (saved)
        QSKIP("the directory stays writable (running as root)");
    QCOMPARE(readFile(dir.filePath("pairedDevices.json")), before);
}

// The limit counts UTF-8 bytes, not characters, and a letter that does not fit ends the name. In
// the row with the two-byte letter, 247 + 2 is 249, so the letter goes, and the x behind it goes
// too although it alone would fit.
void TestPairedDeviceStore::boundedName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    const QString ascii248(248, QLatin1Char('a'));
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("248 ASCII bytes") << ascii248 << ascii248;
    QTest::newRow("249 ASCII bytes") << ascii248 + QLatin1Char('b') << ascii248;
    // A two-byte letter that would end at byte 249 goes whole.
    QTest::newRow("two-byte letter across the end")
        << QString(247, QLatin1Char('a')) + QStringLiteral("\u00e9x") << QString(247, QLatin1Char('a'));
    // Each letter takes 3 bytes: 82 of them make 246, and one more would make 249.
    QTest::newRow("three-byte letters") << QString(90, QChar(0x65E5)) << QString(82, QChar(0x65E5));
    // A letter beyond the basic plane (a surrogate pair, 4 bytes) is never cut in half.
    const QString pair = QString::fromUcs4(U"\U0001F600");
    // 246 + 4 is 250, so the whole pair is dropped and two bytes stay unused.
    QTest::newRow("surrogate pair across the end")
        << QString(246, QLatin1Char('a')) + pair << QString(246, QLatin1Char('a'));
    // 244 + 4 is exactly 248, so the pair stays and only the z is cut.
    QTest::newRow("surrogate pair at the end")
        << QString(244, QLatin1Char('a')) + pair + QLatin1Char('z') << QString(244, QLatin1Char('a')) + pair;
}

void TestPairedDeviceStore::boundedName()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    bool cut = false;
    const QString bounded = PairedDeviceStore::boundedName(name, &cut);
    QCOMPARE(bounded, expected);
    QVERIFY(bounded.toUtf8().size() <= PairedDeviceStore::MaxNameBytes);
    // The flag must be set exactly when the name was shortened, because callers cannot see a cut
    // from the result alone.
    QCOMPARE(cut, bounded != name);
}

// A megabyte name, from a hand-edited file or from the air, is held to 248 bytes where it comes
// in: the list, its string and the file written stay small.
void TestPairedDeviceStore::longNamesAreBounded()
{
    QTemporaryDir dir;
    // 1,048,576 letters. The file below holds them twice, so it is a little over 2 MiB and load()
    // must still accept it: MaxFileBytes cannot go below that without changing this test.
    const QString huge(1 << 20, QLatin1Char('N'));
    QJsonObject entry{{"alias", huge}, {"lastConnection", "01.02.2025_10:00:00"}, {"mac", mac(1)}, {"name", huge},
                      {"port", 2},     {"serviceUuid", kUi.toString().toLower()}};
    QVERIFY(writeFile(dir.filePath("pairedDevices.json"), QJsonDocument(QJsonArray{entry}).toJson()));
    PairedDeviceStore store(dir.path());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("beyond 248 bytes: cut to it"));
    QVERIFY(store.load());
    QCOMPARE(store.devices().size(), 1);
    QCOMPARE(store.devices().first().alias, QString(248, QLatin1Char('N')));
    QCOMPARE(store.devices().first().serviceInfo.device().name(), QString(248, QLatin1Char('N')));

    // A new device with a long name, and a long alias typed for it.
    const QBluetoothServiceInfo loud =
        PairedDeviceStore::serviceInfo(QBluetoothAddress(mac(2)), QStringLiteral("Zenvara One ") + huge, kUi, 2);
    store.add(loud, QDateTime::currentDateTime());
    // The alias of a new device starts out as its name, so the bound has to hold here before any
    // alias is typed.
    QCOMPARE(store.devices().first().alias.toUtf8().size(), 248);
    QVERIFY(store.setAlias(QBluetoothAddress(mac(2)), huge));
    QCOMPARE(store.devices().first().alias, QString(248, QLatin1Char('N')));
    // Two devices take at most 2 * (248 + 1 + 17) bytes plus a separator, 533 in all, well within
    // the check.
    QVERIFY(store.listString().size() < 1200);
    QVERIFY(store.save());
    QVERIFY(QFileInfo(dir.filePath("pairedDevices.json")).size() < 4096);
}

// The Q_OBJECT class is defined in this .cpp, so the generated moc file has to be included after
// it.
QTEST_MAIN(TestPairedDeviceStore)
#include "tst_paireddevicestore.moc"
