/*
 * Creates the custom handles and passes appearance settings on to the latest one. QSplitter calls
 * createHandle() for each pane it takes in, so settings for a two-pane splitter must follow the
 * second pane.
 */
#include "msplitter.h"

MSplitter::MSplitter(Qt::Orientation orientation, QWidget *parent)
    : QSplitter(orientation, parent)
{
    setAttribute(Qt::WA_MouseTracking);
}

QSplitterHandle *MSplitter::createHandle()
{
    // A new handle starts with its own defaults; settings made on an earlier handle are not
    // carried over. The QPointer turns null when the handle is deleted.
    m_handle = new MSplitterHandle(orientation(), this);
    return m_handle;
}

void MSplitter::setSymbolCount(uint count)
{
    if (m_handle)
        m_handle->setSymbolCount(count);
}

void MSplitter::setSymbolSpacing(uint size)
{
    if (m_handle)
        m_handle->setSymbolSpacing(size);
}

void MSplitter::setSymbol(int symbol)
{
    if (m_handle)
        m_handle->setSymbol(symbol);
}

void MSplitter::setSymbol(MSplitterHandle::SplitterSymbol symbol)
{
    if (m_handle)
        m_handle->setSymbol(symbol);
}

void MSplitter::setSymbolSizePercent(uint symbolSize)
{
    if (m_handle)
        m_handle->setSymbolSize(symbolSize);
}

void MSplitter::setPen(QPen pen)
{
    if (m_handle)
        m_handle->setPen(pen);
}

void MSplitter::setBrush(QBrush brush)
{
    if (m_handle)
        m_handle->setBrush(brush);
}

void MSplitter::setDirectionArrowsAtCollapse(bool state)
{
    if (m_handle)
        m_handle->setDirectionArrowsAtCollapse(state);
}
