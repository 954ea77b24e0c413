// Cost per sample of the values page and the orientation drawing at 1 kHz,
// with 4 and 96 channels, as a share of one core. The goal is that both
// pages together keep well below one core at 1 kHz.
//
// Run headless: QT_QPA_PLATFORM=offscreen build/bench/bench_views
#include "benchsupport.h"
#include "cdata.h"
#include "mgraphics.h"
#include "mnumericgui.h"

#include <QApplication>
#include <QSpinBox>
#include <QVector>

#include <cmath>
#include <cstdio>
#include <ctime>

namespace {

constexpr int kRateHz = 1000;
constexpr int kSeconds = 10;
// The shown pages repaint at about 50 Hz; events are processed that often.
constexpr int kSamplesPerRepaint = kRateHz / 50;

QVector<RawDllData> makeSamples(int channels, int count)
{
    QVector<RawDllData> samples;
    for (int k = 0; k < count; ++k) {
        RawDllData s;
        s.resize(channels);
        s.time = k; // 1 ms apart
        for (int i = 0; i < channels; ++i) {
            s.values[i] = float(std::sin(0.01 * k + i) * 50.0);
            // An overload now and then, so the red style switches too.
            s.status[i] = (k / 500 + i) % 7 == 0 ? qint16(RawDllData::PositiveOverload) : qint16(RawDllData::Valid);
        }
        samples.append(s);
    }
    return samples;
}

// CPU seconds spent per second of samples, i.e. the share of one core.
template <class Feed>
double coreShare(const QVector<RawDllData> &samples, Feed feed)
{
    const double start = cpuSeconds();
    for (int k = 0; k < samples.size(); ++k) {
        feed(samples[k]); // by reference, as the worker's delivery hands each sample on
        if (k % kSamplesPerRepaint == 0)
            QApplication::processEvents();
    }
    QApplication::processEvents();
    return (cpuSeconds() - start) / (double(samples.size()) / kRateHz);
}

// The size a page is shown at, as the platform gave it.
QString shownAt(QWidget &page)
{
    QApplication::processEvents();
    return page.isVisible() ? QStringLiteral("shown %1x%2").arg(page.width()).arg(page.height())
                            : QStringLiteral("hidden");
}

// The offscreen platform complains about every label that grows.
} // namespace

int main(int argc, char **argv)
{
    qInstallMessageHandler(quietHandler);
    QApplication app(argc, argv);
    std::printf("%-9s %-28s %12s %14s   %s\n", "channels", "page", "us/sample", "share of core", "page");
    for (int channels : {4, 96}) {
        CData data;
        data.blockGeometry.fieldChannels = quint16(channels / 4 * 3);
        data.blockGeometry.temperatureChannels = quint16(channels / 4);
        const QVector<RawDllData> samples = makeSamples(channels, kRateHz * kSeconds);

        for (int amount : {1, 10}) {
            MNumericGui numeric(nullptr, &data);
            numeric.findChild<QSpinBox *>(QStringLiteral("averageAmount"))->setValue(amount);
            numeric.resize(1300, 700);
            numeric.show();
            const QString shown = shownAt(numeric);
            const double share = coreShare(samples, [&](const RawDllData &s) { numeric.updateDisplay(s); });
            std::printf("%-9d %-28s %12.2f %13.1f%%   %s\n", channels,
                        qPrintable(QStringLiteral("values page, amount %1").arg(amount)), share * 1e6 / kRateHz,
                        share * 100, qPrintable(shown));
        }

        // shown, and hidden as while another page is shown
        for (const bool visible : {true, false}) {
            MGraphics graphics(nullptr);
            graphics.resize(1300, 500);
            graphics.setVisible(visible);
            const QString shown = shownAt(graphics);
            graphics.startUpdate();
            const double share = coreShare(samples, [&](const RawDllData &s) { graphics.updateDisplay(s); });
            std::printf("%-9d %-28s %12.2f %13.1f%%   %s\n", channels,
                        visible ? "orientation drawing" : "orientation drawing, hidden", share * 1e6 / kRateHz,
                        share * 100, qPrintable(shown));
        }
    }
    return 0;
}
