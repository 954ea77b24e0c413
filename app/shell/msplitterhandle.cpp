/*
 * Paints a splitter handle and reacts to the pointer. Hover, press and release events choose a
 * background through setBackground(), which stores a gradient that paintEvent() fills in later.
 * The symbol setters store a value and repaint at once. handleQuick() changes the pane sizes, and
 * paintEvent() reads those sizes again to choose between grip symbols and arrows, so no separate
 * collapsed flag has to be kept in step.
 */
#include "msplitterhandle.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QSplitter>

namespace {
const QColor kHoverColor(109, 177, 33);
const QColor kPressedColor(14, 108, 129);

QColor windowColor()
{
    // The palette is asked on each call, so a changed application palette shows with the next
    // background change.
    return QPalette().color(QPalette::Current, QPalette::Window);
}
} // namespace

MSplitterHandle::MSplitterHandle(Qt::Orientation orientation, QSplitter *parent)
    : QSplitterHandle(orientation, parent)
{
    setBackground(Background::Flat);
    // Without this attribute the widget would get no hover events, and event() could not show the
    // hover band.
    setAttribute(Qt::WA_Hover);
}

void MSplitterHandle::setBackground(Background background)
{
    // A new gradient each time, so that stops never pile up.
    const QColor window = windowColor();
    // The band runs across the handle: a horizontal splitter has an upright handle, so the
    // gradient follows its width. The size is the one at the time of the call; later hover events
    // build the gradient anew.
    const QPointF end = orientation() == Qt::Horizontal ? QPointF(width(), 0) : QPointF(0, height());
    switch (background) {
    case Background::Flat:
        m_gradient = QLinearGradient(0, 0, width(), height());
        break;
    case Background::FlatOriented:
    case Background::Hover:
    case Background::Pressed:
        m_gradient = QLinearGradient(QPointF(0, 0), end);
        break;
    }
    m_gradient.setColorAt(0, window);
    if (background == Background::Hover)
        m_gradient.setColorAt(0.5, kHoverColor);
    else if (background == Background::Pressed)
        m_gradient.setColorAt(0.5, kPressedColor);
    m_gradient.setColorAt(1, window);
}

void MSplitterHandle::setSymbolSize(uint size)
{
    m_symbolSizePercent = size;
    repaint();
}

void MSplitterHandle::setSymbolSpacing(uint size)
{
    m_symbolSpacing = size;
    repaint();
}

void MSplitterHandle::setSymbolCount(uint count)
{
    m_symbolCount = count;
    repaint();
}

void MSplitterHandle::setSymbol(int symbol)
{
    // A number other than the two enum values draws no grip symbol, but the arrows still appear.
    m_symbol = symbol;
    repaint();
}

void MSplitterHandle::setSymbol(SplitterSymbol symbol)
{
    setSymbol(static_cast<int>(symbol));
}

void MSplitterHandle::setPen(QPen pen)
{
    m_symbolPen = pen;
    repaint();
}

void MSplitterHandle::setBrush(QBrush brush)
{
    m_symbolBrush = brush;
    repaint();
}

void MSplitterHandle::setDirectionArrowsAtCollapse(bool state)
{
    m_directionArrows = state;
    repaint();
}

void MSplitterHandle::handleQuick()
{
    QList<int> sizes = splitter()->sizes();
    if (sizes.isEmpty())
        return;
    // The sizes are saved before the pane is set to 0, as they cannot be read back afterwards. If
    // the pane was closed by dragging and nothing was saved, value(0, 0) gives 0 and it stays
    // closed.
    if (sizes.first() > 0) {
        m_savedSizes = sizes;
        sizes.first() = 0;
    } else {
        sizes.first() = m_savedSizes.value(0, 0);
    }
    splitter()->setSizes(sizes);
}

bool MSplitterHandle::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        // During a drag the pressed band stays; a hover move must not replace it.
        if (!m_pressed) {
            setBackground(Background::Hover);
            repaint();
        }
        break;
    case QEvent::HoverLeave:
        setBackground(Background::Flat);
        repaint();
        break;
    default:
        break;
    }
    return QSplitterHandle::event(event);
}

void MSplitterHandle::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        setBackground(Background::Pressed);
        repaint();
    }
    // The base handle records where the drag starts; without it the first
    // drag would jump.
    QSplitterHandle::mousePressEvent(event);
}

void MSplitterHandle::mouseReleaseEvent(QMouseEvent *event)
{
    // The right button toggles the pane and returns early, so the pressed state and the base
    // handle's drag are left alone.
    if (event->button() == Qt::RightButton) {
        handleQuick();
        return;
    }
    m_pressed = false;
    setBackground(Background::FlatOriented);
    repaint();
    QSplitterHandle::mouseReleaseEvent(event);
}

void MSplitterHandle::mouseDoubleClickEvent(QMouseEvent *)
{
    // The base version is not called, because QWidget treats a double click as another press.
    handleQuick();
}

void MSplitterHandle::paintEvent(QPaintEvent *event)
{
    if (splitter()->count() < 2) {
        QSplitterHandle::paintEvent(event);
        return;
    }
    const QRect r = event->rect();
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(m_gradient));
    painter.drawRects(&r, 1);
    painter.setPen(m_symbolPen);
    painter.setBrush(m_symbolBrush);

    const bool horizontal = orientation() == Qt::Horizontal;
    const int thickness = horizontal ? r.width() : r.height();
    const int length = horizontal ? r.height() : r.width();
    // A thickness of 20 at 80 percent gives a size of 15. The margin is then 2.5, so the symbol's
    // sides lie at 2 and 17 after truncation.
    const double size = thickness * double(m_symbolSizePercent) / 100.0 - 1;
    const double middle = (thickness - size) * 0.5;
    const int nearSide = static_cast<int>(middle);
    const int farSide = static_cast<int>(middle + size);
    const double base = (length / 2) - m_symbolCount * size * 0.5
        - static_cast<double>(static_cast<quint32>(m_symbolCount * m_symbolSpacing) >> 1);
    // (across, along) in handle coordinates.
    auto point = [horizontal](double across, double along) {
        const int a = static_cast<int>(across);
        const int b = static_cast<int>(along);
        return horizontal ? QPoint(a, b) : QPoint(b, a);
    };

    const QList<int> sizes = splitter()->sizes();
    // The default of -1 keeps a missing pane from counting as collapsed. If both panes have size
    // 0, the first one decides.
    const bool firstCollapsed = m_directionArrows && sizes.value(0, -1) == 0;
    const bool secondCollapsed = m_directionArrows && !firstCollapsed && sizes.value(1, -1) == 0;
    for (quint32 i = 0; i < m_symbolCount; ++i) {
        // Symbols start two sizes apart, 30 pixels for a size of 15.
        const double pos = base + 2.0 * i * size;
        if (firstCollapsed || secondCollapsed) {
            // The arrow points away from the collapsed pane. With sides 2 and 17, a size of 15 and
            // pos 65.5, a collapsed first pane gives the corners (2,65), (2,80) and (17,73) in a
            // horizontal splitter. Lines alone form it, so the symbol brush does not fill it.
            const int baseSide = firstCollapsed ? nearSide : farSide;
            const int apexSide = firstCollapsed ? farSide : nearSide;
            const QLine lines[3] = {
                QLine(point(baseSide, pos), point(baseSide, pos + size)),
                QLine(point(baseSide, pos), point(apexSide, pos + size / 2)),
                QLine(point(apexSide, pos + size / 2), point(baseSide, pos + size)),
            };
            for (const QLine &line : lines)
                painter.drawLines(&line, 1);
            continue;
        }
        const int side = static_cast<int>(size);
        const QPoint origin = point(nearSide, pos);
        const QRect symbolRect(origin, QSize(side, side));
        if (m_symbol == SymbolRectangles)
            painter.drawRects(&symbolRect, 1);
        else if (m_symbol == SymbolDots)
            painter.drawEllipse(symbolRect);
    }
}
