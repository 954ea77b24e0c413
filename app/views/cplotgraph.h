#pragma once

#include "cgraphrangeindex.h"

#include <qcustomplot.h>

#include <QPointer>

#include <vector>

class CLineRaster;
class CPlotCanvas;

// A graph of the live plot. Its points come and go through it, so that it
// keeps the summaries of their extremes: with them it gives the value range
// of any time range, and it draws a window of many points per pixel column
// from each column's first, lowest, highest and last point instead of from
// every point. So every peak stays as it is drawn from all points, and the
// cost of a repaint follows the plot's width, not the window's length. A
// window of fewer points per column is sampled by the plot library. With a
// canvas the graph leaves the drawing of its line to the canvas whenever
// the canvas can draw it.
class CPlotGraph : public QCPGraph
{
public:
    CPlotGraph(QCPAxis *keyAxis, QCPAxis *valueAxis);

    void setCanvas(CPlotCanvas *canvas);
    // Whether the graph is a plain aliased line of an opaque pen one pixel
    // wide on linear axes, key across: what a canvas can draw.
    bool drawnAsLine() const;
    // Draws the line of the points in the key axis's range into the raster,
    // whose top left pixel lies at origin in the plot; pixels is room for
    // the points' pixels, kept from graph to graph.
    void drawLine(CLineRaster &raster, const QPoint &origin, std::vector<QPointF> &pixels) const;

    // Appends the point, or inserts it in key order.
    void addPoint(double key, double value);
    // Removes the points with keys from `from` up to and including `to`;
    // nothing when from is not below to.
    void removePoints(double from, double to);
    void clearPoints();
    int pointCount() const { return mDataContainer->size(); }
    // As getValueRange gives it over keys (an empty range: all keys).
    QCPRange valueRangeIn(const QCPRange &keys, bool &found) const;

    // Points per pixel column from which a window is drawn from the
    // columns' extremes; with fewer the summaries gain nothing, and the
    // plot library's own sampling draws it.
    static constexpr int kColumnPoints = 2 * CGraphRangeIndex::kBucket;
    // Columns of fewer points are scanned: the summaries pay off beyond.
    static constexpr int kScannedColumn = 16 * CGraphRangeIndex::kBucket;

protected:
    void draw(QCPPainter *painter) override;
    void getOptimizedLineData(QVector<QCPGraphData> *lineData, const QCPGraphDataContainer::const_iterator &begin,
                              const QCPGraphDataContainer::const_iterator &end) const override;

private:
    // The pixel of a coordinate on an axis, as the axis gives it; on a
    // linear one with the conversion inline.
    struct Pixels
    {
        explicit Pixels(const QCPAxis &axis);
        double of(double coord) const { return linear ? at + (coord - lower) * perUnit : axis.coordToPixel(coord); }

        const QCPAxis &axis;
        bool linear;
        double lower;
        double at;
        double perUnit;
    };

    // One pixel column of points: its first and last, its extremes, the key
    // where it starts; outLast once its last point ends the line data, after
    // another of its own.
    struct Column
    {
        QCPGraphData in;
        QCPGraphData out;
        CGraphRangeIndex::Extremes extremes;
        double start = 0;
        bool outLast = false;
    };

    // Whether [begin, end) is drawn from its columns' extremes.
    bool byColumns(const QCPGraphDataContainer::const_iterator &begin,
                   const QCPGraphDataContainer::const_iterator &end) const;
    // The line data of [begin, end) from its columns' extremes.
    void columnLines(QVector<QCPGraphData> *lineData, const QCPGraphDataContainer::const_iterator &begin,
                     const QCPGraphDataContainer::const_iterator &end) const;
    int columnEnd(int i, int stop, double edge, int ahead) const;
    void appendColumn(QVector<QCPGraphData> *lineData, const Column &c, const Pixels &rows, Column &previous) const;

    // Mutable: drawing brings it up to date with points changed behind its back.
    mutable CGraphRangeIndex m_index;
    QPointer<CPlotCanvas> m_canvas;
};
