#pragma once

#include "clineraster.h"

#include <qcustomplot.h>

#include <vector>

class CPlotGraph;

// Draws the live plot's graphs that lie before it on its layer, in their
// order, into one picture set pixel by pixel, and lays that over the plot
// at once: the painter's own line drawing of some fifty graphs at every
// repaint costs more than the rest of the plot. A graph it cannot draw as
// the plot library would (another line style, marks, a fill, a wide or
// translucent pen, antialiasing) and a painter it cannot draw on pixel for
// pixel (a scaled or vector export, a high-density screen) are left to the
// plot library.
class CPlotCanvas : public QCPLayerable
{
public:
    explicit CPlotCanvas(QCustomPlot *plot);

    // Whether the canvas draws the graph on this painter, so that the graph
    // draws nothing itself.
    bool takes(const QCPPainter *painter, const CPlotGraph &graph) const;

protected:
    void applyDefaultAntialiasingHint(QCPPainter *painter) const override;
    void draw(QCPPainter *painter) override;
    QRect clipRect() const override;

private:
    static bool takesPainter(const QCPPainter *painter);

    CLineRaster m_raster;
    std::vector<QPointF> m_pixels;
};
