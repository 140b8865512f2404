#include "settings/InterfaceTexts.h"

#include "NativeStatement.h"
#include "SqliteDeadline.h"

#include <QAtomicInt>
#include <QSqlDatabase>

#include <algorithm>

namespace {

QString quotedName(QString name)
{
    return QLatin1Char('"') + name.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// A column name in backticks: a double-quoted name that no column has would read as a text.
QString quotedColumn(QString name)
{
    return QLatin1Char('`') + name.replace(QLatin1Char('`'), QStringLiteral("``")) + QLatin1Char('`');
}

} // namespace

InterfaceTexts::Read InterfaceTexts::read(const QString &databaseFile, const QStringList &tables, const QString &column)
{
    static QAtomicInt serial;
    const QString connection = QStringLiteral("interfaceTexts%1").arg(serial.fetchAndAddRelaxed(1));
    Read read;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(databaseFile);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open()) {
            read.error = QStringLiteral("the translation database cannot be opened: ") + databaseFile;
        } else {
            {
                // The deadline goes before the connection it watches is closed.
                // The start waits for this read; a file that passed its check reads in milliseconds.
                const SqliteDeadline deadline(db, ReadMs);
                const QString selected =
                    column.isEmpty() ? QStringLiteral("*") : QStringLiteral("TextID, ") + quotedColumn(column);
                for (const QString &name : tables) {
                    NativeStatement statement;
                    if (!statement.prepare(db, QStringLiteral("SELECT %1 FROM %2").arg(selected, quotedName(name)))) {
                        read.error = statement.error();
                        break;
                    }
                    Table table;
                    table.name = name;
                    for (int c = 0; c < statement.columnCount(); ++c)
                        table.columns << statement.columnName(c);
                    while (statement.next()) {
                        QVariantList row;
                        row.reserve(table.columns.size());
                        for (int c = 0; c < table.columns.size(); ++c)
                            row << statement.value(c);
                        table.rows << row;
                    }
                    if (!statement.error().isEmpty()) {
                        read.error = statement.error();
                        break;
                    }
                    read.tables << table;
                }
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    if (!read.error.isEmpty())
        read.tables.clear();
    return read;
}

QString InterfaceTexts::withoutMarkup(const QString &text)
{
    QString plain = text;
    // Removing one tag can join two halves of another ("<<b>img ...>"): again until none is left.
    for (bool removed = true; removed;) {
        removed = false;
        for (qsizetype open = plain.indexOf(QLatin1Char('<')); open >= 0;
             open = plain.indexOf(QLatin1Char('<'), open + 1)) {
            qsizetype next = open + 1;
            while (next < plain.size() && plain.at(next).isSpace())
                ++next;
            // "< 3 mm" is no tag; a "<" at the end could open one with the text drawn after it.
            const bool tag =
                next == plain.size() || plain.at(next).isLetter() || QStringView(u"/!?").contains(plain.at(next));
            if (!tag)
                continue;
            const qsizetype close = plain.indexOf(QLatin1Char('>'), next);
            plain.remove(open, close < 0 ? plain.size() - open : close - open + 1);
            removed = true;
            break;
        }
    }
    return plain;
}

// A carriage return is no line break on screen, and beside right-to-left text it breaks the
// line's layout (the next word drawn over the one before it): a text keeps only its line feeds.
// Pages draw texts with Qt Quick's automatic format, which takes a text with a tag for styled
// text: an "<img>" would make the page read that file, an "<a>" draw a link. No interface text
// carries markup, so tags never reach the pages.
QVariant InterfaceTexts::shownText(const QVariant &value)
{
    if (value.typeId() != QMetaType::QString)
        return value;
    QString text = value.toString();
    const bool returns = text.contains(QLatin1Char('\r'));
    const bool angle = text.contains(QLatin1Char('<'));
    if (!returns && !angle)
        return value;
    text.remove(QLatin1Char('\r'));
    return angle ? withoutMarkup(text) : text;
}

QVariantMap InterfaceTexts::forColumn(const Read &read, const QStringList &tables, const QString &column)
{
    if (!read.error.isEmpty())
        return {{QStringLiteral("error"), read.error}};
    QVariantMap byName;
    for (const QString &name : tables) {
        const auto table =
            std::find_if(read.tables.cbegin(), read.tables.cend(), [&name](const Table &t) { return t.name == name; });
        if (table == read.tables.cend())
            return {{QStringLiteral("error"), QStringLiteral("no such table: ") + name}};
        const int id = table->columns.indexOf(QStringLiteral("TextID"));
        const int text = table->columns.indexOf(column);
        if (id < 0 || text < 0)
            return {{QStringLiteral("error"),
                     QStringLiteral("no such column: %1 in %2").arg(id < 0 ? QStringLiteral("TextID") : column, name)}};
        QVariantList rows;
        rows.reserve(table->rows.size());
        for (const QVariantList &row : table->rows)
            rows << QVariant(QVariantList{row.at(id), shownText(row.at(text))});
        byName.insert(name, rows);
    }
    return {{QStringLiteral("tables"), byName}};
}
