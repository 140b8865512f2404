#include "device/DisplayOptions.h"
#include "device/DisplayOptionsRule.h"

#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

namespace {

using Units = DisplayOptionsRule::DeviceUnits;
using Follow = DisplayOptionsRule::Follow;

// Each unit option: its field, its device unit and its key in a device record's settings.
struct Option
{
    const char *name;
    int t_UnitDisplayOptions::*field;
    std::optional<int> Units::*unit;
    const char *key;
};

const Option kOptions[] = {
    {"diopterPrecision", &t_UnitDisplayOptions::diopterPrecision, &Units::diopterPrecision, "diopter_precision"},
    {"axisPrecision", &t_UnitDisplayOptions::axisPrecision, &Units::axisPrecision, "axis_precision"},
    {"cylinderNotation", &t_UnitDisplayOptions::cylinderNotation, &Units::cylinderNotation, "cyl_notation"},
    {"eyeNotation", &t_UnitDisplayOptions::eyeNotation, &Units::eyeNotation, "eye_notation"},
    {"keratometryUnit", &t_UnitDisplayOptions::keratometryUnit, &Units::keratometryUnit, "keratometryUnit"},
    {"keratometryIndex", &t_UnitDisplayOptions::keratometryIndex, &Units::keratometryIndex, "keratometricIdx"},
    {"vaNotation", &t_UnitDisplayOptions::vaNotation, &Units::vaNotation, "va_notation"},
};

t_UnitDisplayOptions stored(int match)
{
    return t_UnitDisplayOptions{1, 1, 1, 1, 1, 1, match, 1};
}

} // namespace

class TstDisplayOptions : public QObject
{
    Q_OBJECT

private slots:
    // A write by name reaches the option of that property, each property's name is one, and a name
    // that is no property (nor its setting key) is none.
    void everyPropertyNamesItsOption()
    {
        DisplayOptions options;
        const QMetaObject *meta = options.metaObject();
        int named = 0;
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            const auto field = DisplayOptions::fieldNamed(QString::fromLatin1(property.name()));
            QVERIFY2(field, property.name());
            // The property written is the named field and no other.
            QVERIFY(property.write(&options, 7 + i));
            for (int j = meta->propertyOffset(); j < meta->propertyCount(); ++j) {
                const auto other = DisplayOptions::fieldNamed(QString::fromLatin1(meta->property(j).name()));
                QVERIFY(other);
                QCOMPARE(options.values().*other, meta->property(j).read(&options).toInt());
            }
            QCOMPARE(options.values().*field, 7 + i);
            ++named;
        }
        QCOMPARE(named, 8);
        for (const Option &o : kOptions)
            QCOMPARE(DisplayOptions::fieldNamed(QString::fromLatin1(o.name)), o.field);
        for (const char *none : {"", "diopter_precision", "DIOPTER_PRECISION", "DiopterPrecision", "values"})
            QCOMPARE(DisplayOptions::fieldNamed(QString::fromLatin1(none)), nullptr);
    }

    // Every option × matching on/off × the device giving that unit or not × both ways of following.
    void deviceUnitsReplaceTheStoredOnesOnlyWhileFollowed_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<int>("match");
        QTest::addColumn<bool>("given");
        QTest::addColumn<bool>("always");
        QTest::addColumn<bool>("deviceShown");
        for (int i = 0; i < int(std::size(kOptions)); ++i) {
            for (int match : {0, 1}) {
                for (bool given : {false, true}) {
                    for (bool always : {false, true}) {
                        const QByteArray name = QByteArray(kOptions[i].name) + (match ? " matching" : " not matching") +
                                                (given ? ", given" : ", absent") +
                                                (always ? ", device page" : ", elsewhere");
                        QTest::newRow(name.constData())
                            << i << match << given << always << (given && (always || match == 1));
                    }
                }
            }
        }
    }

    void deviceUnitsReplaceTheStoredOnesOnlyWhileFollowed()
    {
        QFETCH(int, option);
        QFETCH(int, match);
        QFETCH(bool, given);
        QFETCH(bool, always);
        QFETCH(bool, deviceShown);
        const Option &o = kOptions[option];
        // Every other unit given too: none of them may leak into this one's value.
        Units units;
        for (const Option &other : kOptions)
            units.*other.unit = 7;
        units.*o.unit = given ? std::optional<int>(2) : std::nullopt;
        const t_UnitDisplayOptions shown =
            DisplayOptionsRule::shown(stored(match), units, always ? Follow::Always : Follow::WhileMatching);
        QCOMPARE(shown.*o.field, deviceShown ? 2 : 1);
        QCOMPARE(shown.matchCurrentDevice, match); // never the device's
    }

    // A unit is the record's when it is a number, truncated; otherwise absent.
    void unitsReadFromARecordsSettings()
    {
        for (const Option &o : kOptions) {
            QCOMPARE(DisplayOptionsRule::read(QJsonObject{{QLatin1String(o.key), 2.9}}).*o.unit, std::optional<int>(2));
            QCOMPARE(DisplayOptionsRule::read(QJsonObject{{QLatin1String(o.key), QStringLiteral("2")}}).*o.unit,
                     std::nullopt);
            QCOMPARE(DisplayOptionsRule::read(QJsonObject()).*o.unit, std::nullopt);
        }
        QCOMPARE(DisplayOptionsRule::read(QJsonValue(3)).diopterPrecision, std::nullopt);
    }

    // Each option that changes is signalled once, after all of them are in place; one that stays
    // is not signalled.
    void changesAreSignalledOnceWithEveryValueInPlace()
    {
        DisplayOptions options;
        options.setStored(stored(1));
        QList<QByteArray> signalled;
        QList<int> diopterSeenByVa;
        connect(&options, &DisplayOptions::vaNotationChanged, this,
                [&] { diopterSeenByVa << options.diopterPrecision(); });
        connect(&options, &DisplayOptions::diopterPrecisionChanged, this, [&] { signalled << "diopterPrecision"; });
        connect(&options, &DisplayOptions::vaNotationChanged, this, [&] { signalled << "vaNotation"; });
        connect(&options, &DisplayOptions::axisPrecisionChanged, this, [&] { signalled << "axisPrecision"; });
        connect(&options, &DisplayOptions::matchCurrentDeviceChanged, this, [&] { signalled << "match"; });

        Units units;
        units.diopterPrecision = 2;
        units.vaNotation = 3;
        units.axisPrecision = 1; // as stored: no change
        options.takeDeviceUnits(units);
        QCOMPARE(signalled, QList<QByteArray>({"diopterPrecision", "vaNotation"}));
        QCOMPARE(diopterSeenByVa, QList<int>({2}));

        signalled.clear();
        options.takeDeviceUnits(units); // the same record again
        QCOMPARE(signalled, QList<QByteArray>());

        // A record without a unit keeps the one known; a device gone takes them all.
        options.takeDeviceUnits(Units{});
        QCOMPARE(signalled, QList<QByteArray>());
        options.clearDeviceUnits();
        QCOMPARE(signalled, QList<QByteArray>({"diopterPrecision", "vaNotation"}));
        signalled.clear();
        options.takeDeviceUnits(units);
        signalled.clear();

        options.setStored(stored(0)); // matching off: both back to the stored ones, and the switch
        QCOMPARE(signalled, QList<QByteArray>({"diopterPrecision", "match", "vaNotation"}));
        QCOMPARE(options.values().diopterPrecision, 1);
    }

    // A standalone instance (a test's, a scene's) is set property by property.
    void standaloneInstanceTakesPropertyWrites()
    {
        DisplayOptions options;
        QCOMPARE(options.diopterPrecision(), -1);
        QSignalSpy changed(&options, &DisplayOptions::keratometryIndexChanged);
        QVERIFY(options.setProperty("keratometryIndex", 4));
        QVERIFY(options.setProperty("keratometryIndex", 4));
        QCOMPARE(options.keratometryIndex(), 4);
        QCOMPARE(changed.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TstDisplayOptions)
#include "tst_displayoptions.moc"
