/*
 * Turns a stored GUI size into the application's style sheet. loadSettings() reads the size,
 * applies it through setStyle() and then announces it, while setGuiSizeState() applies a new size
 * without storing it. The destructor or a call of saveSettings() writes the size in force.
 */
#include "mapplicationstyle.h"

#include "cconfigfile.h"
#include "inifilestatus.h"
#include "mcodelook.h"
#include "shelllog.h"

#include <QApplication>
#include <QFile>
#include <QSysInfo>

namespace {
const QString kGuiSizeKey = QStringLiteral("GuiSize");

// The style resources are Latin-1 text, read up to a NUL byte if one is there.
QString styleResource(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcShell) << "Style sheet" << path << "cannot be read:" << file.errorString();
        return QString();
    }
    QByteArray bytes = file.readAll();
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    return QString::fromLatin1(bytes);
}
} // namespace

MApplicationStyle::MApplicationStyle(QObject *parent)
    : QObject(parent)
    , m_codeLook(new MCodeLook(this))
{
    // Queued connections can carry the enum as a signal argument once it is registered.
    qRegisterMetaType<MApplicationStyle::GuiSizeStates>();
}

MApplicationStyle::~MApplicationStyle()
{
    saveSettings();
}

QString MApplicationStyle::styleSheetFor(int guiSizeState)
{
    const bool tablet = guiSizeState == Large || guiSizeState == ExtraLarge;
    QString style = styleResource(tablet ? QStringLiteral(":/m_applicationstyle/style_tablet")
                                         : QStringLiteral(":/m_applicationstyle/nostyle"));
    if (guiSizeState > 29) {
        // Only the tablet style has placeholders; other sizes above 29 keep the empty style.
        if (tablet)
            style = style.arg(guiSizeState).arg(20).arg(QStringLiteral("Arial")).arg(20);
        // Appended after the placeholders are filled, so a percent sign in this sheet stays as it
        // is. On x86_64 a size of 45 thus gives the plain sheet plus this one, and a size of 0 the
        // plain sheet alone.
        if (QSysInfo::currentCpuArchitecture() == QLatin1String("x86_64"))
            style += styleResource(QStringLiteral(":/m_applicationstyle/style_x86x64"));
    }
    return style;
}

void MApplicationStyle::saveSettings()
{
    CConfigFile config;
    config.setValue(kGuiSizeKey, static_cast<int>(m_guiSizeState));
    if (!config.sync())
        qCWarning(lcShell) << "The GUI size could not be written to" << CConfigFile::fileName() << ":"
                           << IniFileStatus::writeProblem(CConfigFile::fileName());
}

void MApplicationStyle::loadSettings()
{
    m_guiSizeState = static_cast<GuiSizeStates>(CConfigFile().get<int>(kGuiSizeKey, 0));
    setStyle();
    emit sendGuiSize(m_guiSizeState);
}

void MApplicationStyle::setStyle()
{
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance())) {
        // Must run while the old sheet is still in force, since it notes which sizes that sheet
        // sets; afterSheetChange() compares them with the new sheet's and restores the code's
        // values.
        m_codeLook->beforeSheetChange();
        app->setStyleSheet(styleSheetFor(m_guiSizeState));
        m_codeLook->afterSheetChange();
    } else
        qCWarning(lcShell) << "No widget application to style";
    emit sizeChanged();
}

void MApplicationStyle::setGuiSizeState(int _guiSizeState)
{
    m_guiSizeState = static_cast<GuiSizeStates>(_guiSizeState);
    setStyle();
}

MApplicationStyle::GuiSizeStates MApplicationStyle::getGuiSizeState()
{
    return m_guiSizeState;
}
