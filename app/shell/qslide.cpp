/*
 * Builds the frame of a page: an outer row with the icon column at index 0, after which
 * setLayout() inserts the content at index 1.
 */
#include "qslide.h"

#include "mrendersvg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>

QSlide::QSlide(QWidget *parent)
    : QWidget(parent)
    , m_outerLayout(new QHBoxLayout)
    , m_iconWidget(new QWidget(this))
    , m_iconLabel(new QLabel(m_iconWidget))
{
    m_outerLayout->setContentsMargins(0, 0, 50, 0);
    // Qualified, because the setLayout() of this class would insert the layout into itself.
    QWidget::setLayout(m_outerLayout);

    // The style sheet paints the icon column by this name.
    m_iconWidget->setObjectName(QStringLiteral("iconWidget"));
    auto *iconLayout = new QHBoxLayout(m_iconWidget);
    iconLayout->setContentsMargins(50, 0, 0, 0);
    m_iconLabel->setScaledContents(false);
    iconLayout->addWidget(m_iconLabel);
    m_outerLayout->addWidget(m_iconWidget, 0);

    // Without this grab Qt delivers no swipe events to the page.
    grabGesture(Qt::SwipeGesture);
}

void QSlide::setSlideImage(QString imagePath)
{
    m_iconLabel->setPixmap(QPixmap::fromImage(MRenderSvg::render(imagePath, 64, 64)));
}

void QSlide::setLayout(QLayout *layout, int stretch)
{
    m_outerLayout->insertLayout(1, layout, stretch);
}
