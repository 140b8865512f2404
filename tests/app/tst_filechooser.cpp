/*
 * Checks the file dialogs at two levels. The static rules of FileChoice (reading a request, start
 * folder, placement, name length) are tested as plain functions from data tables. The dialogs
 * themselves are opened through one shared FileChooser and worked through FileDialogDriver, with
 * the answer read from the chosen signal, which carries the request's id and a URL, or an empty
 * text on cancel. Opening and closing go through the event loop, so tests wait with the QTRY
 * macros. Because the chooser is shared, a test has to end its dialog before the next one starts.
 */
#include "FileDialogDriver.h"
#include "settings/FileChoice.h"
#include "settings/FileChooser.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWindow>

// The file dialogs of the interface: the request rules, and the real widgets dialog driven as a
// user does, one typed name and one click.
class TestFileChooser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void requests_data();
    void requests();
    void startFolder_data();
    void startFolder();
    void savesOnOneClick_data();
    void savesOnOneClick();
    void nextDialogProposesAfresh();
    void folderDialogTakesTheFolderItShows();
    void cancelAndReplacedRequests();
    void placement_data();
    void placement();
    void opensInsideASmallWindow();
    void chainedDialogsOpenInsideTheWindow();
    void nameTooLong_data();
    void nameTooLong();
    void saysANameTooLong();

private:
    // The Documents folder inside m_home, set by initTestCase() and used as the expected default
    // folder.
    QString m_documents;
    // Stands in for the user's home, so that the tests neither depend on nor touch the real one.
    // The directory is deleted with this object.
    QTemporaryDir m_home;
    // Returns the id that the later chosen signal repeats, or 0 when the request is refused.
    int open(const QVariantMap &request) { return m_chooser.open(FileChoice::fromRequest(request)); }
    // Built with the test object, thus before initTestCase() changes HOME: the default folder
    // comes out right only if it is looked up when a dialog opens. Declared after m_home, it is
    // destroyed before that folder is removed.
    FileChooser m_chooser;
};

void TestFileChooser::initTestCase()
{
    QVERIFY(m_home.isValid());
    // QStandardPaths derives Documents from HOME, and on Linux also from a user-dirs file in the
    // configuration folder. Both are redirected, since a real configuration could point Documents
    // elsewhere.
    qputenv("HOME", m_home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral(".config")).toUtf8());
    m_documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Stops the run if the redirection had no effect on this platform, before a folder is made or
    // a dialog opened outside the temporary home.
    QVERIFY(m_documents.startsWith(m_home.path()));
    QVERIFY(QDir().mkpath(m_documents));
}

void TestFileChooser::requests_data()
{
    QTest::addColumn<QVariantMap>("request");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("confirm");
    // The column holds an int, so the enum needs no registration as a metatype.
    const auto mode = [](FileChoice::Mode m) {
        return int(m);
    };
    QTest::newRow("save") << QVariantMap{{"mode", "save"},
                                         {"title", "Save"},
                                         {"name", "patientDB.csv"},
                                         {"suffix", "csv"}}
                          << mode(FileChoice::Mode::Save) << ""
                          << "patientDB.csv"
                          << "csv" << true;
    // Two values are normalised: the URL becomes a local path with %20 decoded to a blank, and the
    // suffix loses its dot.
    QTest::newRow("folder URL, dotted suffix, no overwrite question") << QVariantMap{{"mode", "save"},
                                                                                     {"title", "T"},
                                                                                     {"folder", "file:///tmp/my%20dir"},
                                                                                     {"suffix", ".pdf"},
                                                                                     {"confirmOverwrite", false}}
                                                                      << mode(FileChoice::Mode::Save) << "/tmp/my dir"
                                                                      << ""
                                                                      << "pdf" << false;
    QTest::newRow("an earlier path as the name keeps only its name")
        << QVariantMap{{"mode", "save"}, {"title", "T"}, {"name", "file:///home/u/Documents/old.txt"}}
        << mode(FileChoice::Mode::Save) << ""
        << "old.txt"
        << "" << true;
    // A name makes sense only when saving, so "x.enc" is dropped and the request stays valid.
    QTest::newRow("open proposes no name")
        << QVariantMap{{"mode", "open"}, {"title", "T"}, {"name", "x.enc"}} << mode(FileChoice::Mode::Open) << ""
        << ""
        << "" << true;
    QTest::newRow("folder") << QVariantMap{{"mode", "folder"}, {"title", "T"}} << mode(FileChoice::Mode::Folder) << ""
                            << ""
                            << "" << true;
    // A title of blanks counts as none, and a request without a title is invalid.
    QTest::newRow("no title") << QVariantMap{{"mode", "save"}, {"title", "  "}} << mode(FileChoice::Mode::Invalid) << ""
                              << ""
                              << "" << true;
    QTest::newRow("unknown mode") << QVariantMap{{"mode", "saveAs"}, {"title", "T"}} << mode(FileChoice::Mode::Invalid)
                                  << ""
                                  << ""
                                  << "" << true;
}

void TestFileChooser::requests()
{
    QFETCH(QVariantMap, request);
    QFETCH(int, mode);
    const FileChoice choice = FileChoice::fromRequest(request);
    QCOMPARE(int(choice.mode), mode);
    // For an invalid request only the mode is defined; the other columns of those rows are
    // fillers.
    if (!choice.isValid())
        return;
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(QString, suffix);
    QFETCH(bool, confirm);
    QCOMPARE(choice.folder, folder);
    QCOMPARE(choice.name, name);
    QCOMPARE(choice.suffix, suffix);
    QCOMPARE(choice.confirmOverwrite, confirm);
}

void TestFileChooser::startFolder_data()
{
    QTest::addColumn<QString>("requested");
    QTest::addColumn<QString>("documents");
    QTest::addColumn<QString>("expected");
    // Both folders are already known here, because QtTest runs initTestCase() before it calls the
    // data functions.
    const QString home = m_home.path();
    QTest::newRow("the requested folder") << home << m_documents << home;
    QTest::newRow("a missing one: Documents") << home + "/gone" << m_documents << m_documents;
    QTest::newRow("none: Documents") << "" << m_documents << m_documents;
    // With neither a requested folder nor an existing Documents folder, the home folder is the
    // last resort.
    QTest::newRow("no Documents: home") << "" << home + "/NoDocuments" << home;
}

void TestFileChooser::startFolder()
{
    QFETCH(QString, requested);
    QFETCH(QString, documents);
    QFETCH(QString, expected);
    QCOMPARE(FileChoice::startFolder(requested, documents, m_home.path()), expected);
}

void TestFileChooser::savesOnOneClick_data()
{
    QTest::addColumn<QString>("proposed");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    // An empty typed text means that the proposed name is left alone and saved as it stands.
    QTest::newRow("proposed name kept") << "patientDB.csv"
                                        << ""
                                        << "patientDB.csv";
    // The suffix is added to a bare name, giving "march.csv"; the next row shows that one already
    // typed is not added twice.
    QTest::newRow("a typed name") << "patientDB.csv"
                                  << "march"
                                  << "march.csv";
    QTest::newRow("typed with its suffix") << ""
                                           << "april.csv"
                                           << "april.csv";
    // Both characters must be escaped in the answer: the blank as %20 and the accented letter as
    // its two UTF-8 bytes, %C3%A4.
    QTest::newRow("a blank and an accent")
        << "patientDB.csv" << QStringLiteral("m\u00e4r z") << QStringLiteral("m\u00e4r z.csv");
}

void TestFileChooser::savesOnOneClick()
{
    QFETCH(QString, proposed);
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    // Made before the dialog opens, so that no answer can be missed.
    QSignalSpy chosen(&m_chooser, &FileChooser::chosen);
    const int id = open({{"mode", "save"},
                         {"title", "Save records as CSV file"},
                         {"name", proposed},
                         {"filters", QStringList{"CSV files (*.csv)"}},
                         {"suffix", "csv"}});
    QVERIFY(id > 0);
    QTRY_VERIFY(FileDialogDriver::openDialog());
    QVariantMap state = FileDialogDriver::state();
    QCOMPARE(state.value("title").toString(), QStringLiteral("Save records as CSV file"));
    QCOMPARE(state.value("folder").toString(), m_documents);
    QCOMPARE(state.value("name").toString(), proposed);
    QCOMPARE(state.value("acceptText").toString(), QStringLiteral("Save"));
    if (!typed.isEmpty()) {
        QVERIFY(FileDialogDriver::typeName(typed));
        QCOMPARE(FileDialogDriver::state().value("name").toString(), typed);
    }
    QVERIFY(FileDialogDriver::state().value("acceptEnabled").toBool());
    QVERIFY(FileDialogDriver::click(true));
    QTRY_COMPARE(chosen.count(), 1);
    QCOMPARE(chosen.at(0).at(0).toInt(), id);
    const QString url = chosen.at(0).at(1).toString();
    QCOMPARE(url, QUrl::fromLocalFile(m_documents + "/" + saved).toString(QUrl::FullyEncoded));
    // A URL as URLs are written: nothing in it needs escaping again.
    QCOMPARE(QString::fromLatin1(url.toLatin1()), url);
    QVERIFY(!url.contains(QLatin1Char(' ')));
    // The next row must not find this dialog still open, or it would read the old title and name.
    QTRY_VERIFY(!FileDialogDriver::openDialog());
}

// A second dialog proposes its own name, not the earlier choice with the new name added.
void TestFileChooser::nextDialogProposesAfresh()
{
    QSignalSpy chosen(&m_chooser, &FileChooser::chosen);
    for (const QString &typed : {QStringLiteral("first"), QStringLiteral("second")}) {
        open({{"mode", "save"}, {"title", "Export to text file"}, {"name", "results.txt"}, {"suffix", "txt"}});
        QTRY_VERIFY(FileDialogDriver::openDialog());
        QCOMPARE(FileDialogDriver::state().value("name").toString(), QStringLiteral("results.txt"));
        QVERIFY(FileDialogDriver::typeName(typed));
        QVERIFY(FileDialogDriver::click(true));
        // Waits for the first dialog to go, since the second pass would otherwise type into it.
        QTRY_VERIFY(!FileDialogDriver::openDialog());
    }
    // Compared without waiting: both answers must have been given by the time their dialogs are
    // gone.
    QCOMPARE(chosen.count(), 2);
    QCOMPARE(chosen.at(1).at(1).toString(),
             QUrl::fromLocalFile(m_documents + "/second.txt").toString(QUrl::FullyEncoded));
}

void TestFileChooser::folderDialogTakesTheFolderItShows()
{
    // QTemporaryDir replaces the XXXXXX with characters that make the name unique. The folder is
    // empty, so nothing in it could be selected: accepting must answer with the folder itself.
    QTemporaryDir empty(m_home.filePath(QStringLiteral("pagesXXXXXX")));
    QSignalSpy chosen(&m_chooser, &FileChooser::chosen);
    open({{"mode", "folder"}, {"title", "Choose a folder for the JPG pages"}, {"folder", empty.path()}});
    QTRY_VERIFY(FileDialogDriver::openDialog());
    QCOMPARE(FileDialogDriver::state().value("folder").toString(), empty.path());
    QVERIFY(FileDialogDriver::click(true));
    QTRY_COMPARE(chosen.count(), 1);
    QCOMPARE(chosen.at(0).at(1).toString(), QUrl::fromLocalFile(empty.path()).toString(QUrl::FullyEncoded));
}

void TestFileChooser::cancelAndReplacedRequests()
{
    QSignalSpy chosen(&m_chooser, &FileChooser::chosen);
    // Without a title the request gets id 0 and no answer: the count of 1 further down includes
    // nothing from it.
    QCOMPARE(open({{"mode", "open"}}), 0);
    const int first = open({{"mode", "open"}, {"title", "Import configuration"}});
    QTRY_VERIFY(FileDialogDriver::openDialog());
    // A second request ends the first as cancelled; its own cancel answers "" once.
    const int second = open({{"mode", "save"}, {"title", "Export logs"}, {"name", "fileExport.enc"}});
    // Not awaited, because the first request is answered as cancelled inside the second open()
    // call, before any event is processed.
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.at(0).at(0).toInt(), first);
    QCOMPARE(chosen.at(0).at(1).toString(), QString());
    // Waits for the title and not just for a dialog, as the one being replaced could still be
    // found.
    QTRY_COMPARE(FileDialogDriver::state().value("title").toString(), QStringLiteral("Export logs"));
    QVERIFY(FileDialogDriver::click(false));
    QTRY_COMPARE(chosen.count(), 2);
    QCOMPARE(chosen.at(1).at(0).toInt(), second);
    QCOMPARE(chosen.at(1).at(1).toString(), QString());
}

void TestFileChooser::placement_data()
{
    QTest::addColumn<QSize>("wanted");
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QRect>("placed");
    const QRect small(0, 0, 1024, 768);
    // Centred on the window: x = 100 + (1024 - 600) / 2 = 312 and y = 50 + (700 - 400) / 2 = 200.
    QTest::newRow("fits: centred on the window") << QSize(600, 400) << QRect(100, 50, 1024, 700)
                                                 << QRect(0, 0, 1366, 768) << QMargins() << QRect(312, 200, 600, 400);
    // The width fits and is centred at (1024 - 900) / 2 = 62; the height of 900 is cut to the 768
    // there are.
    QTest::newRow("taller than a small screen")
        << QSize(900, 900) << small << small << QMargins() << QRect(62, 0, 900, 768);
    // The result is the area within the frame. Its top is 30 + 28 = 58, and its height is the
    // window's 738 less 28 above and 2 below, 708.
    QTest::newRow("its title bar inside too")
        << QSize(900, 900) << QRect(0, 30, 1024, 738) << small << QMargins(2, 28, 2, 2) << QRect(62, 58, 900, 708);
    // Of the window, x from 400 to 1024 is on the screen, 624 wide, so the dialog starts at 400 +
    // (624 - 600) / 2 = 412.
    QTest::newRow("a window partly off the screen: the part on it")
        << QSize(600, 400) << QRect(400, 0, 1024, 768) << small << QMargins() << QRect(412, 184, 600, 400);
    // A window of 200 by 100 cannot hold even the least size of 300 by 200 that placement()
    // passes, so the dialog is centred on the screen: (1024 - 600) / 2 = 212. The row without a
    // window ends in the same place.
    QTest::newRow("a window too small: the screen")
        << QSize(600, 400) << QRect(0, 0, 200, 100) << small << QMargins() << QRect(212, 184, 600, 400);
    QTest::newRow("no window") << QSize(600, 400) << QRect() << small << QMargins() << QRect(212, 184, 600, 400);
}

void TestFileChooser::placement()
{
    QFETCH(QSize, wanted);
    QFETCH(QRect, window);
    QFETCH(QRect, screen);
    QFETCH(QMargins, frame);
    QFETCH(QRect, placed);
    QCOMPARE(FileChoice::placement(wanted, QSize(300, 200), window, screen, frame), placed);
}

// Save and Cancel of a dialog over a window of a small screen lie inside that window.
void TestFileChooser::opensInsideASmallWindow()
{
    QWindow window;
    // 120 pixels shorter than the usable screen, so that a dialog fitted to the screen and not to
    // the window can be told apart.
    window.setGeometry(window.screen()->availableGeometry().adjusted(0, 0, 0, -120));
    window.show();
    window.requestActivate();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The window must have the focus before the dialog opens, as that is what marks it as the
    // window in use.
    QTRY_COMPARE(QGuiApplication::focusWindow(), &window);
    QSignalSpy chosen(&m_chooser, &FileChooser::chosen);
    open({{"mode", "save"}, {"title", "Save the DICOM file"}, {"name", "A17_03-05-2025.dcm"}, {"suffix", "dcm"}});
    QTRY_VERIFY(FileDialogDriver::openDialog());
    QFileDialog *dialog = FileDialogDriver::openDialog();
    QVERIFY(window.geometry().contains(dialog->geometry()));
    auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    QVERIFY(buttons);
    // A widget's position is relative to its parent, so it is mapped to the screen before it is
    // compared with the window.
    const QRect shown(buttons->mapToGlobal(QPoint(0, 0)), buttons->size());
    QVERIFY(window.geometry().contains(shown));
    QVERIFY(FileDialogDriver::click(false));
    QTRY_COMPARE(chosen.count(), 1);
}

// The report asks for its PDF, its JPG folder and its DICOM file one after the other, each
// dialog opened as the one before closes: every one stands inside the window, Save and Cancel
// with it, and the window has the keyboard again at the end.
void TestFileChooser::chainedDialogsOpenInsideTheWindow()
{
    QWindow window;
    window.setGeometry(window.screen()->availableGeometry().adjusted(0, 0, 0, -120));
    window.show();
    window.requestActivate();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(QGuiApplication::focusWindow(), &window);
    QTemporaryDir pages(m_home.filePath(QStringLiteral("pagesXXXXXX")));
    const QList<QVariantMap> chain{
        {{"mode", "save"},
         {"title", "Save the PDF file"},
         {"name", "A17_03-05-2025.pdf"},
         {"suffix", "pdf"},
         {"nameTooLongText", "Too long"}},
        {{"mode", "folder"}, {"title", "Choose a folder for the JPG pages"}, {"folder", pages.path()}},
        {{"mode", "save"},
         {"title", "Save the DICOM file"},
         {"name", "A17_03-05-2025.dcm"},
         {"suffix", "dcm"},
         {"nameTooLongText", "Too long"}}};
    // Index of the request to send next, shared by the first open() and the lambda below. The spy
    // is connected before that lambda, so it has recorded an answer before the next dialog is
    // asked for.
    int next = 0;
    QSignalSpy chosen(&m_chooser, &FileChooser::chosen);
    // The next request goes out from the answer to the one before, as the report's pages ask.
    connect(&m_chooser, &FileChooser::chosen, this, [&] {
        // Runs while chosen is being emitted, so the chooser must accept a new request from within
        // its own answer. The bound ends the chain after the third answer.
        if (next < chain.size())
            open(chain.at(next++));
    });
    open(chain.at(next++));
    for (int i = 0; i < chain.size(); ++i) {
        // Dialogs follow each other without a gap, so the title is what tells that the next one
        // has arrived.
        QTRY_COMPARE(FileDialogDriver::state().value("title").toString(), chain.at(i).value("title").toString());
        QFileDialog *dialog = FileDialogDriver::openDialog();
        QVERIFY(dialog);
        // The size of the frame is settled only once the window system shows the dialog, and the
        // check below includes the frame.
        QTRY_VERIFY(dialog->windowHandle() && dialog->windowHandle()->isExposed());
        auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        QVERIFY(buttons);
        const QRect shown(buttons->mapToGlobal(QPoint(0, 0)), buttons->size());
        QVERIFY2(window.geometry().contains(dialog->frameGeometry()),
                 qPrintable(chain.at(i).value("title").toString()));
        QVERIFY2(window.geometry().contains(shown), qPrintable(chain.at(i).value("title").toString()));
        QVERIFY(FileDialogDriver::click(true));
        QTRY_COMPARE(chosen.count(), i + 1);
    }
    // The lambda refers to the local chain and next, while the chooser lives on: a later answer
    // would reach variables that no longer exist. The spy has a receiver of its own and is not
    // affected.
    disconnect(&m_chooser, &FileChooser::chosen, this, nullptr);
    QTRY_VERIFY(!FileDialogDriver::openDialog());
    QTRY_COMPARE(QGuiApplication::focusWindow(), &window);
}

void TestFileChooser::nameTooLong_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("tooLong");
    // The limit is 255 bytes with the suffix: 251 + 4 is just allowed, 252 + 4 is not.
    QTest::newRow("255 bytes") << QString(251, QLatin1Char('a')) + ".pdf"
                               << "pdf" << false;
    QTest::newRow("256 bytes") << QString(252, QLatin1Char('a')) + ".pdf"
                               << "pdf" << true;
    // The typed name alone has 252 bytes and would fit; the ".pdf" still to be added brings it to
    // 256.
    QTest::newRow("the suffix the dialog adds") << QString(252, QLatin1Char('a')) << "pdf" << true;
    // Bytes are counted, not letters: U+00E9 takes two in UTF-8, so this name has 125 * 2 + 4 =
    // 254. One letter more makes 256, though that is only 130 characters.
    QTest::newRow("two bytes a letter") << QString(125, QChar(0xE9)) + ".dcm"
                                        << "dcm" << false;
    QTest::newRow("two bytes a letter, one more") << QString(126, QChar(0xE9)) + ".dcm"
                                                  << "dcm" << true;
    QTest::newRow("short") << "A17_03-05-2025.pdf"
                           << "pdf" << false;
}

void TestFileChooser::nameTooLong()
{
    QFETCH(QString, typed);
    QFETCH(QString, suffix);
    QFETCH(bool, tooLong);
    QCOMPARE(FileChoice::nameTooLong(typed, suffix), tooLong);
}

// The dialog disables Save for a name the disk does not take; it says why under the name field.
void TestFileChooser::saysANameTooLong()
{
    const QString said = QStringLiteral("This file name is too long for the disk.");
    QSignalSpy chosen(&m_chooser, &FileChooser::chosen);
    open({{"mode", "save"},
          {"title", "Save the PDF file"},
          {"name", "A17.pdf"},
          {"suffix", "pdf"},
          {"nameTooLongText", said}});
    QTRY_VERIFY(FileDialogDriver::openDialog());
    // No notice at first, since the proposed name is short. The text comes from the request, so
    // the dialog shows exactly what the caller passed.
    QCOMPARE(FileDialogDriver::state().value("notice").toString(), QString());
    QVERIFY(FileDialogDriver::typeName(QString(300, QLatin1Char('N')) + ".pdf"));
    QCOMPARE(FileDialogDriver::state().value("notice").toString(), said);
    // The notice follows the typing: a shorter name must clear it again.
    QVERIFY(FileDialogDriver::typeName("short.pdf"));
    QCOMPARE(FileDialogDriver::state().value("notice").toString(), QString());
    // Cancelled only to leave the shared chooser without an open dialog.
    QVERIFY(FileDialogDriver::click(false));
    QTRY_COMPARE(chosen.count(), 1);
}

// Creates a full application object and not the guiless one, because the dialogs under test are
// widgets.
QTEST_MAIN(TestFileChooser)
#include "tst_filechooser.moc"
