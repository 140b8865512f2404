/*
 * Holds a surface in two stages: setPoints stores the JSON points and their count, and rows()
 * turns them into text and numbers when data() or get() first needs a row. The count is known from
 * the start, so views can size themselves without setting off that work. The helpers above the
 * class reproduce JavaScript's number conversion and rounding, so the texts match what script code
 * would produce.
 */
#include "reports/WavefrontSurfaceModel.h"

#include <QJsonObject>

#include <array>
#include <cmath>
#include <limits>

namespace {

// JavaScript's Number(v) for the values a JSON answer can hold.
double jsNumber(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Double:
        return value.toDouble();
    case QJsonValue::Null:
        return 0;
    case QJsonValue::Bool:
        return value.toBool() ? 1 : 0;
    case QJsonValue::String: {
        const QString text = value.toString().trimmed();
        if (text.isEmpty())
            return 0;
        bool ok = false;
        const double number = text.toDouble(&ok);
        return ok ? number : std::numeric_limits<double>::quiet_NaN();
    }
    // A missing key reads as undefined and lands here, as arrays and objects do.
    default:
        return std::numeric_limits<double>::quiet_NaN();
    }
}

// Math.round: halves go up, towards +infinity.
double jsRound(double v)
{
    if (!std::isfinite(v))
        return v;
    // -2.5 has the floor -3 and a remainder of 0.5, giving -2, where std::round would give -3.
    const double down = std::floor(v);
    return v - down >= 0.5 ? down + 1 : down;
}

// The texts of the radii and angles the controller sends, shared by every row.
const QString &smallNumberText(int n)
{
    static const std::array<QString, 720> texts = [] {
        std::array<QString, 720> t;
        for (int i = 0; i < int(t.size()); ++i)
            t[i] = QString::number(i);
        return t;
    }();
    // n is not checked here: roundedText passes only 0 to 719.
    return texts[n];
}

} // namespace

WavefrontSurfaceModel::WavefrontSurfaceModel(QObject *parent)
    : QAbstractListModel(parent)
{}

QString WavefrontSurfaceModel::roundedText(const QJsonValue &value)
{
    const double r = jsRound(jsNumber(value));
    if (std::isnan(r))
        return QStringLiteral("NaN");
    if (std::isinf(r))
        return r > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    // -0 passes this test too and takes entry 0.
    if (r >= 0 && r < 720)
        return smallNumberText(int(r));
    // Whole numbers print without a fraction, -0 as "0".
    if (std::fabs(r) < 9007199254740992.0)
        return QString::number(static_cast<qint64>(r));
    return QString::number(r, 'g', QLocale::FloatingPointShortest);
}

void WavefrontSurfaceModel::setPoints(const QJsonArray &points)
{
    const int before = m_count;
    beginResetModel();
    m_rows.clear();
    m_points = points;
    m_count = static_cast<int>(points.size());
    endResetModel();
    if (m_count != before)
        emit countChanged();
}

// Const with mutable members, because the const readers data() and get() set off the reading.
// Comparing sizes tells whether it is done: setPoints leaves m_rows empty beside the new count,
// and zero points need no reading.
const QVector<WavefrontSurfaceModel::Row> &WavefrontSurfaceModel::rows() const
{
    if (m_rows.size() == m_count)
        return m_rows;
    m_rows.reserve(m_count);
    static const QString x = QStringLiteral("x"), y = QStringLiteral("y"), magnitude = QStringLiteral("magnitude");
    for (const QJsonValue &point : std::as_const(m_points)) {
        const QJsonObject p = point.toObject();
        const QJsonValue m = p.value(magnitude);
        m_rows.append({roundedText(p.value(x)), roundedText(p.value(y)),
                       m.isDouble() ? m.toDouble() : std::numeric_limits<double>::quiet_NaN()});
    }
    // The rows now hold all that is used of the points, so the JSON is let go.
    m_points = QJsonArray();
    return m_rows;
}

QVariantMap WavefrontSurfaceModel::get(int row) const
{
    if (row < 0 || row >= count())
        return {};
    const Row &r = rows().at(row);
    return {{QStringLiteral("radius"), r.radius},
            {QStringLiteral("angle"), r.angle},
            {QStringLiteral("magnitude"), r.magnitude}};
}

int WavefrontSurfaceModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant WavefrontSurfaceModel::data(const QModelIndex &index, int role) const
{
    // count() comes from setPoints, so an index out of range is turned away without reading the
    // points.
    if (!index.isValid() || index.row() >= count())
        return {};
    const Row &r = rows().at(index.row());
    switch (role) {
    case RadiusRole:
        return r.radius;
    case AngleRole:
        return r.angle;
    case MagnitudeRole:
        return r.magnitude;
    default:
        return {};
    }
}

QHash<int, QByteArray> WavefrontSurfaceModel::roleNames() const
{
    return {{RadiusRole, "radius"}, {AngleRole, "angle"}, {MagnitudeRole, "magnitude"}};
}
