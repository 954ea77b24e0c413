/*
 * Averages the first three field values over a time window and draws the resulting direction as a
 * needle in three planes. updateDisplay adds up samples until the deadline is reached, drawWindow
 * turns the means into angles and sets the next deadline, and drawAngles paints and scales the
 * pictures. While the page is hidden drawWindow updates only the angles, and showEvent paints what
 * is outstanding. Samples count only while both m_running and m_enabled are set.
 */
#include "mgraphics.h"

#include "cdevices.h"
#include "viewsupport.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace {

const char *const kPlaneTitles[3] = {"Bxy", "Bxz", "Byz"};
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr int kNeedleLength = 200;

} // namespace

MGraphics::MGraphics(QWidget *parent)
    : QWidget(parent)
{
    m_mainGroup = new QGroupBox(this);
    auto *planes = new QHBoxLayout(m_mainGroup);
    for (int i = 0; i < 3; ++i) {
        m_planeGroups[i] = new QGroupBox(QLatin1String(kPlaneTitles[i]), m_mainGroup);
        m_pictures[i] = new QLabel(m_planeGroups[i]);
        m_pictures[i]->setObjectName(QLatin1String(kPlaneTitles[i]));
        auto *box = new QVBoxLayout(m_planeGroups[i]);
        box->addWidget(m_pictures[i]);
        planes->addWidget(m_planeGroups[i]);
    }
    // A missing raster is not fatal: drawNeedle then returns a null pixmap and showScaled clears
    // the label.
    m_raster.load(QStringLiteral(":/Pictures/MagnetRasterNeu"));
    if (m_raster.isNull())
        qCWarning(lcViews) << "Orientation raster picture missing";

    auto *page = new QVBoxLayout(this);
    page->addWidget(m_mainGroup);
    m_angleFont.setPointSize(m_mainGroup->font().pointSize() * 2);
    updateLanguage();
    m_enabled = true;
}

// atan2 gives -180 to 180 degrees, shifted here to 0 to 360. Values of 1, 0 and 0 give 270, 270
// and 180, as atan2(0, 0) is 0.
std::array<float, 3> MGraphics::orientationAngles(float mx, float my, float mz)
{
    const auto degrees = [](float a, float b) {
        return float(std::atan2(double(a), double(b)) * kDegreesPerRadian + 180);
    };
    return {degrees(mx, my), degrees(mx, mz), degrees(my, mz)};
}

void MGraphics::updateDisplay(const RawDllData &_data)
{
    if (!m_running || !m_enabled)
        return;
    if (_data.count <= 2 || !_data.values)
        return;
    const quint32 t = quint32(_data.time);
    // A sample past the deadline closes the window without being added; one exactly on it is added
    // first. If the window is still empty the late sample is added, so drawWindow never divides by
    // zero. After a reset the deadline is 0 and the first sample draws at once.
    if (t > m_deadline && m_windowCount > 0) {
        drawWindow(_data.time);
        return;
    }
    for (int i = 0; i < 3; ++i)
        m_sums[i] += _data.values[i];
    ++m_windowCount;
    if (t >= m_deadline)
        drawWindow(_data.time);
}

void MGraphics::drawWindow(qint32 time)
{
    m_deadline = quint32(time) + quint32(m_windowLength);
    const float n = float(m_windowCount);
    m_angles = orientationAngles(m_sums[0] / n, m_sums[1] / n, m_sums[2] / n);
    // three pictures drawn and scaled 25 times a second cost more than all
    // else the views do with a sample: not for a page nobody sees
    m_drawingsBehind = !isVisible();
    if (!m_drawingsBehind)
        drawAngles();
    m_windowCount = 0;
    m_sums = {};
}

void MGraphics::drawAngles()
{
    for (int i = 0; i < 3; ++i) {
        m_drawings[i] = drawNeedle(m_angles[i]);
        showScaled(m_pictures[i], m_drawings[i]);
    }
    m_drawingsBehind = false;
}

void MGraphics::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_drawingsBehind)
        drawAngles();
}

QPixmap MGraphics::drawNeedle(float angle) const
{
    QPixmap drawing = m_raster.copy();
    if (drawing.isNull())
        return drawing;
    QPainter painter(&drawing);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setPen(QPen(Qt::red, 3, Qt::SolidLine));
    const int cx = drawing.width() / 2;
    const int cy = drawing.height() / 2;
    const double radians = double(angle) / kDegreesPerRadian;
    // Screen y grows downwards, so the sine is subtracted: 90 degrees points up and 270 down.
    painter.drawLine(QPointF(cx, cy),
                     QPointF(cx + kNeedleLength * std::cos(radians), cy - kNeedleLength * std::sin(radians)));
    painter.setFont(m_angleFont);
    painter.drawText(QPointF(drawing.width() - 150, drawing.height() - 10),
                     QString::number(angle, 'f', 1) + QStringLiteral("°"));
    return drawing;
}

void MGraphics::showScaled(QLabel *label, const QPixmap &picture) const
{
    label->setPixmap(picture.isNull() ? QPixmap()
                                      : picture.scaled(label->size(), Qt::KeepAspectRatio,
                                                       Qt::SmoothTransformation));
}

void MGraphics::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!m_firstResizeDone) {
        for (QLabel *label : m_pictures) {
            if (!m_raster.isNull())
                label->setPixmap(m_raster.scaled(350, 350, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        }
        m_firstResizeDone = true;
        return;
    }
    // Scales from the kept full-size drawings, not from the label's picture, so repeated resizing
    // does not add up blur.
    for (int i = 0; i < 3; ++i)
        showScaled(m_pictures[i], m_drawings[i]);
}

void MGraphics::resetWindow()
{
    m_windowCount = 0;
    m_deadline = 0;
    m_sums = {};
}

void MGraphics::stopUpdate()
{
    m_running = false;
    resetWindow();
}

void MGraphics::startUpdate()
{
    m_running = true;
}

void MGraphics::setStale(bool stale)
{
    // Disabled, the pictures are drawn greyed.
    m_mainGroup->setEnabled(!stale);
}

void MGraphics::unitChanged()
{
    // Sums in the old unit must not be averaged with values in the new one.
    resetWindow();
}

void MGraphics::deviceChanged(CDevices *)
{
    const CDevices *e = CDevices::selected();
    if (!e)
        return;
    m_running = e->anzSens > 2;
    // m_enabled stays false while anzSens is below 3, so a later startUpdate alone cannot resume
    // drawing.
    m_enabled = m_running;
    if (!m_enabled)
        resetWindow();
}

void MGraphics::updateLanguage()
{
    m_mainGroup->setTitle(tr("Magnetic field orientation"));
    for (int i = 0; i < 3; ++i)
        m_planeGroups[i]->setTitle(QLatin1String(kPlaneTitles[i]));
}
