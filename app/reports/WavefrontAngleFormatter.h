#pragma once

#include <QValue3DAxisFormatter>

// Labels of the wavefront graph's angular axis. The graph's polar angle runs clockwise seen
// from above and the surfaces' angles counter-clockwise, so the map shows each angle negated on
// an axis from -360 to 0; this formatter labels that axis with the angles themselves (0..315).
// Published to QML as WavefrontAngleFormatter of ZenvaraOne.Cpp.Extensions 1.0.
class WavefrontAngleFormatter : public QValue3DAxisFormatter
{
    Q_OBJECT

public:
    explicit WavefrontAngleFormatter(QObject *parent = nullptr);

    // The angle, in whole degrees 0..359, of a value of the negated axis.
    static QString angleLabel(qreal axisValue);
    // Registers the type for QML; every engine that may create the wavefront card calls it.
    static void registerQmlType();

protected:
    QValue3DAxisFormatter *createNewInstance() const override;
    QString stringForValue(qreal value, const QString &format) const override;
};
