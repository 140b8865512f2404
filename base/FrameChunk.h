#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMetaType>

// The frames of one answer as the two frame tables store them, in plain rows: the device's
// binary frames are decoded straight into them, and a JSON answer is read into them once, so
// neither the link nor the store builds or searches one object per frame.
class FrameChunk
{
public:
    enum Kind { Aberrometry, Keratometry };

    // The real columns between nframe and results_id: aberrometry m, j0, j45, pupil, x_center,
    // y_center, num_spots, m_chern, zk1..zk21; keratometry distance .. k2 (angle apart).
    static constexpr int AberrometryReals = 29;
    static constexpr int KeratometryReals = 14;

    struct Row
    {
        int nframe = 0;
        bool numbered = false; // the answer carried nframe as a number
        int angle = 0;         // keratometry
        double reals[AberrometryReals] = {};
    };

    QList<Row> aberrometry;
    QList<Row> keratometry;

    const QList<Row> &rows(Kind kind) const { return kind == Aberrometry ? aberrometry : keratometry; }
    QList<Row> &rows(Kind kind) { return kind == Aberrometry ? aberrometry : keratometry; }
    bool isEmpty() const { return aberrometry.isEmpty() && keratometry.isEmpty(); }

    // The rows of a JSON answer's "aberrometry_frames" and "keratometry_frames": a missing or
    // mistyped value is 0, an integer is truncated and clamped to int.
    static FrameChunk fromPayload(const QJsonObject &payload);
    static Row rowOf(Kind kind, const QJsonObject &frame);

    // The column names of a kind's reals, in the rows' order.
    static const char *const *realKeys(Kind kind);
    static int realCount(Kind kind) { return kind == Aberrometry ? AberrometryReals : KeratometryReals; }

    // Integer of a JSON value (truncated, clamped to int), or fallback when not a number.
    static int intOf(const QJsonValue &value, int fallback);
    // The same of a number (NaN gives fallback).
    static int intOf(double value, int fallback);
};

Q_DECLARE_METATYPE(FrameChunk)
