#pragma once

#include "msaveconfigstruct.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QSpinBox;
class QVBoxLayout;

// The column beside the live plot: automatic scaling of either axis, fit
// to the data, and the plot's averaging amount, kept in "conf.ini".
class MPlotQuickLaunch : public QWidget
{
    Q_OBJECT
public:
    explicit MPlotQuickLaunch(QWidget *parent);

    QPushButton *xToggle() const { return m_xToggle; }
    QPushButton *yToggle() const { return m_yToggle; }
    QPushButton *fitButton() const { return m_fitButton; }
    QSpinBox *averageBox() const { return m_averageBox; }

signals:
    void sendAutoScaleX(bool state);
    void sendAutoScaleY(bool state);
    void sendFitToData();
    void sendAverageChanged(int amount);

public slots:
    void updateLanguage();
    void saveConfig(MSaveConfigStruct *con);
    void loadConfig();

private:
    QVBoxLayout *m_layout;
    QPushButton *m_xToggle;
    QPushButton *m_yToggle;
    QPushButton *m_fitButton;
    QLabel *m_averageLabel;
    QSpinBox *m_averageBox;
    MSaveConfigStruct config;
};
