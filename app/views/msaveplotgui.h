/*
 * Gives the rest of the program a page that is fed through appendPlot() and otherwise driven by
 * its own buttons. The private slots answer those widgets, and selectedPlot() links the selector
 * to the list of plots. The signal that leaves the page, sendBackToMain, is inherited from QSlide,
 * while updatePlots asks listeners for fresh plots before an image is made.
 */
#pragma once

#include "qslide.h"

#include <QList>
#include <QPair>

class QCheckBox;
class QComboBox;
class QCustomPlot;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QVBoxLayout;

// The "Save Plot" page: writes a registered plot as an image file, at the
// plot's own size or at a chosen one, and opens it when asked. Its entries
// live in [SavePlot] of "ConfigFile.ini".
class MSavePlotGui : public QSlide
{
    Q_OBJECT
public:
    explicit MSavePlotGui(QWidget *parent);
    ~MSavePlotGui() override;

    QPushButton *pathButton() const { return m_pathButton; }
    QLineEdit *pathField() const { return m_pathField; }
    QCheckBox *sizeBox() const { return m_sizeBox; }
    QSpinBox *widthField() const { return m_widthField; }
    QSpinBox *heightField() const { return m_heightField; }
    QCheckBox *openBox() const { return m_openBox; }
    QPushButton *saveButton() const { return m_saveButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }

signals:
    // Emitted at the start of each save attempt, even one that then stops for lack of a path.
    void updatePlots();

public slots:
    // The plot stays the caller's property and must remain alive while it can be saved.
    void appendPlot(QString plotName, QCustomPlot *plotObject);
    void updateLanguage() override;
    void backToMain() override;

private slots:
    void showDimensionAdjustment(bool state);
    void getSavePath();
    void savePlot();
    void refreshPlotTypes();
    void saveSettings();
    void loadSettings();
    void setSettingsToGui();

private:
    void createWidgets();
    void createLayouts();
    // Null when no plot has been registered.
    QCustomPlot *selectedPlot() const;
    void warn(const QString &title, const QString &text);

    QVBoxLayout *m_contentLayout;
    QPushButton *m_pathButton;
    QLineEdit *m_pathField;
    QGridLayout *m_optionsGrid;
    QLabel *m_typeLabel;
    // Its rows match the entries of plots one to one; it is never shown.
    QComboBox *m_typeSelector;
    QLabel *m_sizeLabel;
    // While checked, the plot's own size is used and the width and height fields are ignored.
    QCheckBox *m_sizeBox;
    QLabel *m_widthLabel;
    QSpinBox *m_widthField;
    QLabel *m_heightLabel;
    QSpinBox *m_heightField;
    QLabel *m_openLabel;
    QCheckBox *m_openBox;
    QHBoxLayout *m_buttonRow;
    QPushButton *m_saveButton;
    QPushButton *m_cancelButton;
    // Name and plot in order of registration; the pointers are not owned.
    QList<QPair<QString, QCustomPlot *>> plots;
};
