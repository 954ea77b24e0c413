#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>

class QPainter;

// Lines one pixel wide, not antialiased, in opaque colours, set straight
// into a picture of its own: the live plot draws thousands of points per
// graph at every repaint, and the painter's line drawing costs many times
// what their pixels do. A line is drawn column by column: in each pixel
// column it lights the rows it passes through there, from all its points
// in that column and where it crosses the column's edges, so every extreme
// shows. That is the painter's aliased line, give or take a pixel where the
// two round apart.
class CLineRaster
{
public:
    // A transparent picture of the size for the lines to come; lines are
    // cut at its edges.
    void begin(const QSize &size);

    // A line through the points, in the picture's pixels; a point that is
    // not finite leaves a gap.
    void drawLine(const QPointF *points, int count, QRgb color);

    // Draws the part drawn on with its top left corner at `at`, over what
    // lies there, and makes the picture transparent again.
    void drawOnto(QPainter &painter, const QPoint &at);

private:
    void fillColumn(int column, double low, double high, QRgb color);
    void clearDrawn();

    QImage m_image;
    // the picture's pixels, taken once per begin(): asking the picture for
    // them per line costs more than a short line
    uchar *m_bits = nullptr;
    qsizetype m_stride = 0;
    int m_width = 0;
    int m_height = 0;
    // The drawn pixels' bounds, inclusive; empty while left > right.
    int m_left = 0;
    int m_right = -1;
    int m_top = 0;
    int m_bottom = -1;
};
