#pragma once

#include <QAbstractListModel>
#include <QJsonArray>
#include <QVector>

// One wavefront surface as the map's data proxy reads it: a row per point with the roles radius
// and angle (whole numbers as text, which the proxy's angle pattern rewrites) and magnitude. It is
// filled in C++ from the controller's answer, a list of {x, y, magnitude} objects, whose points
// are read into rows only once a row is asked for: the page holds three surfaces and the map
// shows one.
class WavefrontSurfaceModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        RadiusRole = Qt::UserRole + 1,
        AngleRole,
        MagnitudeRole,
    };

    explicit WavefrontSurfaceModel(QObject *parent = nullptr);

    // Replaces all rows with the points (one reset). x and y read rounded as JavaScript's
    // "" + Math.round(v) writes them; a magnitude that is not a number reads as NaN.
    Q_INVOKABLE void setPoints(const QJsonArray &points);
    // The row as an object of its three roles (empty outside the rows).
    Q_INVOKABLE QVariantMap get(int row) const;

    int count() const { return m_count; }
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The text of "" + Math.round(v) for a JSON value v.
    static QString roundedText(const QJsonValue &value);

signals:
    void countChanged();

private:
    struct Row
    {
        QString radius;
        QString angle;
        double magnitude;
    };
    const QVector<Row> &rows() const;

    int m_count = 0;
    // The answer's points until the rows are read from them.
    mutable QJsonArray m_points;
    mutable QVector<Row> m_rows;
};
