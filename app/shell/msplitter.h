#pragma once

#include "msplitterhandle.h"

#include <QPointer>
#include <QSplitter>

// A splitter with touch-sized, drawn handles. The setters reach the handle
// made last (the only visible one in a two-pane splitter); before the first
// pane is added there is no handle and they do nothing.
class MSplitter : public QSplitter
{
    Q_OBJECT
public:
    MSplitter(Qt::Orientation orientation, QWidget *parent = nullptr);

public slots:
    void setSymbolCount(uint count);
    void setSymbolSpacing(uint size);
    void setSymbol(int symbol);
    void setSymbol(MSplitterHandle::SplitterSymbol symbol);
    void setSymbolSizePercent(uint symbolSize);
    void setPen(QPen pen);
    void setBrush(QBrush brush);
    void setDirectionArrowsAtCollapse(bool state);

protected:
    QSplitterHandle *createHandle() override;

private:
    QPointer<MSplitterHandle> m_handle;
};
