// ReportDocument: the sections of the results page and the later pages. Their places are
// fixed by the page driver; what they draw comes with the report sections.
#include "ReportDocument.h"

#include <QPainter>

void ReportDocument::drawScreeningSummaryBand(QPainter &painter, qreal x, qreal y, bool detailMode)
{
    Q_UNUSED(painter)
    Q_UNUSED(x)
    Q_UNUSED(y)
    Q_UNUSED(detailMode)
}

void ReportDocument::drawRefractionComparison(QPainter &painter, qreal x, qreal y)
{
    Q_UNUSED(painter)
    Q_UNUSED(x)
    Q_UNUSED(y)
}

void ReportDocument::drawKeratometrySection(QPainter &painter, qreal x, qreal y)
{
    Q_UNUSED(painter)
    Q_UNUSED(x)
    Q_UNUSED(y)
}

void ReportDocument::drawVisualAcuitySimulation(QPainter &painter, qreal x0, qreal y0)
{
    Q_UNUSED(painter)
    Q_UNUSED(x0)
    Q_UNUSED(y0)
}

void ReportDocument::drawWavefrontMapsPage(QPainter &painter, qreal x0, qreal y0, int pageNumber)
{
    Q_UNUSED(painter)
    Q_UNUSED(x0)
    Q_UNUSED(y0)
    Q_UNUSED(pageNumber)
}

void ReportDocument::drawZernikeCoefficientsPage(QPainter &painter, qreal x0, qreal y0)
{
    Q_UNUSED(painter)
    Q_UNUSED(x0)
    Q_UNUSED(y0)
}

void ReportDocument::drawScreeningDetailPage(QPainter &painter, qreal x, qreal y)
{
    Q_UNUSED(painter)
    Q_UNUSED(x)
    Q_UNUSED(y)
}
