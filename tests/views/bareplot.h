#pragma once

#include "cplotcanvas.h"
#include "cplotgraph.h"

#include <qcustomplot.h>

// A plot of graphs and nothing else, filling the whole picture, aliased as
// the live plot draws. A live graph is the live plot's; a plain one is the
// plot library drawing every point, what the live one must look like.
struct BarePlot
{
    static constexpr int kWidth = 700;
    static constexpr int kHeight = 300;

    QCustomPlot plot;
    CPlotCanvas *canvas = nullptr;

    BarePlot()
    {
        plot.setNotAntialiasedElements(QCP::aeAll);
        plot.axisRect()->setAutoMargins(QCP::msNone);
        plot.axisRect()->setMargins(QMargins());
        for (QCPAxis *axis : plot.axisRect()->axes()) {
            axis->setVisible(false);
            axis->grid()->setVisible(false);
        }
    }
    QCPGraph *add(bool live, const QColor &color = Qt::black)
    {
        QCPGraph *graph = live ? new CPlotGraph(plot.xAxis, plot.yAxis) : plot.addGraph();
        graph->setPen(QPen(color));
        if (!live)
            graph->setAdaptiveSampling(false);
        return graph;
    }
    // The live graphs there so far draw through a canvas, as in the live plot.
    void paintThroughCanvas()
    {
        canvas = new CPlotCanvas(&plot);
        for (int i = 0; i < plot.graphCount(); ++i)
            if (auto *graph = dynamic_cast<CPlotGraph *>(plot.graph(i)))
                graph->setCanvas(canvas);
    }
    QImage draw(const QCPRange &keys, const QCPRange &values, double scale = 1.0)
    {
        plot.xAxis->setRange(keys);
        plot.yAxis->setRange(values);
        return plot.toPixmap(kWidth, kHeight, scale).toImage().convertToFormat(QImage::Format_RGB32);
    }
    // Whether a line lit the pixel of a picture drawn in black; false
    // beyond the picture.
    static bool dark(const QImage &image, int x, int y)
    {
        return x >= 0 && y >= 0 && x < image.width() && y < image.height() && qGray(image.pixel(x, y)) < 128;
    }
};
