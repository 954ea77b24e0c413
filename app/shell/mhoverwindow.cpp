/*
 * Hosts another widget beside a back button, and leads the button and the system's close request
 * through closeEvent(), so that both end like the three keys handled in keyPressEvent().
 */
#include "mhoverwindow.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QPushButton>

MHoverWindow::MHoverWindow(QWidget *parent)
    : QWidget(parent)
    , m_widget(new QWidget(this))
    , m_layout(new QHBoxLayout(this))
    , m_backButton(new QPushButton(QIcon(QStringLiteral(":/Pictures/back")), QString(), this))
{
    m_layout->addWidget(m_backButton, 0);
    connect(m_backButton, &QPushButton::clicked, this, &QWidget::close);

    QPalette white = palette();
    white.setBrush(QPalette::Window, QBrush(Qt::white, Qt::SolidPattern));
    setPalette(white);
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint);
}

void MHoverWindow::setWidget(QWidget *widget)
{
    m_widget = widget;
    m_layout->addWidget(widget);
    setFocus(Qt::OtherFocusReason);
    resize(widget->size());
}

QWidget *MHoverWindow::takeWidget()
{
    // removeWidget() takes the widget out of the layout but leaves it a child of this window, so
    // it needs a new parent to outlive the window.
    m_layout->removeWidget(m_widget);
    hide();
    return m_widget;
}

void MHoverWindow::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        emit sendExit();
        hide();
        event->accept();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void MHoverWindow::closeEvent(QCloseEvent *event)
{
    emit sendExit();
    hide();
    // Ignoring the event refuses the close, so hide() above is what takes the window off the
    // screen.
    event->ignore();
}
