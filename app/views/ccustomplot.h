#pragma once

#include "cchannelaverager.h"
#include "mchannelstruct.h"
#include "mplotconfigstruct.h"
#include "rawdlldata.h"

#include <qcustomplot.h>

#include <QColor>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QVector>

#include <array>
#include <vector>

class CCustomPlotMenu;
class CData;
class CPlotCanvas;
class CPlotGraph;
class CRecordingLines;
class MResizePlotAxis;
class QMouseEvent;

// Controller of the measurement time plot: one graph per channel plus
// BTotal on the live plot, a hidden copy for saving and a hidden frequency
// plot. It averages every incoming sample into points, keeps the graphs
// bounded, repaints at a limited rate and fits the value axes.
class CCustomPlot : public QObject
{
    Q_OBJECT
public:
    static constexpr int kThresholdChannels = 5;

    // parent must be a widget: the plots and the dialog become its children.
    CCustomPlot(QObject *parent, CData *data);
    ~CCustomPlot() override;

signals:
    void sendRange(QCPRange range);
    void sendXAxisLabelText(QString _text);
    void sendRangeList(QList<QCPRange> rangeList);
    void xValue(double);

public slots:
    void replot(const RawDllData &_data);
    void updateDisplay(bool active);
    void updateDisplay(int totalChannelCount);
    void updateYAxis();
    void clearPlot();
    void setChannelConfig(MChannelStruct cfg);
    void setChannelState(int id, bool state);
    void changeGraphColor(QColor color, int id);
    void updateDataPlot();
    void updateFftPlot();
    QCustomPlot *getWidgetPlot();
    QCustomPlot *getDataPlot();
    QCustomPlot *getFftPlot();
    void clearGraphData(int t);
    void setTimeStampPlot();

    void setPlotConfig(MPlotConfigStruct cfg);
    void setAutoScaleX(bool state);
    void setAutoScaleY(bool state);
    void fitToData();
    void setAutoScale(bool t);
    void setFixedScale(bool t);
    void useFixedScaleUser(bool t);
    void setFixedScaleUser();
    void UpdateScaleMin(QString s);
    void UpdateScaleMax(QString s);
    void setLinePlot(int n);
    void setScatterPlot(int n);
    void hideGrid(bool hide);
    void hideSubGrid(bool hide);
    void setThresholdLineMax(int channelNum, bool state, double value);
    void setThresholdLineMin(int channelNum, bool state, double value);
    void setFontSize(int size);
    void updateLanguage();
    void unitChanged();
    void setUpdateAllowed(bool up);
    void disableReplot();
    void enableReplot();
    void setReplotDisabled(bool _disabled);
    void showCtxMenu(QPoint pos);

    void loadPlotDataCSV(QString filename);
    void loadPlotDataXLS(QString filename);
    void replotData(RawDllData _data);

private slots:
    void updateChannelConfig();
    void updateCursor(QMouseEvent *me);
    void updatePlotConfig();

private:
    void createPlots(QWidget *parent);
    void connectMenu();
    void setUpAxes();
    // One graph per flag (true: on the right "°C" axis); BTotal on the left
    // axis when withTotal.
    void buildGraphs(const QVector<bool> &onRightAxis, bool withTotal);
    void addGraph(QCPAxis *valueAxis);
    CPlotGraph *liveGraph(int i) const;
    void addPoint(int graph, double key, double value);
    void clearGraphs();
    void removeItems();
    void updateAnyVisible();
    void placeCrosshair();
    void setThresholdLine(std::array<QCPItemStraightLine *, kThresholdChannels> &lines,
                          int channelNum, bool state, double value);
    void trimGraphs(qint32 elapsedMs);
    void repaintStep(qint32 elapsedMs);
    void runRepaint();
    void loadRecording(CRecordingLines &lines);
    void showParseError();
    // The value axis names the unit of the values shown.
    void showUnit();

    CCustomPlotMenu *m_menu = nullptr;
    CData *m_data;
    QCustomPlot *m_plot = nullptr;
    // draws the live graphs; made again after them, so that it lies between them and the lines over them
    QPointer<CPlotCanvas> m_canvas;
    QCustomPlot *m_dataPlot = nullptr;
    QCustomPlot *m_fftPlot = nullptr;
    MPlotConfigStruct m_plotConfig;
    quint32 m_channelCount;
    QList<QColor> m_channelColors;
    QList<bool> m_channelStates;
    std::array<QCPItemStraightLine *, kThresholdChannels> m_maxLines{};
    std::array<QCPItemStraightLine *, kThresholdChannels> m_minLines{};
    QCPItemStraightLine *m_crossVertical = nullptr;
    QCPItemStraightLine *m_crossHorizontal = nullptr;
    qint32 m_crossX = 0;
    qint32 m_crossY = 0;
    double m_lastReplotTime = 0;
    std::array<QColor, MChannelStruct::PaletteSize> m_palette;
    MResizePlotAxis *m_axisDialog = nullptr;
    qint32 m_scaleMode = 0;
    bool m_autoScaleX = true;
    bool m_autoScaleY = true;
    bool m_anyVisible = false;
    bool m_replotDisabled = false;
    QList<QCPRange> m_rangeList;
    double m_trimTime = kTrimPeriod;
    double m_trimPeriod = kTrimPeriod;
    bool m_updateAllowed = false;
    CChannelAverager m_window; // the averaging window of the samples
    bool m_built = false;
    // The unit of a loaded recording's values; empty while the plot shows
    // the device's samples, which come in the data store's unit.
    QString m_fileUnit;
    qint32 m_timeStamp = 0;
    QVector<bool> m_graphFlags;
    QList<QPointer<QWidget>> m_orphans;  // created without a parent widget

    // Repaints that cannot keep the pace of the samples are coalesced: at
    // most one runs later from the event loop, with the latest time.
    qint64 m_lastRepaintCostMs = 0;
    bool m_repaintPending = false;
    bool m_loading = false;
    qint32 m_pendingElapsed = 0;

    static constexpr double kTrimPeriod = 30.0;
};
