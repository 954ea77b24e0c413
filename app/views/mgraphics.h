#pragma once

#include "rawdlldata.h"

#include <QFont>
#include <QPixmap>
#include <QWidget>

#include <array>

class CDevices;
class QGroupBox;
class QLabel;

// The field-orientation page: the direction of the mean field of each 40 ms
// window of device time, drawn as a needle on a raster in the xy, xz and yz
// planes. While the page is hidden the windows are still taken but only the
// last one is drawn, when the page is shown.
class MGraphics : public QWidget
{
    Q_OBJECT
public:
    explicit MGraphics(QWidget *parent);

    // The angles in degrees (0 to 360) of the field's projections on the xy,
    // xz and yz planes, as the needles show them.
    static std::array<float, 3> orientationAngles(float mx, float my, float mz);
    // The last angles drawn (all 0 before the first drawing).
    std::array<float, 3> shownAngles() const { return m_angles; }

public slots:
    void updateLanguage();
    void updateDisplay(const RawDllData &_data);
    void stopUpdate();
    void startUpdate();
    // Greys the drawings while no new sample comes, and back.
    void setStale(bool stale);
    void deviceChanged(CDevices *devs);
    // The window being summed starts again, so that it never mixes two units.
    void unitChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void drawWindow(qint32 time);
    void drawAngles();
    QPixmap drawNeedle(float angle) const;
    void showScaled(QLabel *label, const QPixmap &picture) const;
    void resetWindow();

    QPixmap m_raster;
    std::array<QPixmap, 3> m_drawings;
    bool m_running = false;
    bool m_enabled = false;
    bool m_firstResizeDone = false;
    qint32 m_windowCount = 0;
    qint32 m_windowLength = 40;
    quint32 m_deadline = 0;
    std::array<float, 3> m_sums {};
    QFont m_angleFont;
    std::array<float, 3> m_angles {};
    bool m_drawingsBehind = false; // angles taken while hidden, not yet drawn

    QGroupBox *m_mainGroup = nullptr;
    std::array<QGroupBox *, 3> m_planeGroups {};
    std::array<QLabel *, 3> m_pictures {};
};
