/*
 * Gathers the line graphs that precede the canvas on its layer into one raster, then paints that
 * in a single step. Each graph's draw() asks takes() and skips its line on true; the canvas's
 * draw() repeats the same tests. A condition changed in one place only would lose lines or draw
 * them twice.
 */
#include "cplotcanvas.h"

#include "cplotgraph.h"

#include <cmath>

CPlotCanvas::CPlotCanvas(QCustomPlot *plot) : QCPLayerable(plot) {}

bool CPlotCanvas::takesPainter(const QCPPainter *painter)
{
    if (!painter || !painter->device() || painter->device()->devicePixelRatioF() != 1.0
        || painter->modes().testFlag(QCPPainter::pmVectorized))
        return false;
    const QTransform &t = painter->worldTransform();
    // A shift such as dx = 10.5 would put raster pixels between device pixels, so it is refused.
    return t.type() == QTransform::TxNone
        || (t.type() == QTransform::TxTranslate && t.dx() == std::round(t.dx()) && t.dy() == std::round(t.dy()));
}

bool CPlotCanvas::takes(const QCPPainter *painter, const CPlotGraph &graph) const
{
    if (!realVisibility() || graph.layer() != layer() || !graph.drawnAsLine() || !takesPainter(painter))
        return false;
    const QList<QCPLayerable *> children = layer()->children();
    const int at = children.indexOf(const_cast<CPlotGraph *>(&graph));
    // Graphs after the canvas must draw themselves, since draw() stops at its own entry.
    return at >= 0 && at < children.indexOf(const_cast<CPlotCanvas *>(this));
}

void CPlotCanvas::applyDefaultAntialiasingHint(QCPPainter *painter) const
{
    painter->setAntialiasing(false);
}

QRect CPlotCanvas::clipRect() const
{
    return mParentPlot && mParentPlot->axisRect() ? mParentPlot->axisRect()->rect() : QCPLayerable::clipRect();
}

void CPlotCanvas::draw(QCPPainter *painter)
{
    if (!takesPainter(painter))
        return;
    // the layer has clipped the painter to where the graphs may draw
    const QRect area = painter->hasClipping() ? painter->clipBoundingRect().toAlignedRect() : clipRect();
    if (area.isEmpty())
        return;
    // Sets the size that lines are cut to; area.topLeft() below shifts plot pixels into it.
    m_raster.begin(area.size());
    for (QCPLayerable *child : layer()->children()) {
        if (child == this)
            break;
        const auto *graph = dynamic_cast<const CPlotGraph *>(child);
        if (graph && graph->realVisibility() && graph->drawnAsLine())
            graph->drawLine(m_raster, area.topLeft(), m_pixels);
    }
    m_raster.drawOnto(*painter, area.topLeft());
}
