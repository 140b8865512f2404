/*
 * Runs one SQLite statement directly on the connection that a QSqlDatabase holds open. The calls
 * go prepare(), then for each execution reset(), bind() and next() until it returns false, with
 * the column readers valid while a row is current. The connection is borrowed and the statement is
 * owned, so finalize() or the destructor has to run before Qt closes the connection. Without a
 * prepared statement the calls do nothing or give an empty, zero or null value. Since next()
 * returns false both at the end and on failure, error() has to be asked afterwards.
 */
#include "NativeStatement.h"

#include <QLocale>
#include <QSqlDriver>

#include <sqlite3.h>

#include <charconv>

namespace {

// A plain decimal ("0.5", "-12.25") is what the variant's conversion makes of it, correctly
// rounded as from_chars rounds; a lone "-" (the prism columns' default) is no number, 0. Other
// forms (signs, exponents, spaces, "inf") are left to the variant.
bool plainDecimal(const char *text, int size, double *out)
{
    if (size == 1 && text[0] == '-') {
        *out = 0.0;
        return true;
    }
    if (size == 0 || size > 40)
        return false;
    // The form is checked by hand because from_chars alone would also take "inf" or "5.". For
    // "-12.25" the digits run from index 1 to 3, the point is at 3 and the fraction ends at 6, the
    // size; "5.", ".5" and "+5" return false.
    int i = text[0] == '-' ? 1 : 0;
    const int intStart = i;
    while (i < size && text[i] >= '0' && text[i] <= '9')
        ++i;
    if (i == intStart)
        return false;
    if (i < size) {
        if (text[i] != '.')
            return false;
        const int fracStart = ++i;
        while (i < size && text[i] >= '0' && text[i] <= '9')
            ++i;
        if (i == fracStart || i != size)
            return false;
    }
    const auto [end, ec] = std::from_chars(text, text + size, *out, std::chars_format::fixed);
    return ec == std::errc() && end == text + size;
}

} // namespace

NativeStatement::~NativeStatement()
{
    finalize();
}

sqlite3 *NativeStatement::handleOf(const QSqlDatabase &db)
{
    const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    // The variant stores the pointer itself, so constData() is the address of a sqlite3*, hence
    // the extra level; the type name checked above is what makes this cast valid.
    return *static_cast<sqlite3 *const *>(v.constData());
}

bool NativeStatement::prepare(const QSqlDatabase &db, const QString &sql)
{
    // A statement still held would leak once m_stmt is overwritten.
    finalize();
    m_handle = handleOf(db);
    if (!m_handle) {
        m_error = QStringLiteral("not an open SQLite connection");
        return false;
    }
    // The length is in bytes, two for each UTF-16 unit. With no tail pointer, only the first
    // statement of the text is compiled.
    const int rc = sqlite3_prepare16_v2(m_handle, sql.utf16(), int(sql.size() * sizeof(QChar)), &m_stmt, nullptr);
    if (rc != SQLITE_OK) {
        m_error = QString(reinterpret_cast<const QChar *>(sqlite3_errmsg16(m_handle)));
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        return false;
    }
    m_error.clear();
    return true;
}

void NativeStatement::finalize()
{
    if (m_stmt)
        sqlite3_finalize(m_stmt);
    // Null marks the object as unprepared and makes a second call harmless, as when the destructor
    // follows an explicit finalize().
    m_stmt = nullptr;
}

void NativeStatement::reset()
{
    m_error.clear();
    if (!m_stmt)
        return;
    // SQLite takes new bindings only after a reset, and a reset alone keeps the old ones; clearing
    // them makes a parameter that isn't bound again NULL instead of the last row's value.
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

void NativeStatement::bind(int position, int value)
{
    // SQLite counts parameters from 1, this class from 0.
    if (m_stmt)
        sqlite3_bind_int(m_stmt, position + 1, value);
}

void NativeStatement::bind(int position, const QString &value)
{
    if (m_stmt)
        sqlite3_bind_text16(m_stmt, position + 1, value.utf16(), int(value.size() * sizeof(QChar)), SQLITE_TRANSIENT);
}

bool NativeStatement::next()
{
    if (!m_stmt)
        return false;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        m_error = QString(reinterpret_cast<const QChar *>(sqlite3_errmsg16(m_handle)));
    return false;
}

QString NativeStatement::columnName(int column) const
{
    if (!m_stmt)
        return {};
    QString name(reinterpret_cast<const QChar *>(sqlite3_column_name16(m_stmt, column)));
    name.remove(QLatin1Char('"'));
    // Without a point lastIndexOf() gives -1 and the whole name stays; patients."eye" becomes eye.
    return name.mid(name.lastIndexOf(QLatin1Char('.')) + 1);
}

int NativeStatement::columnCount() const
{
    return m_stmt ? sqlite3_column_count(m_stmt) : 0;
}

NativeStatement::ColumnType NativeStatement::columnType(int column) const
{
    // The cast below is right only while the enum keeps SQLite's codes; a differing value stops
    // the build.
    static_assert(Integer == SQLITE_INTEGER && Float == SQLITE_FLOAT && Text == SQLITE_TEXT && Blob == SQLITE_BLOB &&
                  Null == SQLITE_NULL);
    return ColumnType(m_stmt ? sqlite3_column_type(m_stmt, column) : SQLITE_NULL);
}

QVariant NativeStatement::value(int column) const
{
    if (!m_stmt)
        return {};
    // The type is read before the value, since SQLite leaves it undefined once a conversion has
    // taken place.
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(m_stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, column));
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(m_stmt, column)),
                          sqlite3_column_bytes(m_stmt, column));
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    default:
        return textOf(column);
    }
}

QString NativeStatement::text(int column) const
{
    if (!m_stmt)
        return {};
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return QString::number(qlonglong(sqlite3_column_int64(m_stmt, column)));
    case SQLITE_FLOAT:
        // The fewest digits that read back as the same double: 0.1 gives "0.1".
        return QString::number(sqlite3_column_double(m_stmt, column), 'g', QLocale::FloatingPointShortest);
    case SQLITE_BLOB:
        return QString::fromUtf8(static_cast<const char *>(sqlite3_column_blob(m_stmt, column)),
                                 sqlite3_column_bytes(m_stmt, column));
    case SQLITE_NULL:
        return QString();
    default:
        return textOf(column);
    }
}

double NativeStatement::toDouble(int column) const
{
    if (!m_stmt)
        return 0.0;
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return double(sqlite3_column_int64(m_stmt, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_stmt, column);
    case SQLITE_NULL:
        return 0.0;
    case SQLITE_TEXT: {
        double number = 0.0;
        // The text is fetched before its byte count, so that the count belongs to the UTF-8 form.
        // Whatever plainDecimal() turns down goes through the variant, which gives 0 for text that
        // is no number.
        const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
        if (bytes && plainDecimal(bytes, sqlite3_column_bytes(m_stmt, column), &number))
            return number;
        return value(column).toDouble();
    }
    default:
        return value(column).toDouble();
    }
}

int NativeStatement::toInt(int column) const
{
    if (!m_stmt)
        return 0;
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return int(sqlite3_column_int64(m_stmt, column));
    case SQLITE_NULL:
        return 0;
    default:
        // Reals, texts and blobs follow QVariant's own conversion rules, so the result matches
        // value().
        return value(column).toInt();
    }
}

QString NativeStatement::toString(int column) const
{
    if (!m_stmt)
        return {};
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return QString::number(qlonglong(sqlite3_column_int64(m_stmt, column)));
    case SQLITE_TEXT:
        return textOf(column);
    case SQLITE_NULL:
        return QString();
    default:
        // Reals and blobs take QVariant's conversion here, where text() formats them itself.
        return value(column).toString();
    }
}

QByteArrayView NativeStatement::utf8(int column) const
{
    if (!m_stmt)
        return {};
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    // A NULL column gives a null pointer and so an empty view.
    return bytes ? QByteArrayView(bytes, sqlite3_column_bytes(m_stmt, column)) : QByteArrayView();
}

QString NativeStatement::textOf(int column) const
{
    // Most texts are ASCII: those are taken as stored, the others as SQLite converts them.
    const auto *utf8 = sqlite3_column_text(m_stmt, column);
    // Callers have checked that there is a statement and that the column is text. Asking for
    // UTF-16 below converts the value and ends the life of the UTF-8 pointer, including one handed
    // out by utf8() for this column.
    const int bytes = sqlite3_column_bytes(m_stmt, column);
    bool ascii = true;
    for (int i = 0; i < bytes && ascii; ++i)
        ascii = utf8[i] < 0x80;
    if (ascii)
        return QString::fromLatin1(reinterpret_cast<const char *>(utf8), bytes);
    const auto *text = static_cast<const QChar *>(sqlite3_column_text16(m_stmt, column));
    // The count is in bytes: "Zoë" is 4 bytes in UTF-8, then 6 in UTF-16, which makes 3 QChars.
    return QString(text, sqlite3_column_bytes16(m_stmt, column) / int(sizeof(QChar)));
}
