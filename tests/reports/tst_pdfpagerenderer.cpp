// The JPG pages of a PDF, shared out among helper processes: the same bytes as rendered in the
// process, in page order, with what a helper did not write rendered in the process.
#include "PdfPageRenderer.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// A PDF of `pages` pages: text, a half-transparent band (laid on white in the JPG) and a
// picture, each page different.
void writePdf(const QString &path, int pages)
{
    QPdfWriter writer(path);
    writer.setResolution(300);
    QPainter painter(&writer);
    QImage picture(120, 80, QImage::Format_ARGB32);
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            writer.newPage();
        picture.fill(QColor::fromHsv(page * 50 % 360, 200, 220, 160));
        painter.drawText(QPointF(200, 300 + 40 * page), QStringLiteral("Page %1").arg(page + 1));
        painter.fillRect(QRectF(200, 600, 1200, 200), QColor(0, 80, 160, 100 + 20 * page));
        painter.drawImage(QRectF(200, 1000, 600, 400), picture);
    }
}

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList pagePaths(const QString &dir, int pages)
{
    QStringList paths;
    for (int i = 1; i <= pages; ++i)
        paths << QStringLiteral("%1/page%2.jpg").arg(dir).arg(i);
    return paths;
}

} // namespace

class TestPdfPageRenderer : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_pdf;
    static constexpr int Pages = 5;
    QList<QByteArray> m_inProcess;

    // Renders the PDF into a fresh folder `name`; the pages' bytes, empty for a missing page.
    QList<QByteArray> render(const QString &name, bool expectOk, QStringList *written, QString *error = nullptr,
                             QStringList *paths = nullptr)
    {
        const QString dir = m_dir.filePath(name);
        QDir().mkpath(dir);
        const QStringList out = pagePaths(dir, Pages);
        if (paths)
            *paths = out;
        QString why;
        const bool ok = PdfPageRenderer::renderPdfToJpg(m_pdf, out, 300, &why, written);
        if (error)
            *error = why;
        [&] {
            QVERIFY2(ok == expectOk, qPrintable(why));
        }();
        QList<QByteArray> bytes;
        for (const QString &path : out)
            bytes << bytesOf(path);
        return bytes;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_pdf = m_dir.filePath("report.pdf");
        writePdf(m_pdf, Pages);
        QVERIFY(!PdfPageRenderer::helperPath().isEmpty());
        PdfPageRenderer::setMaxHelpers(0);
        QStringList written;
        m_inProcess = render("inProcess", true, &written);
        QCOMPARE(written, pagePaths(m_dir.filePath("inProcess"), Pages));
        for (const QByteArray &page : m_inProcess) {
            const QImage image = QImage::fromData(page, "JPG");
            QCOMPARE(image.size(), QSize(2479, 3508)); // A4 at 300 dpi, truncated
            // The transparent page is white, not black.
            QCOMPARE(image.pixelColor(5, 5), QColor(Qt::white));
        }
        QVERIFY(m_inProcess.at(0) != m_inProcess.at(1));
    }

    void cleanup()
    {
        PdfPageRenderer::setMaxHelpers(3);
        PdfPageRenderer::setHelperPath(QString(QStringLiteral(ZV_PDF_PAGES_PATH)));
    }

    // Helpers of the build, a program that writes nothing and a missing one: the same pages in
    // page order every time.
    void helpersGiveTheSamePages_data()
    {
        QTest::addColumn<int>("helpers");
        QTest::addColumn<QString>("program");
        QTest::newRow("three helpers") << 3 << QStringLiteral(ZV_PDF_PAGES_PATH);
        QTest::newRow("two helpers") << 2 << QStringLiteral(ZV_PDF_PAGES_PATH);
        QTest::newRow("more helpers than pages") << 8 << QStringLiteral(ZV_PDF_PAGES_PATH);
        QTest::newRow("a helper that writes nothing") << 3 << QStringLiteral("/bin/false");
        QTest::newRow("no such program") << 3 << m_dir.filePath("missing/zv-pdf-pages");
    }
    void helpersGiveTheSamePages()
    {
        QFETCH(int, helpers);
        QFETCH(QString, program);
        PdfPageRenderer::setMaxHelpers(helpers);
        PdfPageRenderer::setHelperPath(program);
        QStringList written;
        const QString name = QStringLiteral("out-%1").arg(QTest::currentDataTag()).replace(' ', '-');
        const QList<QByteArray> pages = render(name, true, &written);
        QCOMPARE(written, pagePaths(m_dir.filePath(name), Pages));
        for (int i = 0; i < Pages; ++i)
            QVERIFY2(pages.at(i) == m_inProcess.at(i), qPrintable(QStringLiteral("page %1").arg(i + 1)));
    }

    // The helpers' files are the ones kept: none is rendered here once more (a file put in place
    // again would have another inode), and each page goes to one helper.
    void helpersWriteThePages()
    {
        const QString log = m_dir.filePath("helpers.log");
        const QString wrapper = m_dir.filePath("logging-helper.sh");
        {
            QFile script(wrapper);
            QVERIFY(script.open(QIODevice::WriteOnly));
            script.write(QStringLiteral("#!/bin/sh\n\"%1\" \"$@\"; rc=$?\necho run >> \"%2\"\nshift 2\n"
                                        "while [ $# -ge 2 ]; do stat -c '%i %n' \"$2\" >> \"%2\"; shift 2; done\n"
                                        "exit $rc\n")
                             .arg(QStringLiteral(ZV_PDF_PAGES_PATH), log)
                             .toUtf8());
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        PdfPageRenderer::setMaxHelpers(3);
        PdfPageRenderer::setHelperPath(wrapper);
        QStringList written, paths;
        const QList<QByteArray> pages = render("logged", true, &written, nullptr, &paths);
        QCOMPARE(written, paths);
        QCOMPARE(pages, m_inProcess);
        QFile f(log);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = f.readAll().trimmed().split('\n');
        QCOMPARE(lines.count("run"), 3);
        QMap<QString, QString> inodes;
        for (const QByteArray &line : lines)
            if (line != "run")
                inodes.insert(QString::fromUtf8(line.mid(line.indexOf(' ') + 1)),
                              QString::fromUtf8(line.left(line.indexOf(' '))));
        QCOMPARE(inodes.size(), Pages);
        for (const QString &path : paths) {
            struct stat st
            {};
            QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
            QCOMPARE(QString::number(st.st_ino), inodes.value(path));
        }
    }

    // A page that cannot be written fails in the helper and again here: the job names it, the
    // other pages are written, and the earlier file in its place stays.
    void anUnwritablePageIsReported()
    {
        const QString dir = m_dir.filePath("partly");
        QDir().mkpath(dir);
        QStringList paths = pagePaths(dir, Pages);
        paths[3] = m_dir.filePath("no/such/folder/page4.jpg");
        QStringList written;
        QString error;
        QTest::ignoreMessage(QtWarningMsg, "[PDF] JPG pages not saved: 4 of 5");
        QVERIFY(!PdfPageRenderer::renderPdfToJpg(m_pdf, paths, 300, &error, &written));
        QCOMPARE(error, QStringLiteral("[PDF] JPG pages not saved: 4 of 5"));
        QStringList expected = paths;
        expected.removeAt(3);
        QCOMPARE(written, expected);
        for (int i : {0, 1, 2, 4})
            QCOMPARE(bytesOf(paths.at(i)), m_inProcess.at(i));
    }

    void theHelperRefusesBadArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("nothing") << QStringList();
        QTest::newRow("no page") << QStringList{"x.pdf", "300"};
        QTest::newRow("a page without its path") << QStringList{"x.pdf", "300", "0"};
        QTest::newRow("dpi not a number") << QStringList{"x.pdf", "high", "0", "p.jpg"};
        QTest::newRow("dpi out of range") << QStringList{"x.pdf", "100000", "0", "p.jpg"};
        QTest::newRow("negative page") << QStringList{"x.pdf", "300", "-1", "p.jpg"};
    }
    void theHelperRefusesBadArguments()
    {
        QFETCH(QStringList, arguments);
        QProcess helper;
        helper.setWorkingDirectory(m_dir.path());
        helper.start(QStringLiteral(ZV_PDF_PAGES_PATH), arguments);
        QVERIFY(helper.waitForFinished(10000));
        QCOMPARE(helper.exitCode(), 2);
        QCOMPARE(helper.readAllStandardOutput(), QByteArray());
        QVERIFY(!QFile::exists(m_dir.filePath("p.jpg")));
    }

    // A page index past the document's end is not written and not named.
    void theHelperNamesOnlyWrittenPages()
    {
        QProcess helper;
        const QString first = m_dir.filePath("helper-first.jpg"), beyond = m_dir.filePath("helper-beyond.jpg");
        helper.start(QStringLiteral(ZV_PDF_PAGES_PATH), {m_pdf, "300", "0", first, "9", beyond});
        QVERIFY(helper.waitForFinished(30000));
        QCOMPARE(helper.exitCode(), 1);
        QCOMPARE(helper.readAllStandardOutput(), QByteArray("0\n"));
        QCOMPARE(bytesOf(first), m_inProcess.at(0));
        QVERIFY(!QFile::exists(beyond));
    }
};

QTEST_MAIN(TestPdfPageRenderer)
#include "tst_pdfpagerenderer.moc"
