#pragma once

#include <QBrush>
#include <QLinearGradient>
#include <QList>
#include <QPen>
#include <QSplitterHandle>

// A touch-sized splitter handle: paints its own background (a coloured band
// while hovered or pressed), a row of grip symbols, or direction arrows while
// one of the first two panes is collapsed. A double click or a right-button
// release collapses the first pane and restores it.
class MSplitterHandle : public QSplitterHandle
{
    Q_OBJECT
public:
    enum SplitterSymbol : qint32 { SymbolRectangles = 0, SymbolDots = 1 };
    Q_ENUM(SplitterSymbol)

    MSplitterHandle(Qt::Orientation orientation, QSplitter *parent);

public slots:
    void setSymbolSize(uint size);
    void setSymbolSpacing(uint size);
    void setSymbolCount(uint count);
    void setSymbol(int symbol);
    void setSymbol(MSplitterHandle::SplitterSymbol symbol);
    void setPen(QPen pen);
    void setBrush(QBrush brush);
    void setDirectionArrowsAtCollapse(bool state);

private slots:
    void handleQuick();

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    enum class Background { Flat, FlatOriented, Hover, Pressed };
    void setBackground(Background background);

    quint32 m_symbolCount = 3;
    quint32 m_symbolSizePercent = 80;
    quint32 m_symbolSpacing = 8;
    qint32 m_symbol = SymbolRectangles;
    QLinearGradient m_gradient;
    QPen m_symbolPen{QBrush(Qt::darkGray), 1, Qt::SolidLine};
    QBrush m_symbolBrush{Qt::NoBrush};
    QList<int> m_savedSizes;
    bool m_pressed = false;
    bool m_directionArrows = true;
};
