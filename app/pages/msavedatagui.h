/*
 * Declares a settings page that works between its own widgets and a CData object given to the
 * constructor, which it keeps as a plain pointer in m_data. takeSettings carries the widget values
 * into that object, while the averaging method travels apart from them, in m_averageMethod and
 * m_averageMethodName. The signal startSave tells the outside that a recording should begin.
 */
#pragma once

#include "qslide.h"

class CData;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

// The "saveMeasurement" page: how the next recording is named, typed,
// placed and averaged; starts it. Owns the recording keys of
// "ConfigFile.ini" [General].
class MSaveDataGui : public QSlide
{
    Q_OBJECT
public:
    MSaveDataGui(QWidget *parent, CData *data);

signals:
    void startSave();

public slots:
    void updateLanguage() override;
    void backToMain() override;
    void cancelSettings();
    void setAverageValue(int val);
    // Number and name come as one pair: m_averageMethod and m_averageMethodName have to describe
    // the same choice, and takeSettings does not carry it.
    void setAverageMethod(short aver, QString val);
    void saveSettings();
    void loadSettings();
    void changeDirectory();
    void updateCompletePath();
    void useConfig();
    void defaultConfig();
    void filePrefixChanged(int i);
    void setSettingsToGui();
    void radioChanged();

private:
    void createWidgets();
    QGroupBox *createFileGroup();
    QGroupBox *createAverageGroup();
    void makeConnections();
    // The widgets into the data store's recording settings (not the method).
    void takeSettings();
    // One quint32 of milliseconds stands against the four boxes m_hours to m_millis; it holds at
    // most 4,294,967,295 ms, a little over 1193 hours.
    quint32 averageTimeMs() const;
    void setTimeBoxes(quint32 ms);
    qint16 averageMode() const;
    void setAverageMode(int mode);
    QString cleanFileName();

    CData *m_data;
    qint16 m_averageMethod = 0;
    QString m_averageMethodName;

    // The widget pointers start null, so code that touches a widget has to run after the widgets
    // have been created.
    QGroupBox *m_fileGroup = nullptr;
    QLabel *m_prefixLabel = nullptr;
    QComboBox *m_prefixCombo = nullptr;
    QLineEdit *m_nameEdit = nullptr;
    QComboBox *m_typeCombo = nullptr;
    QLabel *m_counterLabel = nullptr;
    QSpinBox *m_counterSpin = nullptr;
    QLabel *m_directoryLabel = nullptr;
    QLabel *m_directoryValue = nullptr;
    QPushButton *m_changeDirButton = nullptr;
    QLabel *m_completePathLabel = nullptr;
    QLabel *m_completePathValue = nullptr;

    QGroupBox *m_averageGroup = nullptr;
    QRadioButton *m_noAverage = nullptr;
    QLabel *m_methodLabel = nullptr;
    QRadioButton *m_byValue = nullptr;
    QLabel *m_amountLabel = nullptr;
    QRadioButton *m_byTime = nullptr;
    QSpinBox *m_hours = nullptr;
    QSpinBox *m_minutes = nullptr;
    QSpinBox *m_seconds = nullptr;
    QSpinBox *m_millis = nullptr;

    QPushButton *m_useButton = nullptr;
    QPushButton *m_saveButton = nullptr;
    QPushButton *m_defaultButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};
