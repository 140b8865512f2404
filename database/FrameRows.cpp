#include "FrameRows.h"

#include "DbConnection.h"
#include "NativeStatement.h"

#include <QJsonValue>
#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace {

const char *const AberrometryInsert =
    "INSERT INTO aberrometry_db "
    "(patient_id,eye,measurement_number,nframe,m,j0,j45,pupil,x_center,y_center,num_spots,m_chern,zk1,zk2,zk3,zk4,"
    "zk5,zk6,zk7,zk8,zk9,zk10,zk11,zk12,zk13,zk14,zk15,zk16,zk17,zk18,zk19,zk20,zk21,results_id) VALUES "
    "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";

const char *const KeratometryInsert =
    "INSERT INTO keratometry_db "
    "(patient_id,eye,measurement_number,nframe,distance,pupil_size,pupil_x_center,pupil_y_center,hint,hext,ext_std,"
    "or_center_x,or_center_y,ir_center_x,ir_center_y,kavg,k1,k2,angle,results_id) VALUES "
    "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";

// The driver's error for a failed step, as Qt's SQLite driver reports it.
QSqlError stepError(sqlite3 *handle, int code, const char *what)
{
    return QSqlError(QLatin1String(what), QString(reinterpret_cast<const QChar *>(sqlite3_errmsg16(handle))),
                     QSqlError::ConnectionError, QString::number(code));
}

// The aberrometry reals before zk1, and the Zernike terms.
constexpr int AberrometryNonZernike = 8;
constexpr int ZernikeTerms = FrameChunk::AberrometryReals - AberrometryNonZernike;

// The insert of `rows` frames in one statement (the rows keep their order and so their ids).
// With zeroZernike the aberrometry terms are the constant 0.0 instead of parameters: the same
// value as a bound 0.0, spared 21 bindings a frame.
QByteArray insertOfRows(FrameRows::Kind kind, int rows, bool zeroZernike = false)
{
    const QByteArray single(kind == FrameRows::Kind::Aberrometry ? AberrometryInsert : KeratometryInsert);
    const qsizetype at = single.indexOf("VALUES ") + 7;
    QByteArray out = single.left(at);
    QByteArray tuple = single.mid(at);
    if (zeroZernike) {
        tuple = "(";
        for (int i = 0; i < 4 + AberrometryNonZernike; ++i)
            tuple += "?,";
        for (int i = 0; i < ZernikeTerms; ++i)
            tuple += "0.0,";
        tuple += "?)";
    }
    for (int i = 0; i < rows; ++i) {
        if (i > 0)
            out += ',';
        out += tuple;
    }
    return out;
}

constexpr int RowsPerStatement = 16;

// The same rows as the bound QSqlQuery, on SQLite statements themselves: Qt's binding names
// every position again per value, which costs more than the insert; and a statement of several
// rows spares the per-statement work (the AUTOINCREMENT bookkeeping among it).
// The statements of the chunk's frames: `many` of RowsPerStatement rows and `rest` of the
// rows that remain after them, each prepared only when the chunk needs it.
struct Statements
{
    std::function<sqlite3_stmt *(const QByteArray &sql, int *rc)> prepare;
    sqlite3_stmt *many = nullptr;
    sqlite3_stmt *rest = nullptr;
};

// The insert texts of 1 .. RowsPerStatement rows: aberrometry, aberrometry without Zernike
// terms, keratometry.
struct InsertTexts
{
    QByteArray rows[3][RowsPerStatement + 1];
    InsertTexts()
    {
        for (int n = 1; n <= RowsPerStatement; ++n) {
            rows[0][n] = insertOfRows(FrameRows::Kind::Aberrometry, n);
            rows[1][n] = insertOfRows(FrameRows::Kind::Aberrometry, n, true);
            rows[2][n] = insertOfRows(FrameRows::Kind::Keratometry, n);
        }
    }
};

bool insertAllNative(sqlite3 *handle, Statements &st, FrameRows::Kind kind, const QList<FrameChunk::Row> &frames,
                     int patientId, const QString &eye, int measurementNumber, qint64 resultsId, QSqlError *error)
{
    const bool abe = kind == FrameRows::Kind::Aberrometry;
    // The device sends no Zernike terms with its frames: all of them +0.0 (not -0.0) in the chunk.
    bool zeroZernike = abe;
    for (qsizetype i = 0; zeroZernike && i < frames.size(); ++i)
        for (int at = AberrometryNonZernike; zeroZernike && at < FrameChunk::AberrometryReals; ++at)
            zeroZernike = frames.at(i).reals[at] == 0.0 && !std::signbit(frames.at(i).reals[at]);
    const int columns = abe ? (zeroZernike ? 5 + AberrometryNonZernike : 34) : 20;
    const int reals =
        abe ? (zeroZernike ? AberrometryNonZernike : FrameChunk::AberrometryReals) : FrameChunk::KeratometryReals;
    // Only the statements the chunk needs: parsing one of 16 rows costs about as much as a row.
    int rc = SQLITE_OK;
    static const InsertTexts texts;
    const QByteArray(&text)[RowsPerStatement + 1] = texts.rows[abe ? (zeroZernike ? 1 : 0) : 2];
    const int restRows = int(frames.size() % RowsPerStatement);
    if (frames.size() >= RowsPerStatement)
        st.many = st.prepare(text[RowsPerStatement], &rc);
    if (rc == SQLITE_OK && restRows != 0)
        st.rest = st.prepare(text[restRows], &rc);
    if (rc != SQLITE_OK) {
        *error = stepError(handle, rc, "Unable to execute statement");
        return false;
    }
    sqlite3_stmt *many = st.many, *rest = st.rest;
    const QString eyeText = eye.isNull() ? QStringLiteral("") : eye;
    qsizetype next = 0;
    while (next < frames.size()) {
        const bool full = frames.size() - next >= RowsPerStatement;
        sqlite3_stmt *stmt = full ? many : rest;
        const int rows = full ? RowsPerStatement : restRows;
        for (int row = 0; row < rows; ++row, ++next) {
            const FrameChunk::Row &frame = frames.at(next);
            // Values Qt binds the same way: int, text (UTF-16), double, 64-bit integer.
            int pos = row * columns + 1;
            sqlite3_bind_int(stmt, pos++, patientId);
            sqlite3_bind_text16(stmt, pos++, eyeText.utf16(), int(eyeText.size() * sizeof(QChar)), SQLITE_STATIC);
            sqlite3_bind_int(stmt, pos++, measurementNumber);
            sqlite3_bind_int(stmt, pos++, frame.nframe);
            for (int at = 0; at < reals; ++at)
                sqlite3_bind_double(stmt, pos++, frame.reals[at]);
            if (!abe)
                sqlite3_bind_int(stmt, pos++, frame.angle);
            sqlite3_bind_int64(stmt, pos, resultsId);
        }
        rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE) {
            rc = sqlite3_reset(stmt);
            *error = stepError(handle, rc, "Unable to fetch row");
            return false;
        }
        sqlite3_reset(stmt);
    }
    // The text bound above goes with this call.
    for (sqlite3_stmt *stmt : {many, rest})
        if (stmt)
            sqlite3_clear_bindings(stmt);
    return true;
}

} // namespace

int FrameRows::intOf(const QJsonValue &value, int fallback)
{
    return FrameChunk::intOf(value, fallback);
}

QString FrameRows::arrayKey(Kind kind)
{
    return kind == Kind::Aberrometry ? QStringLiteral("aberrometry_frames") : QStringLiteral("keratometry_frames");
}

QString FrameRows::table(Kind kind)
{
    return kind == Kind::Aberrometry ? QStringLiteral("aberrometry_db") : QStringLiteral("keratometry_db");
}

FrameChunk::Kind FrameRows::chunkKind(Kind kind)
{
    return kind == Kind::Aberrometry ? FrameChunk::Aberrometry : FrameChunk::Keratometry;
}

bool FrameRows::prepareInsert(QSqlQuery &query, Kind kind)
{
    return query.prepare(QLatin1String(kind == Kind::Aberrometry ? AberrometryInsert : KeratometryInsert));
}

bool FrameRows::insert(QSqlQuery &prepared, Kind kind, const QJsonObject &frame, int patientId, const QString &eye,
                       int measurementNumber, qint64 resultsId)
{
    return insert(prepared, kind, FrameChunk::rowOf(chunkKind(kind), frame), patientId, eye, measurementNumber,
                  resultsId);
}

bool FrameRows::insert(QSqlQuery &prepared, Kind kind, const FrameChunk::Row &frame, int patientId, const QString &eye,
                       int measurementNumber, qint64 resultsId)
{
    // Bound by position: the placeholders follow the column lists above.
    int pos = 0;
    prepared.bindValue(pos++, patientId);
    prepared.bindValue(pos++, eye.isNull() ? QStringLiteral("") : eye);
    prepared.bindValue(pos++, measurementNumber);
    prepared.bindValue(pos++, frame.nframe);
    const int reals = FrameChunk::realCount(chunkKind(kind));
    for (int at = 0; at < reals; ++at)
        prepared.bindValue(pos++, frame.reals[at]);
    if (kind == Kind::Keratometry)
        prepared.bindValue(pos++, frame.angle);
    prepared.bindValue(pos, resultsId);
    return prepared.exec();
}

bool FrameRows::insertAll(QSqlDatabase db, Kind kind, const QJsonArray &frames, int patientId, const QString &eye,
                          int measurementNumber, qint64 resultsId, QSqlError *error)
{
    return insertAll(db, kind, rowsOf(kind, frames), patientId, eye, measurementNumber, resultsId, error);
}

bool FrameRows::insertAll(QSqlDatabase db, Kind kind, const QList<FrameChunk::Row> &frames, int patientId,
                          const QString &eye, int measurementNumber, qint64 resultsId, QSqlError *error)
{
    if (sqlite3 *handle = NativeStatement::handleOf(db)) {
        std::vector<sqlite3_stmt *> prepared;
        Statements st;
        st.prepare = [&](const QByteArray &sql, int *rc) {
            sqlite3_stmt *stmt = nullptr;
            *rc = sqlite3_prepare_v2(handle, sql.constData(), int(sql.size()), &stmt, nullptr);
            prepared.push_back(stmt);
            return stmt;
        };
        const bool ok = insertAllNative(handle, st, kind, frames, patientId, eye, measurementNumber, resultsId, error);
        for (sqlite3_stmt *stmt : prepared)
            sqlite3_finalize(stmt);
        return ok;
    }
    QSqlQuery ins(db);
    if (!prepareInsert(ins, kind)) {
        *error = ins.lastError();
        return false;
    }
    for (const FrameChunk::Row &frame : frames) {
        if (!insert(ins, kind, frame, patientId, eye, measurementNumber, resultsId)) {
            *error = ins.lastError();
            return false;
        }
    }
    return true;
}

bool FrameRows::insertAll(DbConnection &conn, Kind kind, const QJsonArray &frames, int patientId, const QString &eye,
                          int measurementNumber, qint64 resultsId, QSqlError *error)
{
    return insertAll(conn, kind, rowsOf(kind, frames), patientId, eye, measurementNumber, resultsId, error);
}

bool FrameRows::insertAll(DbConnection &conn, Kind kind, const QList<FrameChunk::Row> &frames, int patientId,
                          const QString &eye, int measurementNumber, qint64 resultsId, QSqlError *error)
{
    sqlite3 *handle = NativeStatement::handleOf(conn.db());
    if (!handle)
        return insertAll(conn.db(), kind, frames, patientId, eye, measurementNumber, resultsId, error);
    Statements st;
    st.prepare = [&conn](const QByteArray &sql, int *rc) {
        return conn.cachedStatement(sql, rc);
    };
    return insertAllNative(handle, st, kind, frames, patientId, eye, measurementNumber, resultsId, error);
}

QList<FrameChunk::Row> FrameRows::rowsOf(Kind kind, const QJsonArray &frames)
{
    QList<FrameChunk::Row> rows;
    rows.reserve(frames.size());
    for (const QJsonValue &frame : frames)
        rows.append(FrameChunk::rowOf(chunkKind(kind), frame.toObject()));
    return rows;
}
