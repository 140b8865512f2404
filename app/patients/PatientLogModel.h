#pragma once

#include "PatientLogIndex.h"
#include "ScreeningRecords.h"

#include <QAbstractListModel>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>

// The patient log's list as the records page shows it. The rows of both tabs are read once into
// a deciphered index off the GUI thread (again after invalidate()); a query scans that index on
// a worker, hands over its first page as soon as it has one and every other match once the scan
// ends, so the list counts all matches and its scroll bar reaches the last of them. A newer query
// supersedes a running one. Ticks and screening outcomes
// are kept by row key, so they survive reloads and cost nothing for rows never shown; a running
// screening's reports are a byte each at the run's index while its rows stand as it was given
// them, and go by key once the list changes.
class PatientLogModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(int total READ total NOTIFY totalChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    // The rows are being read from the database (the first query after a start or a change of
    // the stored rows), until the query's first rows are in.
    Q_PROPERTY(bool reading READ reading NOTIFY readingChanged)
    Q_PROPERTY(int checkedCount READ checkedCount NOTIFY checkedCountChanged)
    // The row a Shift range extends from: the row ticked or unticked last, -1 once cleared.
    Q_PROPERTY(int anchorRow READ anchorRow NOTIFY anchorRowChanged)
    Q_PROPERTY(int searchDelay READ searchDelay WRITE setSearchDelay NOTIFY searchDelayChanged)

public:
    enum Role {
        PatientIdRole = Qt::UserRole + 1,
        StudyIdRole,
        PatientNameRole,
        DateRole,
        SerialNumberRole,
        ResetIndexRole,
        ConnectedRole,
        CheckedRole,
        ScreeningPassedRole,
        HiddenRole,
        KeyRole,
        // False while the row has nothing to judge (a patient without any result).
        ScreeningOutcomeRole,
    };

    explicit PatientLogModel(QObject *parent = nullptr);
    ~PatientLogModel() override;

    void setBasePath(const QString &basePath);
    // Rows from memory instead of the database (hosts without one): read and scanned at once,
    // on the calling thread.
    using Source = std::function<QVector<PatientLogEntry>(bool patientsTab)>;
    void setSource(Source source);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    int count() const { return m_shown; }
    int total() const { return m_matches.size() + (m_complete ? 0 : 1); }
    bool loading() const { return !m_complete || m_searchTimer.isActive(); }
    bool reading() const { return m_reading; }
    int checkedCount() const { return m_checked.size(); }
    int anchorRow() const { return m_anchorRow; }
    int searchDelay() const { return m_searchTimer.interval(); }
    void setSearchDelay(int ms);

    // Runs the query at once (a filter change).
    Q_INVOKABLE void query(bool patientsTab, const QString &search, const QString &serialNumber,
                           const QString &dateFrom, const QString &dateTo, const QString &connectedSerialNumber);
    // The search text of a keystroke: the query runs after the quiet time with the other bounds kept.
    Q_INVOKABLE void setSearch(const QString &search);
    // The database changed: the next query reads the rows again.
    Q_INVOKABLE void invalidate();

    Q_INVOKABLE QVariantMap get(int row) const;
    Q_INVOKABLE QString keyAt(int row) const;
    Q_INVOKABLE void setChecked(int row, bool checked);
    // Unticks every row; no anchor is left.
    Q_INVOKABLE void clearChecks();
    // The ticked rows as get() gives them, in list order, and their rows.
    Q_INVOKABLE QVariantList checkedRows() const;
    Q_INVOKABLE QVariantList checkedIndexes() const;
    // A click on a row's box: its tick flips and it becomes the anchor. Answers the new tick.
    Q_INVOKABLE bool toggleChecked(int row);
    // A Shift click: ticks the shown rows from `from` to `to` that are neither ticked nor hidden,
    // and `to` becomes the anchor. A range reaching past the list changes nothing and answers -1;
    // else the number of rows newly ticked.
    Q_INVOKABLE int checkRange(int from, int to);
    // Check-all: every match in the model, each row not hidden ticked. Answers how many those are.
    Q_INVOKABLE int checkAllVisible();
    // Unticks the rows the pass filter hides (the user cannot see them); answers how many.
    Q_INVOKABLE int uncheckHidden();
    // The shown rows the pass filter does not hide.
    Q_INVOKABLE int visibleCount() const;

    // Screening outcomes by row key; the pass filter ("all", "pass", "fail") hides by them.
    Q_INVOKABLE void setScreeningOutcome(const QString &key, bool passed);
    void setScreeningOutcomes(const QHash<QString, bool> &outcomes);
    Q_INVOKABLE void clearScreeningOutcomes();
    Q_INVOKABLE void setPassFilter(const QString &passFilter);
    // While a run's outcomes are awaited under a pass filter every row is hidden.
    Q_INVOKABLE void setOutcomesPending(bool pending);
    // Series that arrived during a copy, put at the top (the batch's last first) unless listed;
    // answers how many were put there.
    // `connected`: they came from the connected device and show as its rows.
    Q_INVOKABLE int prependArrivals(const QVariantList &records, bool connected = false);
    // Every match of the query in the model (a selection of all rows).
    Q_INVOKABLE void fetchAll();
    // The batch screening's rows over every match of the query, in list order, each read when the
    // run gets to it: the list is handed over as it stands, whatever its length. The run's rows
    // are kept, so a report finds its row wherever it stands when it is shown.
    Q_INVOKABLE ScreeningRecords screeningRows();
    // Takes the reports of run `runId` of `runner` (resultReady(int index, bool passed, int runId)).
    Q_INVOKABLE void watchScreeningRun(QObject *runner, int runId);

    static constexpr int kPage = 50;
    static constexpr int kInlineScan = 20000;

signals:
    void countChanged();
    void totalChanged();
    void loadingChanged();
    void readingChanged();
    void checkedCountChanged();
    void anchorRowChanged();
    void searchDelayChanged();
    // A query begins to run (after the quiet time of a search).
    void queryStarted(bool patientsTab, const QString &search, const QString &serialNumber, const QString &dateFrom,
                      const QString &dateTo, const QString &connectedSerialNumber);
    // The first page of a query is in the model (also when it matched nothing).
    void firstRowsReady();
    // Every match of the query is known.
    void queryFinished();

private slots:
    void onScreeningResult(int index, bool passed, int runId);
    void onScreeningNoOutcome(int index, int runId);

private:
    // A row not screened (yet) counts as not passed.
    enum Outcome : qint8 { Failed = 0, Passed = 1, NoOutcome = 2 };
    void takeRunOutcome(int index, Outcome outcome, int runId);
    void scheduleOutcomeRefresh(int row = -1);
    // The outcome of a shown row: the run's table while it is aligned with the rows, else by key.
    Outcome outcomeAt(int row, int at) const;
    // Moves the run's reported outcomes into the table by key (the rows no longer line up with
    // the run, or an outcome by key is to be newer than them).
    void foldRunOutcomes();
    // The shown query becomes the run's rows.
    void takeRun();
    using Entries = std::shared_ptr<const PatientLogIndex::Data>;
    void start();
    void receive(int generation, int dbVersion, bool patientsTab, const Entries &entries, const QVector<int> &matches,
                 bool complete);
    // The index position of a shown row, -1 for none.
    int indexAt(int row) const;
    bool hiddenByPassFilter(Outcome outcome) const;
    bool hiddenAt(int row) const;
    void setAnchorRow(int row);
    void setReading(bool reading);
    // The shown rows that are ticked, in list order.
    QVector<int> checkedRowNumbers() const;

    QString m_basePath;
    Source m_source;
    bool m_patientsTab = false;
    PatientLogIndex::Filter m_filter;
    QString m_connectedSerialNumber;
    Entries m_index[2];
    int m_indexVersion[2] = {-1, -1};
    int m_dbVersion = 0;

    Entries m_entries; // what m_matches points into
    bool m_entriesPatients = false;
    QVector<int> m_matches;
    int m_shown = 0;
    bool m_complete = true;
    bool m_firstRowsSent = true;
    bool m_reading = false;

    QSet<QString> m_checked;
    int m_anchorRow = -1;
    QHash<QString, Outcome> m_outcomes;
    QString m_passFilter = QStringLiteral("all");
    bool m_outcomesPending = false;
    // The series of m_entries, made at the first arrival: by serial number, patient ID and reset
    // index in one number (a set of strings would take several times the index).
    QHash<QString, QSet<quint64>> m_keys;
    QSet<QString> m_connectedArrivals;
    // The rows the run was given (their keys are made only for the outcomes moved by key).
    Entries m_runEntries;
    QVector<int> m_runMatches;
    bool m_runPatients = false;
    // The run's reports by its index: -1 none yet, else an Outcome. Newer than m_outcomes for the
    // same key. While aligned, index + m_runOffset is the row.
    QByteArray m_runOutcomes;
    bool m_runAligned = false;
    int m_runOffset = 0;
    int m_runId = -1;
    QMetaObject::Connection m_runConnection;
    QMetaObject::Connection m_noOutcomeConnection;
    bool m_outcomeRefreshPending = false;
    int m_changedFirst = -1; // rows told at the end of a burst; -1: none, all when first > last
    int m_changedLast = -1;

    QTimer m_searchTimer;
    std::shared_ptr<std::atomic<int>> m_generation = std::make_shared<std::atomic<int>>(0);
    QThreadPool m_pool;
};
