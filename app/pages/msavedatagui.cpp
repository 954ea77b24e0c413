/*
 * Lets the operator choose name, folder and averaging of a recording and start it. The widgets
 * hold the edits, while m_data->saveSettings is the record shared with the recorder: takeSettings
 * copies the widgets into it and setSettingsToGui copies it back, which is how Cancel undoes
 * edits. Starting a recording and storing the settings for the next start are separate actions,
 * both beginning with takeSettings. Changes to the parts of the file name end in
 * updateCompletePath, which cleans the name and rebuilds the preview.
 */
#include "msavedatagui.h"

#include "cconfigfile.h"
#include "cdata.h"
#include "inifilestatus.h"
#include "crecorder.h"
#include "pagemessage.h"
#include "pageslog.h"
#include "pagetext.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolTip>

namespace {
constexpr int kMaxNameLength = 230;
constexpr int kTipMs = 3000;
// Characters no file name may hold, in the order they are looked for.
const QString kForbidden = QStringLiteral("\\/:*?\"<>|");

// These are unsigned so that the sums in averageTimeMs stay in quint32 throughout.
constexpr quint32 kHourMs = 3600000;
constexpr quint32 kMinuteMs = 60000;
constexpr quint32 kSecondMs = 1000;

using Keys = MSaveDataStruct::Keys;

QString key(const char *name)
{
    return QString::fromLatin1(name);
}

// An index stored in the file that no item has reads as the first item.
qint32 itemIndex(qint32 stored, int items)
{
    // With two items, 1 stays 1, while 2 and -1 become 0.
    return stored >= 0 && stored < items ? stored : 0;
}

// For text that comes from outside, such as a folder or a method name: QLabel would otherwise
// guess the format and could read it as markup.
QLabel *plainLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}
} // namespace

// The data object has to exist already, because loading the settings writes to it without a null
// test. It is not owned by the page.
MSaveDataGui::MSaveDataGui(QWidget *parent, CData *data)
    : QSlide(parent), m_data(data)
{
    createWidgets();
    setSlideImage(QStringLiteral(":/Pictures/save"));
    makeConnections();
    // Has to run before loadSettings: it adds the items of the prefix box, and selecting a stored
    // prefix in an empty box would have no effect. It also has to follow createWidgets, since
    // adding those items triggers the preview, which reads the other widgets.
    updateLanguage();
    loadSettings();
}

void MSaveDataGui::createWidgets()
{
    m_useButton = new QPushButton(this);
    m_useButton->setObjectName(QStringLiteral("useButton"));
    m_saveButton = new QPushButton(QIcon(QStringLiteral(":/Pictures/store")), QString(), this);
    m_saveButton->setObjectName(QStringLiteral("saveButton"));
    m_defaultButton = new QPushButton(QIcon(QStringLiteral(":/Pictures/default")), QString(), this);
    m_defaultButton->setObjectName(QStringLiteral("defaultButton"));
    m_cancelButton = new QPushButton(QIcon(QStringLiteral(":/Pictures/cancel")), QString(), this);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));

    auto *grid = new QGridLayout;
    grid->setAlignment(Qt::AlignTop);
    grid->addWidget(createFileGroup(), 0, 0, 1, 4);
    grid->addWidget(createAverageGroup(), 1, 0, 1, 4);
    grid->addWidget(m_useButton, 2, 0);
    grid->addWidget(m_saveButton, 2, 1);
    grid->addWidget(m_defaultButton, 2, 2);
    grid->addWidget(m_cancelButton, 2, 3);
    setLayout(grid);
}

QGroupBox *MSaveDataGui::createFileGroup()
{
    m_fileGroup = new QGroupBox(this);
    m_fileGroup->setObjectName(QStringLiteral("groupBox"));
    auto *grid = new QGridLayout(m_fileGroup);
    m_prefixLabel = new QLabel(m_fileGroup);
    m_prefixLabel->setObjectName(QStringLiteral("filePrefixLabel"));
    m_prefixCombo = new QComboBox(m_fileGroup);
    m_prefixCombo->setObjectName(QStringLiteral("filePrefixCombo"));
    m_prefixCombo->setView(new QListView(m_prefixCombo));
    m_nameEdit = new QLineEdit(m_fileGroup);
    m_nameEdit->setObjectName(QStringLiteral("fileNameEdit"));
    // Limits the typed part alone; the prefix and the extension are added to it later.
    m_nameEdit->setMaxLength(kMaxNameLength);
    m_typeCombo = new QComboBox(m_fileGroup);
    m_typeCombo->setObjectName(QStringLiteral("fileTypeCombo"));
    m_typeCombo->setView(new QListView(m_typeCombo));
    // The position is what gets stored as the file type, and the preview takes 0 as CSV, so the
    // order must not change.
    m_typeCombo->addItems({QStringLiteral("*.csv"), QStringLiteral("*.xls")});
    m_counterLabel = new QLabel(m_fileGroup);
    m_counterLabel->setObjectName(QStringLiteral("fileCounterLabel"));
    m_counterSpin = new QSpinBox(m_fileGroup);
    m_counterSpin->setObjectName(QStringLiteral("fileCounterSpin"));
    m_counterSpin->setRange(0, 9999);
    // The counter row belongs to the second prefix; filePrefixChanged shows it when that one is
    // selected.
    m_counterLabel->hide();
    m_counterSpin->hide();
    m_directoryLabel = new QLabel(m_fileGroup);
    m_directoryLabel->setObjectName(QStringLiteral("directoryLabel"));
    m_directoryValue = plainLabel(m_fileGroup);
    m_directoryValue->setObjectName(QStringLiteral("directoryValueLabel"));
    m_changeDirButton = new QPushButton(QIcon(QStringLiteral(":/Pictures/load")), QString(), m_fileGroup);
    m_changeDirButton->setObjectName(QStringLiteral("changeDirButton"));
    m_completePathLabel = new QLabel(m_fileGroup);
    m_completePathLabel->setObjectName(QStringLiteral("completePathLabel"));
    m_completePathValue = plainLabel(m_fileGroup);
    m_completePathValue->setObjectName(QStringLiteral("completePathValueLabel"));

    grid->addWidget(m_prefixLabel, 0, 0);
    grid->addWidget(m_prefixCombo, 0, 1);
    grid->addWidget(m_nameEdit, 0, 2);
    grid->addWidget(m_typeCombo, 0, 3);
    grid->addWidget(m_counterLabel, 1, 0);
    grid->addWidget(m_counterSpin, 1, 1);
    grid->addWidget(m_directoryLabel, 2, 0);
    grid->addWidget(m_directoryValue, 2, 1, 1, 2);
    grid->addWidget(m_changeDirButton, 2, 3);
    grid->addWidget(m_completePathLabel, 3, 0);
    grid->addWidget(m_completePathValue, 3, 1, 1, 3);
    return m_fileGroup;
}

QGroupBox *MSaveDataGui::createAverageGroup()
{
    m_averageGroup = new QGroupBox(this);
    m_averageGroup->setObjectName(QStringLiteral("averageBox"));
    auto *grid = new QGridLayout(m_averageGroup);
    // The three radio buttons share one parent, which makes them exclusive without a button group.
    m_noAverage = new QRadioButton(m_averageGroup);
    m_methodLabel = plainLabel(m_averageGroup);
    m_methodLabel->setEnabled(false);
    m_byValue = new QRadioButton(m_averageGroup);
    m_amountLabel = new QLabel(m_averageGroup);
    m_byTime = new QRadioButton(m_averageGroup);
    auto timeBox = [this](int max) {
        auto *box = new QSpinBox(m_averageGroup);
        box->setRange(0, max);
        return box;
    };
    // Minutes, seconds and milliseconds stop just below the next larger unit, so a duration up to
    // the limit of the hours box has a single way to be entered.
    m_hours = timeBox(100);
    m_minutes = timeBox(59);
    m_seconds = timeBox(59);
    m_millis = timeBox(999);
    grid->addWidget(m_noAverage, 0, 0);
    grid->addWidget(m_methodLabel, 2, 1);
    grid->addWidget(m_byValue, 3, 0);
    grid->addWidget(m_amountLabel, 3, 1);
    grid->addWidget(m_byTime, 4, 0);
    grid->addWidget(m_hours, 4, 1);
    grid->addWidget(m_minutes, 4, 2);
    grid->addWidget(m_seconds, 4, 3);
    grid->addWidget(m_millis, 4, 4);
    return m_averageGroup;
}

void MSaveDataGui::makeConnections()
{
    connect(m_cancelButton, &QPushButton::clicked, this, &MSaveDataGui::cancelSettings);
    // The signal exists with more than one argument type in Qt 5, so qOverload picks the one
    // carrying the index.
    connect(m_prefixCombo, qOverload<int>(&QComboBox::currentIndexChanged), this, &MSaveDataGui::filePrefixChanged);
    connect(m_changeDirButton, &QPushButton::clicked, this, &MSaveDataGui::changeDirectory);
    connect(m_typeCombo, qOverload<int>(&QComboBox::currentIndexChanged), this, &MSaveDataGui::updateCompletePath);
    connect(m_nameEdit, &QLineEdit::textChanged, this, &MSaveDataGui::updateCompletePath);
    // The preview names the file the counter gives.
    connect(m_counterSpin, qOverload<int>(&QSpinBox::valueChanged), this, &MSaveDataGui::updateCompletePath);
    connect(m_saveButton, &QPushButton::clicked, this, &MSaveDataGui::saveSettings);
    connect(m_useButton, &QPushButton::clicked, this, &MSaveDataGui::useConfig);
    connect(m_defaultButton, &QPushButton::clicked, this, &MSaveDataGui::defaultConfig);
    // A switch emits toggled twice, for the button going off and the one going on. radioChanged
    // works from the current state, so the second run settles the result.
    for (QRadioButton *radio : {m_noAverage, m_byValue, m_byTime})
        connect(radio, &QRadioButton::toggled, this, &MSaveDataGui::radioChanged);
}

// Removes forbidden characters from the name, telling the operator which.
QString MSaveDataGui::cleanFileName()
{
    const QString name = m_nameEdit->text();
    const bool forbidden = std::any_of(kForbidden.begin(), kForbidden.end(),
                                       [&name](QChar c) { return name.contains(c); });
    if (!forbidden)
        return name;
    // The img tag makes the tip rich text, so the list of characters is escaped; otherwise its "<"
    // and ">" would be read as markup.
    const QString tip = QStringLiteral("<img src=':/Pictures/cancel' width=10 height=10> ") + tr("Not allowed")
        + QStringLiteral(": ") + kForbidden.toHtmlEscaped();
    QToolTip::showText(m_nameEdit->mapToGlobal(QPoint(0, 0)), tip, m_nameEdit, QRect(), kTipMs);
    QString clean = name;
    for (QChar c : kForbidden)
        clean.remove(c);
    // This emits textChanged and so enters updateCompletePath again from within. The nested call
    // finds a clean name and returns, which ends the recursion: "a:b" becomes "ab" and the second
    // pass changes nothing.
    m_nameEdit->setText(clean);
    return clean;
}

void MSaveDataGui::updateCompletePath()
{
    QString path = m_directoryValue->text();
    // Adds the separator only where it is missing: "C:/data" becomes "C:/data/", "C:/" stays, and
    // an empty folder does not turn into the root.
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    // The name the recorder will give the file, with the date and time as a pattern.
    MSaveDataStruct shown;
    // Any index but 0 counts as the counter prefix, including the -1 that the box reports for a
    // moment while updateLanguage refills it.
    shown.prefixType = m_prefixCombo->currentIndex() == 0 ? MSaveDataStruct::DateTimePrefix
                                                          : MSaveDataStruct::CounterPrefix;
    shown.fileCounter = m_counterSpin->value();
    shown.fileNamePart = cleanFileName();
    shown.fileType = m_typeCombo->currentIndex() != 0 ? MSaveDataStruct::XlsFile : MSaveDataStruct::CsvFile;
    // The name comes from the recorder's own functions, so the preview follows the same rules as
    // the file. Only a local record is filled; the shared one stays untouched while the operator
    // types.
    path += CRecorder::fileName(shown, CRecorder::stemPreview(shown));
    m_completePathValue->setText(path);
}

void MSaveDataGui::filePrefixChanged(int i)
{
    // Index 1 is the "Counter" item added in updateLanguage.
    m_counterLabel->setVisible(i == 1);
    m_counterSpin->setVisible(i == 1);
    updateCompletePath();
}

void MSaveDataGui::changeDirectory()
{
    const QString dir = QFileDialog::getExistingDirectory(this, tr("Change Directory"), m_directoryValue->text(),
                                                          QFileDialog::ShowDirsOnly);
    // A cancelled dialog returns an empty string, and the folder then stays as it was.
    if (dir.isEmpty() || !QFileInfo(dir).isDir())
        return;
    // A label has no signal for changed text, so the preview has to be refreshed by hand.
    m_directoryValue->setText(dir);
    updateCompletePath();
}

quint32 MSaveDataGui::averageTimeMs() const
{
    // 1 h, 2 min, 3 s and 4 ms give 3600000 + 120000 + 3000 + 4 = 3723004. The largest entry, 100
    // h 59 min 59 s 999 ms, gives 363599999 and fits quint32.
    return quint32(m_hours->value()) * kHourMs + quint32(m_minutes->value()) * kMinuteMs
        + quint32(m_seconds->value()) * kSecondMs + quint32(m_millis->value());
}

void MSaveDataGui::setTimeBoxes(quint32 ms)
{
    if (ms == 0)
        return;
    // The reverse of averageTimeMs: 3723004 splits into 1 h, 2 min, 3 s and 4 ms. The hours are
    // capped and the smaller parts are not, so 400000000, which is 111 h 6 min 40 s, shows as 100
    // h 6 min 40 s.
    m_hours->setValue(int(std::min<quint32>(ms / kHourMs, quint32(m_hours->maximum()))));
    m_minutes->setValue(int((ms % kHourMs) / kMinuteMs));
    m_seconds->setValue(int((ms % kMinuteMs) / kSecondMs));
    m_millis->setValue(int(ms % kSecondMs));
}

qint16 MSaveDataGui::averageMode() const
{
    if (m_byTime->isChecked())
        return MSaveDataStruct::AverageByTime;
    if (m_byValue->isChecked())
        return MSaveDataStruct::AverageByCount;
    // Also the answer when no button is checked, the state setAverageMode leaves after an unknown
    // mode.
    return MSaveDataStruct::NoAverage;
}

void MSaveDataGui::setAverageMode(int mode)
{
    // The position is the stored mode number: 0 for none, 1 by value, 2 by time.
    QRadioButton *const radios[] = {m_noAverage, m_byValue, m_byTime};
    if (mode >= 0 && mode < 3) {
        radios[mode]->setChecked(true);
        return;
    }
    // An unknown mode checks none, which an exclusive group does not allow.
    for (QRadioButton *radio : radios) {
        radio->setAutoExclusive(false);
        radio->setChecked(false);
        // Switched on again so that the next click once more leaves a single button checked.
        radio->setAutoExclusive(true);
    }
}

void MSaveDataGui::radioChanged()
{
    // Everything is disabled first and the checked mode then enables its own fields, so no earlier
    // state has to be remembered. With no averaging, all of them stay disabled.
    for (QWidget *w : std::initializer_list<QWidget *>{m_hours, m_minutes, m_seconds, m_millis, m_methodLabel,
                                                        m_amountLabel})
        w->setEnabled(false);
    if (m_byTime->isChecked()) {
        m_methodLabel->setEnabled(true);
        for (QSpinBox *box : {m_hours, m_minutes, m_seconds, m_millis})
            box->setEnabled(true);
    }
    if (m_byValue->isChecked()) {
        m_methodLabel->setEnabled(true);
        m_amountLabel->setEnabled(true);
    }
}

void MSaveDataGui::setAverageValue(int val)
{
    // The label is also where the amount is kept: takeSettings reads it back with toInt. Its text
    // therefore has to stay a bare number without a unit; an empty label reads as 0.
    m_amountLabel->setText(QString::number(val));
}

void MSaveDataGui::setAverageMethod(short aver, QString val)
{
    m_methodLabel->setText(tr("Method") + QStringLiteral(": ") + val);
    // The page keeps its own copy besides the shared record, and useConfig writes that copy into
    // the record again before a recording starts.
    m_averageMethod = aver;
    m_averageMethodName = val;
    m_data->saveSettings.averageMethod = aver;
    m_data->saveSettings.averageName = val;
}

void MSaveDataGui::takeSettings()
{
    MSaveDataStruct &s = m_data->saveSettings;
    s.prefixType = m_prefixCombo->currentIndex();
    // Already free of forbidden characters, because each change of the text runs through
    // cleanFileName.
    s.fileNamePart = m_nameEdit->text();
    s.fileType = m_typeCombo->currentIndex();
    s.fileCounter = m_counterSpin->value();
    // The preview text, in which the date and time appear as a pattern and not as real values.
    s.completePathText = m_completePathValue->text();
    s.folder = m_directoryValue->text();
    s.averageTime = averageTimeMs();
    s.averageSelected = averageMode();
    s.averageAmount = m_amountLabel->text().toInt();
}

void MSaveDataGui::useConfig()
{
    // Comes before the folder is asked for, so that a folder just chosen on the page is the one in
    // the record.
    takeSettings();
    m_data->saveSettings.averageMethod = m_averageMethod;
    m_data->saveSettings.averageName = m_averageMethodName;
    const QString folderPath = m_data->recordFolder();
    // The default folder (the desktop) need not exist for a new user; a
    // folder the operator chose is never made.
    if (QDir::cleanPath(folderPath) == QDir::cleanPath(m_data->defaultFolder) && !QFileInfo::exists(folderPath)
        && !QDir().mkpath(folderPath))
        qCWarning(lcPages).noquote() << "The default folder" << folderPath << "cannot be made";
    const QFileInfo folder(folderPath);
    // Tested before the start, so a missing or read-only folder leads to a message and the page
    // stays open. A default folder that could not be made ends here too. The shared record has
    // taken the new settings by then.
    if (!folder.isDir() || !folder.isWritable()) {
        showPageMessage(this, QMessageBox::Warning, tr("Warning"),
                        tr("The folder %1 does not exist or cannot be written. Choose another one with "
                           "\"%2\". No recording was started.")
                            .arg(QDir::toNativeSeparators(folder.filePath()), m_changeDirButton->text()));
        return;
    }
    m_data->StartScan();
    // The recorder moves the counter on for every file it opens.
    m_counterSpin->setValue(m_data->saveSettings.fileCounter);
    // Emitted on this path alone; after the warning above the operator stays here to choose
    // another folder.
    emit sendBackToMain();
}

void MSaveDataGui::saveSettings()
{
    // Updates the shared record as well, so a later Cancel returns to the values stored here.
    takeSettings();
    const MSaveDataStruct &s = m_data->saveSettings;
    CConfigFile file;
    file.setValue(key(Keys::fileType), s.fileType);
    file.setValue(key(Keys::prefixType), s.prefixType);
    file.setValue(key(Keys::fileCounter), s.fileCounter);
    file.setValue(key(Keys::fileNamePart), s.fileNamePart);
    file.setValue(key(Keys::completePathText), s.completePathText);
    file.setValue(key(Keys::folder), s.folder);
    file.setValue(key(Keys::averageTime), s.averageTime);
    // Widened to int, the form in which loadSettings reads it before narrowing it to qint16. The
    // averaging amount and method are not written; they come in through setAverageValue and
    // setAverageMethod.
    file.setValue(key(Keys::averageSelected), int(s.averageSelected));
    // Writes the values out and reports failure. The operator is then told the reason, and the
    // shared record still holds the settings for this session.
    if (!file.sync())
        showPageMessage(this, QMessageBox::Warning, tr("Warning"),
                        tr("The settings could not be written to %1: %2.")
                            .arg(CConfigFile::fileName(), IniFileStatus::writeProblem(CConfigFile::fileName())));
}

void MSaveDataGui::loadSettings()
{
    // Without a file there is nothing to read, and the widgets start with the default values.
    if (!CConfigFile::exists()) {
        defaultConfig();
        return;
    }
    const CConfigFile file;
    MSaveDataStruct &s = m_data->saveSettings;
    // Both indexes are limited here because they select from prefixNames and typePatterns below,
    // where a bad number from the file would read past the end.
    s.fileType = itemIndex(file.get<qint32>(key(Keys::fileType), 0), 2);
    s.prefixType = itemIndex(file.get<qint32>(key(Keys::prefixType), 0), 2);
    s.fileCounter = file.get<qint32>(key(Keys::fileCounter), 0);
    s.fileNamePart = file.get<QString>(key(Keys::fileNamePart), s.fileNamePart);
    s.folder = file.get<QString>(key(Keys::folder), QDir::homePath());
    // The fallback for a file without a stored path: folder, "/", prefix name, "_", name part and
    // type pattern, joined in that order.
    const QString completePath = s.folder + QLatin1Char('/') + s.prefixNames[s.prefixType] + QLatin1Char('_')
        + s.fileNamePart + s.typePatterns[s.fileType];
    s.completePathText = file.get<QString>(key(Keys::completePathText), completePath);
    s.averageTime = file.get<quint32>(key(Keys::averageTime), 0);
    s.averageSelected = qint16(file.get<qint32>(key(Keys::averageSelected), 0));
    setSettingsToGui();
}

void MSaveDataGui::setSettingsToGui()
{
    const MSaveDataStruct &s = m_data->saveSettings;
    // Several of these setters emit signals that rebuild the preview from half-filled widgets.
    // That does no harm, since the preview never writes to the shared record and is built once
    // more at the end.
    m_nameEdit->setText(s.fileNamePart);
    m_counterSpin->setValue(s.fileCounter);
    m_prefixCombo->setCurrentIndex(s.prefixType);
    m_typeCombo->setCurrentIndex(s.fileType);
    m_directoryValue->setText(s.folder);
    setTimeBoxes(s.averageTime);
    setAverageMode(s.averageSelected);
    // Needed even after the signals above: the folder label emits none, and a setter given an
    // unchanged value stays silent.
    updateCompletePath();
}

void MSaveDataGui::defaultConfig()
{
    // Sets widgets only. The shared record and the file keep their values until the operator
    // starts a recording or saves, and Cancel shows the record again.
    m_prefixCombo->setCurrentIndex(0);
    m_typeCombo->setCurrentIndex(0);
    m_nameEdit->setText(m_data->defaultFileNamePart);
    m_counterSpin->setValue(0);
    m_directoryValue->setText(m_data->defaultFolder);
    m_noAverage->setChecked(true);
    updateCompletePath();
}

void MSaveDataGui::cancelSettings()
{
    setSettingsToGui();
    emit sendBackToMain();
}

// Drops unsaved edits as Cancel does, but emits no sendBackToMain.
void MSaveDataGui::backToMain()
{
    setSettingsToGui();
}

void MSaveDataGui::updateLanguage()
{
    setWindowTitle(tr("Save Measurement"));
    m_fileGroup->setTitle(tr("File Configuration"));
    m_averageGroup->setTitle(tr("Averaging"));
    m_prefixLabel->setText(tr("File Prefix + Name + Type:"));
    m_counterLabel->setText(tr("File Counter:"));
    m_directoryLabel->setText(tr("Directory Path:"));
    m_completePathLabel->setText(tr("Complete Filepath + Name:"));
    m_changeDirButton->setText(tr("Change Directory"));
    m_useButton->setText(tr("Start saving measurement"));
    m_saveButton->setText(tr("Save settings persistent"));
    m_defaultButton->setText(tr("Default"));
    m_cancelButton->setText(tr("Cancel"));
    m_noAverage->setText(tr("No average"));
    m_byTime->setText(withColon(tr("Average by time")));
    m_byValue->setText(withColon(tr("Average by value")));

    setHint({m_nameEdit}, tr("Set the name of the file"));
    setHint({m_counterSpin}, tr("Set the file counter"));
    setHint({m_prefixCombo}, tr("Set the file prefix"));
    setHint({m_typeCombo}, tr("Choose filetype"));
    setHint({m_useButton}, tr("Start writing the file with these settings"));
    setHint({m_saveButton}, tr("Save settings for next startup"));
    setHint({m_cancelButton}, tr("Close this window"));
    setHint({m_changeDirButton}, tr("Choose place to save file"));
    setHint({m_defaultButton}, tr("Restore default settings"));
    setHint({m_noAverage}, tr("Don't use averaging"));
    // Shared by the time button and the four boxes, which append their unit to it. The blank
    // before the unit is part of the translated piece.
    const QString byTime = tr("Use the set time for averaging");
    setHint({m_byTime}, byTime);
    setHint({m_byValue}, tr("Use the set value for averaging"));
    setHint({m_hours}, byTime + tr(" in hours"));
    setHint({m_minutes}, byTime + tr(" in minutes"));
    setHint({m_seconds}, byTime + tr(" in seconds"));
    setHint({m_millis}, byTime + tr(" in milliseconds"));
    const QString blank = QStringLiteral(" ");
    m_hours->setSuffix(blank + tr("h"));
    m_minutes->setSuffix(blank + tr("m"));
    m_seconds->setSuffix(blank + tr("s"));
    m_millis->setSuffix(blank + tr("ms"));

    // Refilling loses the selection, so it is remembered first. With "Counter" selected the index
    // runs from 1 to -1, then 0, and back to 1, and the counter row follows each step. On the
    // first call the box is empty, the saved index is -1, and the first item stays selected.
    const int prefix = m_prefixCombo->currentIndex();
    m_prefixCombo->clear();
    m_prefixCombo->addItems({tr("Date+Time"), tr("Counter")});
    if (prefix >= 0 && prefix < m_prefixCombo->count())
        m_prefixCombo->setCurrentIndex(prefix);
    m_useButton->setDefault(true);
}
