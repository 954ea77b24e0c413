#include "clineraster.h"

#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

void CLineRaster::begin(const QSize &size)
{
    if (m_image.size() != size) {
        m_image = QImage(size, QImage::Format_ARGB32_Premultiplied);
        m_image.fill(Qt::transparent);
        m_right = -1;
        m_bottom = -1;
    } else {
        clearDrawn();
    }
    m_bits = m_image.bits();
    m_stride = m_image.bytesPerLine();
    m_width = m_image.width();
    m_height = m_image.height();
}

// Walks the columns from point to point within the picture's width; the
// height where the line crosses the edge between two columns belongs to
// both. The column the line is in and the heights it passed there are kept
// until it leaves the column.
void CLineRaster::drawLine(const QPointF *points, int count, QRgb color)
{
    if (m_width <= 0 || m_height <= 0)
        return;
    color |= 0xff000000u;
    constexpr int kNone = INT_MIN;
    const double lastX = std::nextafter(double(m_width), 0.0);
    int column = kNone;
    double low = 0;
    double high = 0;
    // the line leaves its column, the picture, or breaks off: what it passed
    // in its column is drawn
    const auto leave = [&] {
        if (column != kNone)
            fillColumn(column, low, high, color);
        column = kNone;
    };
    const auto reach = [&](int at, double y) {
        if (at != column) {
            leave();
            column = at;
            low = high = y;
        } else {
            low = std::min(low, y);
            high = std::max(high, y);
        }
    };
    bool open = false;
    double x0 = 0;
    double y0 = 0;
    for (int i = 0; i < count; ++i) {
        double x1 = points[i].x();
        double y1 = points[i].y();
        if (!std::isfinite(x1) || !std::isfinite(y1)) {
            open = false;
            leave();
            continue;
        }
        if (!open) {
            open = true;
            x0 = x1;
            y0 = y1;
            if (x1 >= 0 && x1 <= lastX)
                reach(int(x1), y1);
            continue;
        }
        const double fromX = x0;
        const double fromY = y0;
        x0 = x1;
        y0 = y1;
        if (fromX >= 0 && x1 >= 0 && fromX <= lastX && x1 <= lastX && int(fromX) == int(x1)) {
            // within one column, as most points of a dense window are
            reach(int(x1), fromY);
            reach(int(x1), y1);
            continue;
        }
        if ((fromX < 0 && x1 < 0) || (fromX > lastX && x1 > lastX)) {
            leave();
            continue;
        }
        // cut to the picture's width
        const double slope = (y1 - fromY) / (x1 - fromX);
        const double startX = std::clamp(fromX, 0.0, lastX);
        const double startY = fromY + (startX - fromX) * slope;
        const double endX = std::clamp(x1, 0.0, lastX);
        const double endY = fromY + (endX - fromX) * slope;
        int at = int(startX);
        const int end = int(endX);
        reach(at, startY);
        const int step = end > at ? 1 : -1;
        while (at != end) {
            const double y = fromY + ((step > 0 ? at + 1 : at) - fromX) * slope;
            reach(at, y);
            at += step;
            reach(at, y);
        }
        reach(end, endY);
        if (endX != x1)
            leave();
    }
    leave();
}

// The rows of the heights a line passed in the column: from the row nearest
// its lowest height there to the row nearest its highest, as the painter's
// aliased line steps from row to row of a steep line (the row where it
// crosses into the next column lies in both); a flat line lights the row it
// lies in.
void CLineRaster::fillColumn(int column, double low, double high, QRgb color)
{
    // heights out of all range (a line between values near the largest a
    // number holds) light nothing
    if (!(low <= high))
        return;
    low = std::clamp(low, -2.0, m_height + 2.0);
    high = std::clamp(high, -2.0, m_height + 2.0);
    int top;
    int bottom;
    if (high - low < 1) {
        top = bottom = int(std::floor((low + high) / 2));
    } else {
        top = int(std::floor(low + 0.5));
        bottom = int(std::floor(high + 0.5));
    }
    top = std::max(top, 0);
    bottom = std::min(bottom, m_height - 1);
    if (top > bottom)
        return;
    uchar *pixel = m_bits + m_stride * top + column * qsizetype(sizeof(QRgb));
    for (int y = top; y <= bottom; ++y, pixel += m_stride)
        *reinterpret_cast<QRgb *>(pixel) = color;
    if (m_right < m_left) {
        m_left = m_right = column;
        m_top = top;
        m_bottom = bottom;
        return;
    }
    m_left = std::min(m_left, column);
    m_right = std::max(m_right, column);
    m_top = std::min(m_top, top);
    m_bottom = std::max(m_bottom, bottom);
}

void CLineRaster::drawOnto(QPainter &painter, const QPoint &at)
{
    if (m_right >= m_left && m_bottom >= m_top) {
        const QRect drawn(QPoint(m_left, m_top), QPoint(m_right, m_bottom));
        painter.drawImage(at + drawn.topLeft(), m_image, drawn);
    }
    clearDrawn();
}

void CLineRaster::clearDrawn()
{
    if (m_right >= m_left && m_bottom >= m_top) {
        const size_t bytes = size_t(m_right - m_left + 1) * sizeof(QRgb);
        for (int y = m_top; y <= m_bottom; ++y)
            std::memset(m_bits + m_stride * y + m_left * qsizetype(sizeof(QRgb)), 0, bytes);
    }
    m_left = 0;
    m_right = -1;
    m_top = 0;
    m_bottom = -1;
}
