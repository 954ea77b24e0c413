#pragma once

#include "mnumericgui.h"
#include "orvex.h"
#include "slidingstackedwidget.h"
#include "testworkdir.h"

#include <QLabel>
#include <QRegularExpression>
#include <QScrollArea>
#include <QtTest>

// What the window tests share: the simulated USB library's scenario, the
// fade-in of a shown window, the outer page stack, the numbers the values
// page shows.
namespace WindowFixture {

// "devices = 0" lists no USB device.
inline bool useUsbScenario(const TestWorkDir &dir, const QByteArray &lines,
                           const QString &name = QStringLiteral("scenario.sim"))
{
    if (!dir.writeFile(name, lines))
        return false;
    qputenv("SONALIB_USB_SIM", dir.filePath(name).toLocal8Bit());
    return true;
}

inline const QByteArray kNoUsb = "devices = 0\n";

// Shows the window as the splash screen's end does and waits for the fade-in.
inline bool fadeIn(Orvex &w)
{
    w.show();
    return QTest::qWaitFor([&w] { return w.topLevel()->windowOpacity() >= 1.0; }, 5000);
}

// The stack of the window's outer pages (measuring, settings, saving, ...).
inline SlidingStackedWidget *outerStack(Orvex &w)
{
    return w.centralWidget()->findChild<SlidingStackedWidget *>(QString(), Qt::FindDirectChildrenOnly);
}

// The number shown first on the values page, or empty while none is shown.
inline QString firstShownValue(Orvex &w)
{
    static const QRegularExpression number(QStringLiteral("^-?\\d+\\.\\d{3}$"));
    for (QLabel *label : w.findChild<MNumericGui *>()->findChildren<QLabel *>())
        if (number.match(label->text()).hasMatch() && label->text() != QLatin1String("0.000"))
            return label->text();
    return QString();
}

} // namespace WindowFixture
