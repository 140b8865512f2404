#pragma once

#include "reports/WavefrontSurfaceModel.h"

#include <QJsonArray>
#include <QObject>
#include <QPointer>
#include <QVariantList>

// The detailed-results page's three wavefront surfaces (LOA + HOA, LOA, HOA), taken in C++ from
// the controller's sendSurfaces2QML answers to the page's own request. A QML handler of that
// signal would turn its three arrays of 8,637 points into JavaScript objects first, far longer
// than filling the models. Published to QML as DetailedSurfaces of ZenvaraOne.Cpp.Extensions 1.0.
class DetailedSurfaces : public QObject
{
    Q_OBJECT
    // Any object with the controller's sendSurfaces2QML signal (the controller or a test's fake).
    Q_PROPERTY(QObject *controller READ controller WRITE setController NOTIFY controllerChanged)
    // The page's latest accepted request; answers to any other are left alone (0: none).
    Q_PROPERTY(int requestId READ requestId WRITE setRequestId NOTIFY requestIdChanged)
    Q_PROPERTY(WavefrontSurfaceModel *all READ all CONSTANT)
    Q_PROPERTY(WavefrontSurfaceModel *loa READ loa CONSTANT)
    Q_PROPERTY(WavefrontSurfaceModel *hoa READ hoa CONSTANT)

public:
    explicit DetailedSurfaces(QObject *parent = nullptr);

    QObject *controller() const { return m_controller; }
    void setController(QObject *controller);
    int requestId() const { return m_requestId; }
    void setRequestId(int requestId);
    WavefrontSurfaceModel *all() { return &m_all; }
    WavefrontSurfaceModel *loa() { return &m_loa; }
    WavefrontSurfaceModel *hoa() { return &m_hoa; }

    // Registers the type for QML; every engine that may create the detailed-results page calls it.
    static void registerQmlType();

public slots:
    // An answer of the controller: taken when it is to the page's request.
    void takeAnswer(const QJsonArray &surface, const QJsonArray &loaSurface, const QJsonArray &hoaSurface, float arcmin,
                    float axisWM, float axisWM_LOA, float axisWM_HOA, const QVariantList &zernikeList, int requestId);

signals:
    void controllerChanged();
    void requestIdChanged();
    // After the three models hold the answer's surfaces.
    void arrived(float arcmin, float axisWM, float axisWM_LOA, float axisWM_HOA, const QVariantList &zernikeList);

private:
    QPointer<QObject> m_controller;
    QMetaObject::Connection m_connection;
    int m_requestId = 0;
    WavefrontSurfaceModel m_all;
    WavefrontSurfaceModel m_loa;
    WavefrontSurfaceModel m_hoa;
};
