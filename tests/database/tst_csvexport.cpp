#include <QtTest>
class TstCsvExport : public QObject
{
    Q_OBJECT
};
QTEST_GUILESS_MAIN(TstCsvExport)
#include "tst_csvexport.moc"
