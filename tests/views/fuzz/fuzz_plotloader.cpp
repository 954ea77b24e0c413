// libFuzzer target: the plot's loader on a recording, CSV or (when it begins
// as a compound file does) XLS, through the real plot. One plot for the whole
// run, as the window has: every file rebuilds the graphs the one before left.
#include "ccustomplot.h"
#include "cdata.h"
#include "fuzzsetup.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <cstdlib>

namespace {

struct LoadingPlot
{
    QWidget parent;
    CData data{nullptr};
    CCustomPlot plot{&parent, &data};
    QTimer closer;

    LoadingPlot()
    {
        data.blockGeometry.fieldChannels = 3;
        data.blockGeometry.temperatureChannels = 1;
        plot.getWidgetPlot()->resize(800, 500);
        plot.setUpdateAllowed(true);
        plot.updateDisplay(true);
        // The loader's error box is modal: it is closed from its own event loop.
        closer.setInterval(0);
        QObject::connect(&closer, &QTimer::timeout, [] {
            if (QWidget *box = QApplication::activeModalWidget())
                box->close();
        });
        closer.start();
    }
};

// Never destroyed: Qt's caches stay reachable until the process ends instead
// of being reported as leaks by an exit that outlives the application.
LoadingPlot *loading = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    setUpFuzzer<QApplication>(argc, argv);
    loading = new LoadingPlot;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    const bool workbook = bytes.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
    const QString name = workbook ? QStringLiteral("recording.xls") : QStringLiteral("recording.csv");
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
    file.close();
    if (workbook)
        loading->plot.loadPlotDataXLS(name);
    else
        loading->plot.loadPlotDataCSV(name);
    QCoreApplication::processEvents();
    return 0;
}
