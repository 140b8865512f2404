#include "FrameRows.h"

#include <QJsonValue>

#include <cmath>
#include <limits>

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

// The real columns between nframe and the last ones, in the statements' order.
const char *const AberrometryReals[] = {"m",    "j0",   "j45",  "pupil", "x_center", "y_center", "num_spots", "m_chern",
                                        "zk1",  "zk2",  "zk3",  "zk4",   "zk5",      "zk6",      "zk7",       "zk8",
                                        "zk9",  "zk10", "zk11", "zk12",  "zk13",     "zk14",     "zk15",      "zk16",
                                        "zk17", "zk18", "zk19", "zk20",  "zk21"};

const char *const KeratometryReals[] = {
    "distance",    "pupil_size",  "pupil_x_center", "pupil_y_center", "hint", "hext", "ext_std",
    "or_center_x", "or_center_y", "ir_center_x",    "ir_center_y",    "kavg", "k1",   "k2"};

double realOf(const QJsonValue &v)
{
    return v.isDouble() ? v.toDouble() : 0.0;
}

} // namespace

int FrameRows::intOf(const QJsonValue &value, int fallback)
{
    if (!value.isDouble())
        return fallback;
    const double v = value.toDouble();
    if (std::isnan(v))
        return fallback;
    constexpr double lo = std::numeric_limits<int>::min();
    constexpr double hi = std::numeric_limits<int>::max();
    const double t = std::trunc(v);
    return static_cast<int>(t < lo ? lo : (t > hi ? hi : t));
}

QString FrameRows::arrayKey(Kind kind)
{
    return kind == Kind::Aberrometry ? QStringLiteral("aberrometry_frames") : QStringLiteral("keratometry_frames");
}

QString FrameRows::table(Kind kind)
{
    return kind == Kind::Aberrometry ? QStringLiteral("aberrometry_db") : QStringLiteral("keratometry_db");
}

bool FrameRows::prepareInsert(QSqlQuery &query, Kind kind)
{
    return query.prepare(QLatin1String(kind == Kind::Aberrometry ? AberrometryInsert : KeratometryInsert));
}

bool FrameRows::insert(QSqlQuery &prepared, Kind kind, const QJsonObject &frame, int patientId, const QString &eye,
                       int measurementNumber, qint64 resultsId)
{
    // Bound by position: the placeholders follow the column lists above.
    int pos = 0;
    prepared.bindValue(pos++, patientId);
    prepared.bindValue(pos++, eye.isNull() ? QStringLiteral("") : eye);
    prepared.bindValue(pos++, measurementNumber);
    prepared.bindValue(pos++, intOf(frame.value(QLatin1String("nframe")), 0));
    if (kind == Kind::Aberrometry) {
        for (const char *key : AberrometryReals)
            prepared.bindValue(pos++, realOf(frame.value(QLatin1String(key))));
    } else {
        for (const char *key : KeratometryReals)
            prepared.bindValue(pos++, realOf(frame.value(QLatin1String(key))));
        prepared.bindValue(pos++, intOf(frame.value(QLatin1String("angle")), 0));
    }
    prepared.bindValue(pos, resultsId);
    return prepared.exec();
}

bool FrameRows::insertAll(QSqlDatabase db, Kind kind, const QJsonArray &frames, int patientId, const QString &eye,
                          int measurementNumber, qint64 resultsId, QSqlError *error)
{
    QSqlQuery ins(db);
    if (!prepareInsert(ins, kind)) {
        *error = ins.lastError();
        return false;
    }
    for (const QJsonValue &frame : frames) {
        if (!insert(ins, kind, frame.toObject(), patientId, eye, measurementNumber, resultsId)) {
            *error = ins.lastError();
            return false;
        }
    }
    return true;
}
