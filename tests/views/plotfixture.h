#pragma once

#include "ccustomplot.h"
#include "cdata.h"
#include "numericfixture.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <initializer_list>
#include <memory>

// A live plot on a device of the given channel layout, built and allowed to
// update, as the main window leaves it after start-up.
struct PlotFixture
{
    QWidget parent;
    CData data;
    std::unique_ptr<CCustomPlot> plot;

    explicit PlotFixture(int fields = 3, int temperatures = 1)
    {
        data.blockGeometry.fieldChannels = quint16(fields);
        data.blockGeometry.temperatureChannels = quint16(temperatures);
        data.unitText = QStringLiteral("mT");
        plot = std::make_unique<CCustomPlot>(&parent, &data);
        plot->getWidgetPlot()->resize(800, 500);
        plot->setUpdateAllowed(true);
        // as the channel list sends it without "channels.ini": all shown
        MChannelStruct channels(data.blockGeometry.channelsPerSample());
        channels.loadFromFile(QStringLiteral("channels.ini"), QSettings::IniFormat);
        plot->setChannelConfig(channels);
        plot->updateDisplay(true);
    }
    QCustomPlot *live() const { return plot->getWidgetPlot(); }
    QCPGraph *graph(int i) const { return live()->graph(i); }
    int points(int i) const { return graph(i)->data()->size(); }
};

// One sample at time ms; a status of 0 marks an overloaded value.
inline RawDllData sample(qint32 time, std::initializer_list<float> values,
                         std::initializer_list<qint16> status = {})
{
    return NumericFixture::sample(values, status, time);
}

// Closes the next modal box from the event loop and keeps its text.
class ModalAnswer : public QObject
{
public:
    ModalAnswer()
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                title = w->windowTitle();
                if (auto *box = qobject_cast<QMessageBox *>(w))
                    text = box->text();
                ++count;
                w->close();
            }
        });
        m_timer.start();
    }
    QString title;
    QString text;
    int count = 0;

private:
    QTimer m_timer;
};
