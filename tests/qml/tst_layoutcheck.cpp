// The layout check on small documents that show one way a text is cut, or one way it is not.

#include "LayoutCheck.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <memory>

// Each data row gives a QML fragment and whether its text counts as cut. texts passes the fragment
// to clipped, which loads it into a real window, runs the layout check on it and returns the
// matching findings.
class tst_LayoutCheck : public QObject
{
    Q_OBJECT

private:
    // The "clipped" findings of a document shown in a 400 x 300 window.
    static QStringList clipped(const QByteArray &qml)
    {
        // The order of declaration matters: locals are destroyed in reverse, so the window goes
        // first, then the loaded object, and the engine last, after everything that depends on it.
        QQmlEngine engine;
        QQmlComponent component(&engine);
        // The imports are put in front here so that the fragments can leave them out. The URL
        // names the document in error messages and need not exist.
        component.setData("import QtQuick\nimport QtQuick.Controls\n" + qml, QUrl(QStringLiteral("qrc:/fixture.qml")));
        std::unique_ptr<QObject> object(component.create());
        if (!object) {
            qWarning().noquote() << component.errorString();
            return {QStringLiteral("does not load")};
        }
        QQuickWindow window;
        window.resize(400, 300);
        // The outermost type of a fragment has to be an Item, as the result of the cast is used
        // directly. setParentItem only places it in the scene, and the unique_ptr still owns it.
        auto *root = qobject_cast<QQuickItem *>(object.get());
        root->setParentItem(window.contentItem());
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return {QStringLiteral("not shown")};
        // Runs the event loop a little longer after the window is exposed, so that sizes and list
        // delegates can settle before they are measured.
        QTest::qWait(50);
        QStringList found;
        for (const QString &line : LayoutCheck::findings(&window, root, QStringLiteral("fixture"), 400, "EN")) {
            // Findings of other kinds are dropped, so a fragment is judged on clipping alone.
            if (line.startsWith(QStringLiteral("clipped")))
                found << line;
        }
        return found;
    }

private slots:
    void texts_data()
    {
        QTest::addColumn<QByteArray>("qml");
        QTest::addColumn<bool>("cut");
        // Ends without a separator, so a fragment can close its braces right after it. Without a
        // width of its own, a Text takes the full length of this line.
        const QByteArray longText = "text: 'a label lengthened well past the right side of its page'";
        // A page that scrolls down, its column grown wide by the label: the scroll view's content
        // width follows the column, and no horizontal bar is offered.
        QTest::newRow("grown past a vertical scroll view") << "ScrollView { width: 200; height: 200\n"
                                                              "  ScrollBar.horizontal.policy: ScrollBar.AlwaysOff\n"
                                                              "  Column { Text { objectName: 'label'; " +
                                                                  longText +
                                                                  " }\n"
                                                                  "    Rectangle { width: 150; height: 400 } } }"
                                                           << true;
        // clip is off by default, so the label is painted beyond the 200 wide view. With
        // contentWidth unset there is nothing to scroll sideways, and it must still be reported.
        QTest::newRow("past a vertical flickable that does not clip")
            << "Flickable { width: 200; height: 200; contentHeight: 400\n"
               "  Text { objectName: 'label'; " +
                   longText + " } }"
            << true;
        // The delegates set no width, so each row grows with its text past the 200 wide list,
        // which cuts it at the side.
        QTest::newRow("past a vertical list's sides") << "ListView { width: 200; height: 100; clip: true; model: 10\n"
                                                         "  delegate: Text { " +
                                                             longText + " } }"
                                                      << true;
        // The surrounding item has room with 390, but the label is held to 120 and neither wraps
        // nor elides, so its own width is what it exceeds.
        QTest::newRow("wider than its box") << "Item { width: 390; height: 40\n"
                                               "  Text { objectName: 'label'; width: 120; " +
                                                   longText + " } }"
                                            << true;
        // What reads right: elided, wrapped, below the fold of a page that scrolls down, or
        // in a strip that scrolls sideways.
        QTest::newRow("elided") << "Item { width: 390; height: 40\n"
                                   "  Text { width: 120; elide: Text.ElideRight; " +
                                       longText + " } }"
                                << false;
        QTest::newRow("wrapped") << "Item { width: 390; height: 100\n"
                                    "  Text { width: 120; wrapMode: Text.WordWrap; " +
                                        longText + " } }"
                                 << false;
        // The rectangle takes 90 of the 100 in height, so the label starts at 90 and runs past the
        // lower edge. Scrolling down reaches it, so this is no cut.
        QTest::newRow("below the fold") << "ScrollView { width: 200; height: 100; contentWidth: availableWidth\n"
                                           "  Column { Rectangle { width: 150; height: 90 }\n"
                                           "    Text { width: 150; elide: Text.ElideRight; " +
                                               longText + " } } }"
                                        << false;
        // The content is as wide as the two labels together, so what lies beyond the 200 can be
        // scrolled into view.
        QTest::newRow("in a sideways strip")
            << "Flickable { width: 200; height: 30; clip: true\n"
               "  contentWidth: strip.width; flickableDirection: Flickable.HorizontalFlick\n"
               "  Row { id: strip; Text { " +
                   longText + " } Text { " + longText + " } } }"
            << false;
        // The column is built like that of the first case, but the horizontal bar is on instead of
        // off, which makes the far end of the label reachable.
        QTest::newRow("with a horizontal bar") << "ScrollView { width: 200; height: 100; clip: true\n"
                                                  "  ScrollBar.horizontal.policy: ScrollBar.AlwaysOn\n"
                                                  "  Column { Text { " +
                                                      longText +
                                                      " }\n"
                                                      "    Rectangle { width: 150; height: 400 } } }"
                                               << false;
    }

    void texts()
    {
        QFETCH(QByteArray, qml);
        QFETCH(bool, cut);
        const QStringList found = clipped(qml);
        if (cut)
            QVERIFY2(!found.isEmpty(), "the cut text is not reported");
        else
            QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }
};

// The tests open windows, so they need the full GUI application that this macro sets up.
QTEST_MAIN(tst_LayoutCheck)
#include "tst_layoutcheck.moc"
