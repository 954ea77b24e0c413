#pragma once

#include <QWidget>

class QHBoxLayout;
class QPushButton;

// A separate small window with a back button that hosts one content widget.
// Every way of leaving it (back button, close button, Return, Enter,
// Escape) reports sendExit() once and only hides the window.
class MHoverWindow : public QWidget
{
    Q_OBJECT
public:
    explicit MHoverWindow(QWidget *parent = nullptr);

    void setWidget(QWidget *widget);
    QWidget *takeWidget();

signals:
    void sendExit();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *m_widget;
    QHBoxLayout *m_layout;
    QPushButton *m_backButton;
};
