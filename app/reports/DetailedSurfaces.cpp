/*
 * Connects a controller known only by its signal's signature to three surface models, and lets
 * through only the answer to the page's current request. The link is looked up at run time in
 * setController; each answer then passes the id check in takeAnswer, fills the models and is
 * announced with arrived. requestId must be set before the answer is delivered, because one that
 * does not match is dropped and not kept for later.
 */
#include "reports/DetailedSurfaces.h"

#include "LogCategories.h"
#include <QMetaMethod>
#include <QtQml>

// The models are parented so that QML never takes them for its own.
DetailedSurfaces::DetailedSurfaces(QObject *parent)
    : QObject(parent)
    , m_all(this)
    , m_loa(this)
    , m_hoa(this)
{}

void DetailedSurfaces::setController(QObject *controller)
{
    if (controller == m_controller)
        return;
    // Without this an earlier controller would go on filling the models. On the first call the
    // connection is still empty and disconnecting it does nothing.
    disconnect(m_connection);
    m_connection = {};
    m_controller = controller;
    if (controller) {
        // By signature: the controller and the QML tests' fake share the signal, not a class.
        static const char signature[] =
            "sendSurfaces2QML(QJsonArray,QJsonArray,QJsonArray,float,float,float,float,QVariantList,int)";
        const int signal = controller->metaObject()->indexOfSignal(signature);
        if (signal >= 0) {
            // indexOfSlot compares normalized signatures, in which "const QJsonArray &" reads as
            // "QJsonArray" and no blanks follow the commas. A change to takeAnswer's parameters
            // has to be repeated in this text, as the compiler does not check it.
            const QMetaMethod take = metaObject()->method(metaObject()->indexOfSlot(
                "takeAnswer(QJsonArray,QJsonArray,QJsonArray,float,float,float,float,QVariantList,int)"));
            m_connection = connect(controller, controller->metaObject()->method(signal), this, take);
        } else {
            qCWarning(lcApp) << "DetailedSurfaces: the controller has no sendSurfaces2QML answer";
        }
    }
    emit controllerChanged();
}

void DetailedSurfaces::setRequestId(int requestId)
{
    if (requestId == m_requestId)
        return;
    m_requestId = requestId;
    emit requestIdChanged();
}

void DetailedSurfaces::takeAnswer(const QJsonArray &surface, const QJsonArray &loaSurface, const QJsonArray &hoaSurface,
                                  float arcmin, float axisWM, float axisWM_LOA, float axisWM_HOA,
                                  const QVariantList &zernikeList, int requestId)
{
    // The test for 0 is needed on its own: before the first request m_requestId is 0 too, so an
    // answer with id 0 would otherwise match.
    if (requestId <= 0 || requestId != m_requestId)
        return;
    m_all.setPoints(surface);
    m_loa.setPoints(loaSurface);
    m_hoa.setPoints(hoaSurface);
    emit arrived(arcmin, axisWM, axisWM_LOA, axisWM_HOA, zernikeList);
}

void DetailedSurfaces::registerQmlType()
{
    qmlRegisterType<DetailedSurfaces>("ZenvaraOne.Cpp.Extensions", 1, 0, "DetailedSurfaces");
    qmlRegisterUncreatableType<WavefrontSurfaceModel>("ZenvaraOne.Cpp.Extensions", 1, 0, "WavefrontSurfaceModel",
                                                      QStringLiteral("given by DetailedSurfaces"));
}
