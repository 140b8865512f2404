#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QJSValue>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

// A list of result rows (plain maps) for the result cards, the menu and the report wizard, read
// as the pages' list models of fixed roles read: each key any row holds a value for is a role;
// a row lacking it reads "", 0, false, {} or [] after the other rows' type, and a key holding
// values of several types reads as text in every row. A key no row has a value for is no role
// and reads undefined. Published to QML as ResultListModel of ZenvaraOne.Cpp.Extensions 1.0.
class ResultListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    // The type a key has over the rows; Mixed for one holding values of several types.
    enum class Kind { Text, Number, Boolean, Object, Array, Mixed };

    explicit ResultListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }

    // The row as a plain object of every role, as a list model's get answers; undefined out of range.
    Q_INVOKABLE QVariant get(int index) const;
    // The row as get answers it, but one object for as long as the row's roles keep their
    // values (a row moved by an update stays the same object): a view that compares rows by
    // identity keeps what it made of an unchanged one. Read only; undefined out of range.
    Q_INVOKABLE QJSValue row(int index) const;

    // Replaces the rows and their roles at once: for a list no view shows yet.
    Q_INVOKABLE void fill(const QVariantList &rows);

    // Brings the list to `rows` in place: a row of the same result (resultNumber and dateTime)
    // stays and signals only the roles whose values changed, a new one is inserted where it
    // stands, a row gone is removed and the rest move, so the views keep the cards that stay.
    // False, with the list unchanged, when the rows take other roles or types than the list
    // holds or a result shows twice: they need a new list then.
    Q_INVOKABLE bool update(const QVariantList &rows);

    // The rows as given (plain maps, absent keys absent).
    const QVector<QVariantMap> &rows() const { return m_rows; }

    // The types of the keys over `rows`, as the roles of a list of them.
    static QHash<QString, Kind> kindsOf(const QVector<QVariantMap> &rows);
    // The value `key` of `row` reads as in a list whose key has type `kind`.
    static QVariant shownValue(const QVariantMap &row, const QString &key, Kind kind);
    // What a row is to its views: the same device result, "resultNumber|dateTime".
    static QString identityOf(const QVariantMap &row);

signals:
    void countChanged();

private:
    void setRoles(const QHash<QString, Kind> &kinds);

    QVector<QVariantMap> m_rows;
    // row()'s objects, beside m_rows; undefined until asked for and after a change of the row.
    mutable QVector<QJSValue> m_shown;
    QHash<QString, Kind> m_kinds;
    QStringList m_keys; // role - Qt::UserRole - 1 to key
};
