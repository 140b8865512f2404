#pragma once

#include <QByteArrayView>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

// A prepared statement run on the SQLite connection under a Qt one. Qt's driver describes every
// column again on each execution; for a statement run once per row of a large batch that costs
// more than the query itself. Values come back as the Qt driver gives them (integer: qlonglong,
// real: double, text: QString, blob: QByteArray, NULL: a null QString).
class NativeStatement
{
public:
    NativeStatement() = default;
    ~NativeStatement();
    NativeStatement(const NativeStatement &) = delete;
    NativeStatement &operator=(const NativeStatement &) = delete;

    // The SQLite connection under a Qt one, or null for another driver or a closed connection.
    static sqlite3 *handleOf(const QSqlDatabase &db);

    bool prepare(const QSqlDatabase &db, const QString &sql);
    bool isPrepared() const { return m_stmt != nullptr; }
    void finalize();

    // Starts an execution: the previous one's rows and bindings go.
    void reset();
    void bind(int position, int value);            // positions from 0
    void bind(int position, const QString &value); // copied: the text may go before the step
    // The next row; false at the end or on an error (then error() says which).
    bool next();
    QVariant value(int column) const;
    // value() as text, without the variant: NULL a null text, an integer in decimal, a real in its
    // shortest exact form, a blob as UTF-8.
    QString text(int column) const;
    // value(column).toDouble(), .toInt() and .toString(), without the variant where they can.
    double toDouble(int column) const;
    int toInt(int column) const;
    QString toString(int column) const;
    // A text column's bytes as SQLite holds them in UTF-8, without a copy: valid until the next
    // step or reset. Ask columnType() first (reading a number as text converts it).
    QByteArrayView utf8(int column) const;
    int columnCount() const;
    // A result column's name as Qt's driver gives it: without quotes or a table prefix.
    QString columnName(int column) const;
    // The storage class of a column of the current row (SQLite's own codes).
    enum ColumnType { Integer = 1, Float = 2, Text = 3, Blob = 4, Null = 5 };
    ColumnType columnType(int column) const;
    QString error() const { return m_error; }

private:
    QString textOf(int column) const;
    sqlite3 *m_handle = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
    QString m_error;
};
