#pragma once

#include <QPen>
#include <QRectF>
#include <QVariantMap>

class QPainter;

// What the per-eye results box keeps while it draws one eye: its rectangle, the running row
// top and its pen (device units), and the eye's measurement for the pupil rows.
struct ResultBoxContext
{
    QPainter *painter = nullptr;
    QRectF box;
    qreal y = 0;
    QPen pen;
    QVariantMap measurement;
    bool pupilDataPresent = false;
};
