/*
 * Collects a path, a size and an open-afterwards choice, then has a registered QCustomPlot render
 * itself to that path. Plots arrive through appendPlot(), which rebuilds the selector from the
 * list; savePlot() goes back from the selector's index to the plot. The choices are read from the
 * configuration at the end of construction and written back on destruction. A save that fails or
 * is refused leaves the page open, and one that succeeds emits sendBackToMain.
 */
#include "msaveplotgui.h"

#include "cconfigfile.h"
#include "pagetext.h"

#include <qcustomplot.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QUrl>
#include <QVBoxLayout>

namespace {
const QString kGroup = QStringLiteral("SavePlot");
const QString kOriginalSize = QStringLiteral("plotOriginalSize");
const QString kHeight = QStringLiteral("plotHeight");
const QString kWidth = QStringLiteral("plotWidth");
const QString kPath = QStringLiteral("plotPath");
const QString kOpen = QStringLiteral("openPlot");
} // namespace

MSavePlotGui::MSavePlotGui(QWidget *parent)
    : QSlide(parent)
{
    // The order matters: the layouts need the widgets, and loadSettings() comes after the
    // connections so that a stored "not original size" fires toggled and reveals the width and
    // height fields.
    createWidgets();
    createLayouts();
    setSlideImage(QStringLiteral(":/Pictures/image"));
    connect(m_pathButton, &QPushButton::clicked, this, &MSavePlotGui::getSavePath);
    connect(m_sizeBox, &QCheckBox::toggled, this, &MSavePlotGui::showDimensionAdjustment);
    connect(m_saveButton, &QPushButton::clicked, this, &MSavePlotGui::savePlot);
    connect(m_cancelButton, &QPushButton::clicked, this, &MSavePlotGui::sendBackToMain);
    updateLanguage();
    loadSettings();
}

// The child widgets are still alive here, because QWidget's destructor deletes them only after
// this body has run. That is why their values can still be read.
MSavePlotGui::~MSavePlotGui()
{
    saveSettings();
}

void MSavePlotGui::createWidgets()
{
    m_pathButton = new QPushButton(QIcon(QStringLiteral(":/Pictures/load")), QString(), this);
    m_pathField = new QLineEdit(this);
    // The user cannot type here; the text comes from the file dialog or from the stored settings.
    m_pathField->setEnabled(false);
    m_typeLabel = new QLabel(this);
    m_typeSelector = new QComboBox(this);
    m_typeSelector->setEditable(false);
    m_typeSelector->setView(new QListView(m_typeSelector));
    // The selector stays hidden, so its index stays where refreshPlotTypes() puts it: on the first
    // plot registered.
    m_typeLabel->hide();
    m_typeSelector->hide();
    m_sizeLabel = new QLabel(this);
    m_sizeBox = new QCheckBox(this);
    m_sizeBox->setChecked(true);
    m_widthLabel = new QLabel(this);
    m_heightLabel = new QLabel(this);
    m_widthField = new QSpinBox(this);
    m_heightField = new QSpinBox(this);
    for (QSpinBox *field : {m_widthField, m_heightField}) {
        // The range also guards loaded values, since setValue() pulls a number outside it to the
        // nearest end.
        field->setRange(100, 5000);
        field->setSingleStep(100);
    }
    // Hidden by hand to agree with the checked m_sizeBox: its toggled signal is not connected yet,
    // so showDimensionAdjustment() does not run for the starting state.
    for (QWidget *w : std::initializer_list<QWidget *>{m_widthLabel, m_widthField, m_heightLabel, m_heightField})
        w->hide();
    m_openLabel = new QLabel(this);
    m_openBox = new QCheckBox(this);
    m_saveButton = new QPushButton(QIcon(QStringLiteral(":/Pictures/store")), QString(), this);
    m_cancelButton = new QPushButton(QIcon(QStringLiteral(":/Pictures/cancel")), QString(), this);
}

void MSavePlotGui::createLayouts()
{
    // The grid and the button row are made without a parent; addLayout() below hands their
    // ownership to m_contentLayout.
    m_optionsGrid = new QGridLayout;
    m_optionsGrid->addWidget(m_sizeLabel, 0, 0);
    m_optionsGrid->addWidget(m_sizeBox, 0, 1);
    m_optionsGrid->addWidget(m_widthLabel, 1, 0);
    m_optionsGrid->addWidget(m_widthField, 1, 1);
    m_optionsGrid->addWidget(m_heightLabel, 2, 0);
    m_optionsGrid->addWidget(m_heightField, 2, 1);
    m_optionsGrid->addWidget(m_openLabel, 3, 0);
    m_optionsGrid->addWidget(m_openBox, 3, 1);

    m_buttonRow = new QHBoxLayout;
    m_buttonRow->addWidget(m_saveButton);
    m_buttonRow->addWidget(m_cancelButton);

    m_contentLayout = new QVBoxLayout;
    m_contentLayout->setContentsMargins(0, 0, 50, 0);
    m_contentLayout->setAlignment(Qt::AlignTop);
    m_contentLayout->addWidget(m_pathButton);
    m_contentLayout->addWidget(m_pathField);
    m_contentLayout->addLayout(m_optionsGrid);
    m_contentLayout->addLayout(m_buttonRow);
    setLayout(m_contentLayout, 1);
}

// Only the pointer is kept and the page does not delete it, so the plot must outlive any save made
// from here. The name is a label, not a key: the same name given twice makes two entries.
void MSavePlotGui::appendPlot(QString plotName, QCustomPlot *plotObject)
{
    plots.append(qMakePair(plotName, plotObject));
    refreshPlotTypes();
}

// Rebuilds the selector in the order of the list, so that row i stands for plots.at(i);
// selectedPlot() depends on this. Each rebuild also puts the selection back on the first entry.
void MSavePlotGui::refreshPlotTypes()
{
    m_typeSelector->clear();
    for (const auto &entry : qAsConst(plots))
        m_typeSelector->addItem(entry.first, entry.first);
    m_typeSelector->setCurrentIndex(0);
}

void MSavePlotGui::backToMain()
{
}

// The state is that of the "original size" box, hence the negation: checked hides the four
// widgets, unchecked shows them.
void MSavePlotGui::showDimensionAdjustment(bool state)
{
    for (QWidget *w : std::initializer_list<QWidget *>{m_widthLabel, m_widthField, m_heightLabel, m_heightField})
        w->setVisible(!state);
}

void MSavePlotGui::getSavePath()
{
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Save path"), m_pathField->text(),
        tr("Images %1").arg(QStringLiteral("(*.png *.bmp *.jpg *.jpeg *.tiff)")));
    // A cancelled dialog returns an empty string, and the earlier path is then kept.
    if (!path.isEmpty())
        m_pathField->setText(path);
}

// An empty selector has index -1, which gives a null pointer here; savePlot() reports that as a
// failed save.
QCustomPlot *MSavePlotGui::selectedPlot() const
{
    const int index = m_typeSelector->currentIndex();
    return index >= 0 && index < plots.size() ? plots.at(index).second : nullptr;
}

void MSavePlotGui::warn(const QString &title, const QString &text)
{
    QMessageBox::warning(this, title, text, QMessageBox::Ok);
}

void MSavePlotGui::savePlot()
{
    // Sent before anything is checked, so directly connected listeners have finished refreshing
    // the plots before one is rendered. It also goes out when the save is then given up for want
    // of a path.
    emit updatePlots();
    const QString path = m_pathField->text();
    if (path.isEmpty()) {
        warn(tr("Couldn't save"), tr("You haven't chosen a file path!"));
        return;
    }
    // The question appears only for an existing file, and any answer but Yes leaves that file as
    // it is.
    if (QFile::exists(path)
        && QMessageBox::warning(this, tr("File exists"),
                                tr("Currently there is still a file with this name!\n\nDo you want to override it?"),
                                QMessageBox::Yes | QMessageBox::No)
            != QMessageBox::Yes)
        return;
    int width = m_widthField->value();
    int height = m_heightField->value();
    QCustomPlot *plot = selectedPlot();
    // The original size is the widget's current size on screen: a plot shown at 640 by 480 is
    // saved at 640 by 480, whatever the two fields hold. The scale of 1.0 passed below keeps the
    // image at exactly these pixels.
    if (plot && m_sizeBox->isChecked()) {
        width = plot->width();
        height = plot->height();
    }
    // The image is PNG whatever the name's extension says.
    if (!plot || !plot->saveRastered(path, width, height, 1.0, "PNG", -1, 96)) {
        // Reached both when no plot is registered and when rendering or writing fails; the null
        // test comes first so that a missing plot is never called.
        warn(tr("Couldn't save"), tr("The plot image couldn't be saved!"));
        return;
    }
    if (m_openBox->isChecked())
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    emit sendBackToMain();
}

// Stores what the widgets show now, whether or not a plot was saved with it. Width and height are
// kept even while the original size is chosen, so they return when the box is unchecked later.
void MSavePlotGui::saveSettings()
{
    CConfigFile config;
    config.setGroupValue(kGroup, kOriginalSize, m_sizeBox->isChecked());
    config.setGroupValue(kGroup, kHeight, m_heightField->value());
    config.setGroupValue(kGroup, kWidth, m_widthField->value());
    config.setGroupValue(kGroup, kPath, m_pathField->text());
    config.setGroupValue(kGroup, kOpen, m_openBox->isChecked());
    config.sync();
}

void MSavePlotGui::loadSettings()
{
    // Without a configuration file the values set in createWidgets() stand.
    if (!CConfigFile::exists())
        return;
    const CConfigFile config;
    m_pathField->setText(config.groupValue(kGroup, kPath, QString()).toString());
    // A missing entry reads as 0, which the field's range turns into 100; the width below behaves
    // the same.
    m_heightField->setValue(config.groupValue(kGroup, kHeight, 0).toInt());
    m_widthField->setValue(config.groupValue(kGroup, kWidth, 0).toInt());
    m_openBox->setChecked(config.groupValue(kGroup, kOpen, false).toBool());
    // Unchecking fires toggled and so shows the size fields. Setting true on the box that is
    // already checked fires nothing, and they stay hidden.
    m_sizeBox->setChecked(config.groupValue(kGroup, kOriginalSize, true).toBool());
}

void MSavePlotGui::setSettingsToGui()
{
}

// Sets texts and tips only, so it can run again on a change of language without touching the path,
// the sizes or the boxes.
void MSavePlotGui::updateLanguage()
{
    setWindowTitle(tr("Save Plot"));
    m_pathButton->setText(tr("Select path.."));
    setHint({m_pathButton}, tr("Open a filedialog to select a path"));
    m_typeLabel->setText(tr("Plot Type") + QLatin1Char(':'));
    setHint({m_typeLabel}, tr("Select a plot type"));
    m_sizeLabel->setText(tr("Original size?"));
    setHint({m_sizeLabel}, tr("Save the plot in the original size"));
    m_widthLabel->setText(tr("Width") + QLatin1Char(':'));
    setHint({m_widthLabel}, tr("Set width of the plot image"));
    m_heightLabel->setText(tr("Height") + QLatin1Char(':'));
    setHint({m_heightLabel}, tr("Set height of the plot image"));
    m_openLabel->setText(tr("Open image?"));
    setHint({m_openLabel}, tr("Open the plot after saving"));
    m_saveButton->setText(tr("Save"));
    setHint({m_saveButton}, tr("Save the plot with the specified settings"));
    m_cancelButton->setText(tr("Cancel"));
    setHint({m_cancelButton}, tr("Close this window"));
}
