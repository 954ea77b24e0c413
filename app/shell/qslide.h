#pragma once

#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QLayout;

// Base of every full-window page: an icon column at the left and the page
// content right of it. The main window drives a page through the virtual
// slots; a page asks to go back with sendBackToMain().
class QSlide : public QWidget
{
    Q_OBJECT
public:
    explicit QSlide(QWidget *parent);

signals:
    void sendBackToMain();

public slots:
    // The main window leaves the page by its back action (not after the page's
    // own sendBackToMain()).
    virtual void backToMain() = 0;
    // Sets every translatable text, the window title (the page heading) included.
    virtual void updateLanguage() = 0;
    void setSlideImage(QString imagePath);
    // Puts the page content right of the icon column; hides QWidget::setLayout.
    void setLayout(QLayout *layout, int stretch = 1);

protected:
    QHBoxLayout *outerLayout() const { return m_outerLayout; }

private:
    QHBoxLayout *m_outerLayout;
    QWidget *m_iconWidget;
    QLabel *m_iconLabel;
};
