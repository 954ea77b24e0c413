/*
 * Shows one ROM record of the data store at a time in two tables and writes edits of its text rows
 * straight back. updateData refills the selector and shows the first record; viewModule fetches a
 * copy, remembers its index in m_currentModule and fills both tables. setCellChanged fetches that
 * record again, replaces one text field and stores the whole record. setData has to come before
 * updateData, since without a store there is nothing to list. The four buttons just emit signals
 * for others to act on.
 */
#include "msensorsgui.h"

#include "cdata.h"
#include "tslaverom.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QListView>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

namespace {
// The values are also positions in the texts of fillModuleTable and the labels of updateLanguage,
// so a row that moves has to move in all three places.
enum ModuleRow {
    BusAddressRow = 0,
    SnrRow = 1,
    AnzSensRow = 2,
    AnzTempRow = 3,
    KaltempRow = 4,
    KalibDatRow = 5,
    KalibPersRow = 6,
    KalibVerfRow = 7,
    PoseRow = 8, // rows 8 to 13: position x, y, z, angles w1, w2, w3
};

QString fixed4(float value)
{
    return QString::number(double(value), 'f', 4);
}

// A ROM text ends at its first byte that is 0 or above 127, or at the end of
// its field.
QString romText(const char *field, int width)
{
    QString text;
    // Plain char may be signed or unsigned; the cast makes bytes above 127 negative on either
    // kind, so one comparison stops at them and at 0. The width is tested first, so a field filled
    // to its last byte is not read beyond its end.
    for (int i = 0; i < width && static_cast<signed char>(field[i]) > 0; ++i)
        text += QLatin1Char(field[i]);
    return text;
}

// The editable text field behind a module-table row, or null.
char *textField(TSlaveRom &rom, int row, int &width)
{
    // The three calibration fields share this width; the serial number replaces it. For other rows
    // the width means nothing, so the caller must test the pointer first.
    width = TSlaveRom::kKalibSize;
    switch (row) {
    case SnrRow:
        width = TSlaveRom::kSnrSize;
        return rom.snr;
    case KalibDatRow:
        return rom.kalibDat;
    case KalibPersRow:
        return rom.kalibPers;
    case KalibVerfRow:
        return rom.kalibVerf;
    default:
        return nullptr;
    }
}
} // namespace

MSensorsGui::MSensorsGui(QWidget *parent)
    : QSlide(parent)
{
    // The layouts start without a parent; addLayout and setLayout hand them to the page, which
    // then deletes them with itself.
    m_column = new QVBoxLayout;
    m_topRow = new QHBoxLayout;
    m_selector = new QComboBox(this);
    m_selector->setView(new QListView(m_selector));
    m_loadButton = new QPushButton(this);
    m_saveButton = new QPushButton(this);
    m_readButton = new QPushButton(this);
    m_writeButton = new QPushButton(this);
    m_bottomRow = new QHBoxLayout;
    m_moduleTable = new QTableWidget(kModuleRows, 1, this);
    m_sensorTable = new QTableWidget(kSensorRows, kAxes, this);
    for (QWidget *w : std::initializer_list<QWidget *>{m_selector, m_loadButton, m_saveButton, m_readButton,
                                                        m_writeButton})
        m_topRow->addWidget(w);
    m_bottomRow->addWidget(m_moduleTable);
    m_bottomRow->addWidget(m_sensorTable);
    m_column->addLayout(m_topRow);
    m_column->addLayout(m_bottomRow);
    setLayout(m_column);
    setSlideImage(QStringLiteral(":/Pictures/sensors"));

    // The signal activated comes from a user's choice and not from setCurrentIndex, which is why
    // updateData calls viewModule itself.
    connect(m_selector, qOverload<int>(&QComboBox::activated), this, &MSensorsGui::viewModule);
    connect(m_moduleTable, &QTableWidget::cellChanged, this, &MSensorsGui::setCellChanged);
    connect(m_loadButton, &QPushButton::clicked, this, &MSensorsGui::sendSensorLoad);
    connect(m_saveButton, &QPushButton::clicked, this, &MSensorsGui::sendSensorSave);
    connect(m_readButton, &QPushButton::clicked, this, &MSensorsGui::sendSensorRead);
    connect(m_writeButton, &QPushButton::clicked, this, &MSensorsGui::sendSensorWrite);
    updateLanguage();
}

void MSensorsGui::setData(CData *pDat)
{
    m_data = pDat;
}

void MSensorsGui::updateData()
{
    m_selector->clear();
    const int count = m_data ? m_data->getModuleCount() : 0;
    // Modules are shown counting from 1 but addressed from 0: the entry "3" has index 2, and that
    // index is what viewModule passes to the store.
    for (int i = 1; i <= count; ++i)
        m_selector->addItem(QString::number(i));
    if (m_selector->count() == 0)
        return;
    m_selector->setCurrentIndex(0);
    viewModule(0);
}

void MSensorsGui::viewModule(int index)
{
    TSlaveRom rom{};
    if (!m_data || !m_data->getModuleRom(index, rom))
        return;
    // The index is taken over after the record was read. If reading fails, m_currentModule still
    // names the record on screen, and an edit goes to that one.
    m_currentModule = index;
    // Showing a record is no edit: nothing is written back while filling.
    const QSignalBlocker blocker(m_moduleTable);
    fillModuleTable(rom);
    fillSensorTable(rom);
}

void MSensorsGui::fillModuleTable(const TSlaveRom &rom)
{
    // The position in this array is the table row: eight single values, then the six pose numbers
    // in rows 8 to 13, 14 in all.
    const QString texts[kModuleRows] = {
        rom.busadresse ? QString(QLatin1Char(rom.busadresse)) : QString(), // a zero byte is no character
        romText(rom.snr, TSlaveRom::kSnrSize),
        QString::number(rom.anzSens),
        QString::number(rom.anzTemp),
        QString::number(rom.kaltemp),
        romText(rom.kalibDat, TSlaveRom::kKalibSize),
        romText(rom.kalibPers, TSlaveRom::kKalibSize),
        romText(rom.kalibVerf, TSlaveRom::kKalibSize),
        fixed4(rom.modulePose[0]), fixed4(rom.modulePose[1]), fixed4(rom.modulePose[2]),
        fixed4(rom.modulePose[3]), fixed4(rom.modulePose[4]), fixed4(rom.modulePose[5]),
    };
    // The table owns its items and deletes the one that setItem replaces, so filling it again
    // leaks nothing.
    for (int row = 0; row < kModuleRows; ++row)
        m_moduleTable->setItem(row, 0, new QTableWidgetItem(texts[row]));
}

void MSensorsGui::fillSensorTable(const TSlaveRom &rom)
{
    // One column per axis; the rows are three positions, three directions, then empf, tempempf and
    // nullp, nine in all.
    for (int c = 0; c < kAxes; ++c) {
        const TSlaveRom::Axis &a = rom.axis[c];
        const QString texts[kSensorRows] = {
            fixed4(a.pos[0]), fixed4(a.pos[1]), fixed4(a.pos[2]),
            fixed4(a.dir[0]), fixed4(a.dir[1]), fixed4(a.dir[2]),
            fixed4(a.empf), QString::number(a.tempempf), QString::number(a.nullp),
        };
        for (int row = 0; row < kSensorRows; ++row)
            m_sensorTable->setItem(row, c, new QTableWidgetItem(texts[row]));
    }
}

// A text row's edit goes into the shown record: its Latin-1 bytes (others as
// "?"), cut to the field, the rest of the field zero so that no old byte
// outlives a shorter text.
void MSensorsGui::setCellChanged(int row, int /*column*/)
{
    const QTableWidgetItem *item = m_moduleTable->item(row, 0);
    // The record is read anew, so the other fields go back as the store holds them now and not as
    // they were when the table was filled.
    TSlaveRom rom{};
    if (!item || !m_data || !m_data->getModuleRom(m_currentModule, rom))
        return;
    int width = 0;
    // Rows without a text field, such as the counts and the pose, end here and leave the store
    // unchanged.
    char *field = textField(rom, row, width);
    if (!field)
        return;
    const QByteArray bytes = item->text().toLatin1();
    std::memset(field, 0, size_t(width));
    // With a width of 8, "AB12" gives four letters and four zeros, while a text of ten letters
    // loses its last two. A text that fills the field has no closing zero, which romText allows
    // for by its width.
    std::memcpy(field, bytes.constData(), size_t(std::min(bytes.size(), width)));
    m_data->setModuleRom(m_currentModule, rom);
}

// Text edits were stored by setCellChanged as they were made, so none is pending when the page is
// left.
void MSensorsGui::backToMain()
{
}

void MSensorsGui::updateLanguage()
{
    setWindowTitle(tr("Sensors"));
    // Both tables use these six labels: after eight others in the module table, making 14 rows,
    // and before three others in the sensor table, making 9.
    const QString pose[] = {tr("pos x [m]"), tr("pos y [m]"), tr("pos z [m]"),
                            tr("dir x"), tr("dir y"), tr("dir z")};
    QStringList moduleRows{tr("busadresse"), tr("snr"), tr("anz sens"), tr("anz temp"), tr("kaltemp"),
                           tr("kalib dat"), tr("kalib pers"), tr("kalib verf")};
    QStringList sensorRows;
    for (const QString &p : pose) {
        moduleRows << p;
        sensorRows << p;
    }
    sensorRows << tr("empf") << tr("tempempf") << tr("Nullp");
    m_moduleTable->setVerticalHeaderLabels(moduleRows);
    m_sensorTable->setVerticalHeaderLabels(sensorRows);
    m_loadButton->setText(tr("Load"));
    m_saveButton->setText(tr("Save"));
    m_readButton->setText(tr("Read"));
    m_writeButton->setText(tr("Write"));
}
