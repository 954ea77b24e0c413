#pragma once

#include "qslide.h"

class CData;
class QComboBox;
class QHBoxLayout;
class QPushButton;
class QTableWidget;
class QVBoxLayout;
struct TSlaveRom;

// The "sensors" page: the module ROM records of the data store, module by
// module; the serial number and the three calibration texts can be edited
// in place. Load, Save, Read and Write are carried out by the main window
// (files) and the worker (module ROMs).
class MSensorsGui : public QSlide
{
    Q_OBJECT
public:
    explicit MSensorsGui(QWidget *parent);

    static constexpr int kModuleRows = 14;
    static constexpr int kSensorRows = 9;
    static constexpr int kAxes = 3;

signals:
    void sendSensorLoad();
    void sendSensorSave();
    void sendSensorRead();
    void sendSensorWrite();

public slots:
    void setData(CData *pDat);
    void updateData();
    void updateLanguage() override;
    void backToMain() override;
    void setCellChanged(int row, int column);
    void viewModule(int index);

private:
    void fillModuleTable(const TSlaveRom &rom);
    void fillSensorTable(const TSlaveRom &rom);

    QVBoxLayout *m_column = nullptr;
    QHBoxLayout *m_topRow = nullptr;
    QComboBox *m_selector = nullptr;
    QPushButton *m_loadButton = nullptr;
    QPushButton *m_saveButton = nullptr;
    QPushButton *m_readButton = nullptr;
    QPushButton *m_writeButton = nullptr;
    QHBoxLayout *m_bottomRow = nullptr;
    QTableWidget *m_moduleTable = nullptr;
    QTableWidget *m_sensorTable = nullptr;
    int m_currentModule = 0;
    CData *m_data = nullptr;
};
