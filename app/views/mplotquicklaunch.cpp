/*
 * Turns clicks and edits in a small column of controls into signals, and stores the averaging
 * amount. The widgets' signals are connected straight to this class's own signals, so no slot
 * stands between a control and its listeners. loadConfig() sets the box and so takes the same
 * route as a user's edit, while saveConfig() reads the box back.
 */
#include "mplotquicklaunch.h"

#include "pagetext.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
const QString kConfFile = QStringLiteral("conf.ini");
} // namespace

MPlotQuickLaunch::MPlotQuickLaunch(QWidget *parent)
    : QWidget(parent)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setAlignment(Qt::AlignTop);
    m_xToggle = new QPushButton(QIcon(QStringLiteral(":/Pictures/magnet")), QString(), this);
    m_yToggle = new QPushButton(QIcon(QStringLiteral(":/Pictures/magnet")), QString(), this);
    for (QPushButton *toggle : {m_xToggle, m_yToggle}) {
        toggle->setCheckable(true);
        // Both axes start as automatic. This runs before the connections below, so no
        // sendAutoScale signal announces the starting state.
        toggle->setChecked(true);
    }
    m_fitButton = new QPushButton(QIcon(QStringLiteral(":/Pictures/fit")), QString(), this);
    m_averageLabel = new QLabel(this);
    m_averageBox = new QSpinBox(this);
    m_averageBox->setRange(1, 1000);
    m_averageBox->setValue(1);
    for (QWidget *w : std::initializer_list<QWidget *>{m_xToggle, m_yToggle, m_fitButton, m_averageLabel,
                                                        m_averageBox})
        m_layout->addWidget(w, 0);

    connect(m_xToggle, &QPushButton::toggled, this, &MPlotQuickLaunch::sendAutoScaleX);
    connect(m_yToggle, &QPushButton::toggled, this, &MPlotQuickLaunch::sendAutoScaleY);
    connect(m_fitButton, &QPushButton::clicked, this, &MPlotQuickLaunch::sendFitToData);
    connect(m_averageBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &MPlotQuickLaunch::sendAverageChanged);
    updateLanguage();
}

void MPlotQuickLaunch::updateLanguage()
{
    setWindowTitle(tr("Quick"));
    m_xToggle->setText(tr("X"));
    setHint({m_xToggle}, tr("Switch between fixed x axis and autorange as specified in the settings"));
    m_yToggle->setText(tr("Y"));
    setHint({m_yToggle}, tr("Switch between fixed y axis and autorange"));
    setHint({m_fitButton}, tr("Reset the view to fit all data"));
    m_averageLabel->setText(tr("Averaging") + QLatin1Char(':'));
    const QString averageTip = tr("Set the amount of values that get averaged on the plot");
    m_averageBox->setSuffix(QLatin1Char(' ') + tr("value(s)"));
    setHint({m_averageLabel, m_averageBox}, averageTip);
}

// The caller's record is filled and saved, not the member config, so its other fields go into the
// save as the caller left them.
void MPlotQuickLaunch::saveConfig(MSaveConfigStruct *con)
{
    con->plot = m_averageBox->value();
    con->saveToFile(kConfFile, QSettings::IniFormat);
}

void MPlotQuickLaunch::loadConfig()
{
    config.loadFromFile(kConfFile, QSettings::IniFormat);
    // The box limits the loaded number to 1 to 1000, so a stored 0 becomes 1. sendAverageChanged
    // goes out only when the box's value really changes: loading 1 into a new box sends nothing.
    m_averageBox->setValue(config.plot);
}
