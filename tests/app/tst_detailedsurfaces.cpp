#include "reports/DetailedSurfaces.h"
#include "reports/WavefrontSurfaceModel.h"

#include <QAbstractItemModelTester>
#include <QJSEngine>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

#include <limits>

namespace {

QJsonArray points(int n, double magnitude)
{
    QJsonArray array;
    for (int i = 0; i < n; ++i)
        array.append(QJsonObject{{"x", i % 61}, {"y", (i * 7) % 360}, {"magnitude", magnitude}});
    return array;
}

QStringList column(const WavefrontSurfaceModel &model, int role)
{
    QStringList values;
    for (int row = 0; row < model.rowCount(); ++row)
        values << model.data(model.index(row), role).toString();
    return values;
}

} // namespace

// A controller as the page sees it: only its answer signal.
class AnsweringController : public QObject
{
    Q_OBJECT

signals:
    void sendSurfaces2QML(QJsonArray surface, QJsonArray LOA_surface, QJsonArray HOA_surface, float arcmin,
                          float axisWM, float axisWM_LOA, float axisWM_HOA, QVariantList zernikeList, int requestId);
};

class TstDetailedSurfaces : public QObject
{
    Q_OBJECT

private slots:
    // The rows in the order of the points, with the three roles under the names the map's data
    // proxy asks for; radius and angle as text, magnitude as a number.
    void rowsAndRoles()
    {
        WavefrontSurfaceModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setPoints(QJsonArray{QJsonObject{{"x", 0}, {"y", 359}, {"magnitude", -0.25}},
                                   QJsonObject{{"x", 60}, {"y", 90}, {"magnitude", 1.5}}});
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.count(), 2);
        const QHash<int, QByteArray> roles = model.roleNames();
        QCOMPARE(QSet<QByteArray>(roles.cbegin(), roles.cend()), (QSet<QByteArray>{"radius", "angle", "magnitude"}));
        const int radius = roles.key("radius"), angle = roles.key("angle"), magnitude = roles.key("magnitude");
        QCOMPARE(column(model, radius), (QStringList{"0", "60"}));
        QCOMPARE(column(model, angle), (QStringList{"359", "90"}));
        const QVariant m = model.data(model.index(1), magnitude);
        QCOMPARE(m.typeId(), QMetaType::Double);
        QCOMPARE(m.toDouble(), 1.5);
        QCOMPARE(model.data(model.index(0), angle).typeId(), QMetaType::QString);
        QCOMPARE(model.get(0), (QVariantMap{{"radius", "0"}, {"angle", "359"}, {"magnitude", -0.25}}));
        QCOMPARE(model.get(2), QVariantMap());
        QCOMPARE(model.get(-1), QVariantMap());
    }

    // The texts of "" + Math.round(v): halves up (towards +infinity), -0 as "0", beyond the
    // cached small numbers, and what JavaScript makes of values that are no numbers.
    void rounding_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << QJsonValue(7) << "7";
        QTest::newRow("below half") << QJsonValue(2.49) << "2";
        QTest::newRow("half") << QJsonValue(2.5) << "3";
        QTest::newRow("just below half") << QJsonValue(0.49999999999999994) << "0";
        QTest::newRow("negative half") << QJsonValue(-2.5) << "-2";
        QTest::newRow("negative zero") << QJsonValue(-0.4) << "0";
        QTest::newRow("359.6") << QJsonValue(359.6) << "360";
        QTest::newRow("large") << QJsonValue(123456.7) << "123457";
        QTest::newRow("negative") << QJsonValue(-61.5) << "-61";
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << "0";
        QTest::newRow("true") << QJsonValue(true) << "1";
        QTest::newRow("numeric text") << QJsonValue(" 4.6 ") << "5";
        QTest::newRow("other text") << QJsonValue("a") << "NaN";
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << "NaN";
        QTest::newRow("object") << QJsonValue(QJsonObject{}) << "NaN";
    }

    void rounding()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QString, text);
        QCOMPARE(WavefrontSurfaceModel::roundedText(value), text);
        // As the page's handler wrote it, in the engine.
        QJSEngine engine;
        QJsonObject point{{"y", 1}, {"magnitude", 0}};
        if (!value.isUndefined())
            point.insert("x", value);
        const QJSValue js =
            engine.evaluate("(function (p) { return \"\" + Math.round(p.x) })").call({engine.toScriptValue(point)});
        QCOMPARE(js.toString(), text);
        // The same through a row: y as x.
        WavefrontSurfaceModel model;
        model.setPoints(QJsonArray{point});
        QCOMPARE(model.get(0).value("radius").toString(), text);
    }

    // A magnitude that is no number reads as NaN, never as 0 (a flat point in the map).
    void magnitudeNotANumber()
    {
        WavefrontSurfaceModel model;
        model.setPoints(
            QJsonArray{QJsonObject{{"x", 1}, {"y", 2}}, QJsonObject{{"x", 1}, {"y", 2}, {"magnitude", "1"}}});
        QVERIFY(std::isnan(model.get(0).value("magnitude").toDouble()));
        QVERIFY(std::isnan(model.get(1).value("magnitude").toDouble()));
    }

    // A new answer replaces every row in one reset; the count reports only a change; an empty
    // array empties the model.
    void replacement()
    {
        WavefrontSurfaceModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy counts(&model, &WavefrontSurfaceModel::countChanged);
        model.setPoints(points(8637, 0.25));
        QCOMPARE(model.count(), 8637);
        QCOMPARE(counts.size(), 1);
        model.setPoints(points(8637, 0.75));
        QCOMPARE(resets.size(), 2);
        QCOMPARE(counts.size(), 1);
        QCOMPARE(model.get(8636).value("magnitude").toDouble(), 0.75);
        model.setPoints(points(3, 0.5));
        QCOMPARE(model.count(), 3);
        QCOMPARE(column(model, WavefrontSurfaceModel::RadiusRole), (QStringList{"0", "1", "2"}));
        QCOMPARE(counts.size(), 2);
        model.setPoints({});
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(counts.size(), 3);
        QCOMPARE(resets.size(), 4);
        QCOMPARE(model.get(0), QVariantMap());
        // Points that are no objects count as rows of NaN (as the page's handler read them).
        model.setPoints(QJsonArray{3});
        QCOMPARE(model.get(0).value("angle").toString(), "NaN");
    }

    // Only an answer to the latest request fills the three models and reports the answer's
    // values; another request's answer, or any before a request (0), leaves all as it was.
    void answersByRequestId()
    {
        AnsweringController controller;
        DetailedSurfaces surfaces;
        surfaces.setController(&controller);
        QSignalSpy arrived(&surfaces, &DetailedSurfaces::arrived);
        const QVariantList terms{0.0, 0.1, 0.2};
        emit controller.sendSurfaces2QML(points(4, 1), points(4, 2), points(4, 3), 12.5f, 1.2f, 0.9f, 0.3f, terms, 0);
        QCOMPARE(arrived.size(), 0);
        QCOMPARE(surfaces.all()->count(), 0);

        surfaces.setRequestId(2);
        emit controller.sendSurfaces2QML(points(4, 1), points(4, 2), points(4, 3), 12.5f, 1.2f, 0.9f, 0.3f, terms, 1);
        QCOMPARE(arrived.size(), 0);
        emit controller.sendSurfaces2QML(points(4, 1), points(5, 2), points(6, 3), 12.5f, 1.2f, 0.9f, 0.3f, terms, 2);
        QCOMPARE(arrived.size(), 1);
        QCOMPARE(arrived.at(0).at(0).toFloat(), 12.5f);
        QCOMPARE(arrived.at(0).at(3).toFloat(), 0.3f);
        QCOMPARE(arrived.at(0).at(4).toList(), terms);
        QCOMPARE(surfaces.all()->count(), 4);
        QCOMPARE(surfaces.loa()->count(), 5);
        QCOMPARE(surfaces.hoa()->count(), 6);
        QCOMPARE(surfaces.hoa()->get(0).value("magnitude").toDouble(), 3.0);

        // A stale answer after a newer request keeps the shown surfaces.
        surfaces.setRequestId(3);
        emit controller.sendSurfaces2QML({}, {}, {}, 0, 0, 0, 0, {}, 2);
        QCOMPARE(surfaces.all()->count(), 4);
        QCOMPARE(arrived.size(), 1);

        // Another controller: the first one's answers no longer reach the models.
        AnsweringController other;
        surfaces.setController(&other);
        emit controller.sendSurfaces2QML({}, {}, {}, 0, 0, 0, 0, {}, 3);
        QCOMPARE(arrived.size(), 1);
        emit other.sendSurfaces2QML({}, {}, {}, 0, 0, 0, 0, {}, 3);
        QCOMPARE(arrived.size(), 2);
        QCOMPARE(surfaces.all()->count(), 0);
    }

    // An object without the answer signal is taken with a warning and never answers.
    void controllerWithoutAnswer()
    {
        QObject plain;
        DetailedSurfaces surfaces;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no sendSurfaces2QML"));
        surfaces.setController(&plain);
        QCOMPARE(surfaces.controller(), &plain);
    }
};

QTEST_GUILESS_MAIN(TstDetailedSurfaces)
#include "tst_detailedsurfaces.moc"
