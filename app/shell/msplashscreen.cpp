/*
 * Runs a start-up window through timed fades. show() resets the state and starts the timer, and
 * each tick lets refreshOpacity() do one step. m_currentIndex is the phase: -1 fades the window
 * in, an index within the list fades that picture, and the picture count fades the window out.
 * m_opacity serves the window and the pictures in turn, so the step into a picture has to load its
 * start value. The last tick, a click and a skip key all end in closeSplash().
 */
#include "msplashscreen.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {
constexpr Qt::Alignment kPictureAlignment = Qt::AlignTop | Qt::AlignHCenter;
}

MSplashScreen::MSplashScreen(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout)
    , m_headLabel(new QLabel(this))
    , m_refreshTimer(new QTimer(this))
{
    QWidget::setLayout(m_layout);
    m_headLabel->setFont(QFont(QStringLiteral("Verdana"), 24, 1, false));
    m_headLabel->hide();
    m_layout->addWidget(m_headLabel, 0, kPictureAlignment);

    m_refreshTimer->setInterval(100);
    connect(m_refreshTimer, &QTimer::timeout, this, &MSplashScreen::refreshOpacity);

    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_AlwaysStackOnTop);
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowOpacity(0.0);
}

MSplashScreen::~MSplashScreen()
{
    // The labels are children of this widget, but the stored pixmaps have no other owner.
    clear();
}

QPixmap MSplashScreen::paintOpacity(QPixmap *original, float _opacity)
{
    // Each step fades the stored full-strength picture into a new pixmap; fading an already faded
    // one again would multiply the opacities.
    QPixmap result(original->size());
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setOpacity(_opacity);
    painter.drawPixmap(0, 0, *original);
    return result;
}

void MSplashScreen::refreshWindowOpacity()
{
    setWindowOpacity(m_opacity);
    // Without pictures m_opacity stays at about 1 when the index turns 0, and the next tick starts
    // the fade-out from there.
    if (m_currentIndex == -1) {
        m_opacity += m_opacityStep;
        if (m_opacity >= 1.0f) {
            m_currentIndex = 0;
            if (!m_pictures.isEmpty())
                m_opacity = m_pictures.first().fadeStart;
        }
        return;
    }
    // The fade-out goes on from the opacity the last picture ended with, about 1.0 for the default
    // fadeStop.
    m_opacity -= m_opacityStep;
    if (m_opacity <= 0.0f) {
        ++m_currentIndex;
        closeSplash();
    }
}

bool MSplashScreen::inWindowPhase() const
{
    return m_currentIndex < 0 || (m_currentIndex >= m_pictures.size() && m_fadeWindow);
}

void MSplashScreen::refreshOpacity()
{
    if (inWindowPhase()) {
        refreshWindowOpacity();
        if (m_currentIndex >= m_pictures.size() && !m_fadeWindow)
            closeSplash();
        return;
    }
    if (m_currentIndex >= 0 && m_currentIndex < m_pictures.size()) {
        PixmapEntry &entry = m_pictures[m_currentIndex];
        entry.label->setPixmap(paintOpacity(entry.picture, m_opacity));
        // The direction follows from the two limits. From 0 to 1 with a step of 0.05 a picture
        // takes about 20 ticks; equal limits count as rising and end after one tick.
        const bool falling = entry.fadeStart > entry.fadeStop;
        m_opacity += falling ? -m_opacityStep : m_opacityStep;
        const bool done = falling ? m_opacity <= entry.fadeStop : m_opacity >= entry.fadeStop;
        if (!done)
            return;
        ++m_currentIndex;
        if (m_currentIndex < m_pictures.size())
            m_opacity = m_pictures[m_currentIndex].fadeStart;
        else if (!m_fadeWindow)
            closeSplash();
        return;
    }
    // Reached when there are neither pictures nor a window fade: the first tick closes the splash.
    closeSplash();
}

void MSplashScreen::centerWindow()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen->availableGeometry()));
}

void MSplashScreen::closeSplash()
{
    m_refreshTimer->stop();
    QWidget::close();
    finish();
}

void MSplashScreen::finish()
{
    // A skip key listed twice calls closeSplash() twice for one key press; the second call ends
    // here.
    if (m_finished)
        return;
    m_finished = true;
    emit sendFinished();
}

void MSplashScreen::appendSkipKey(Qt::Key newKey)
{
    m_skipKeys.append(newKey);
}

void MSplashScreen::clearSkipKeys()
{
    // This also drops the default Escape key; a click still skips while m_skipAble is set.
    m_skipKeys.clear();
}

void MSplashScreen::setSkipAble(bool state)
{
    m_skipAble = state;
}

void MSplashScreen::setFadeWindow(bool state)
{
    m_fadeWindow = state;
    // Without a window fade no timer step raises the window's opacity, so it has to be made opaque
    // here.
    setWindowOpacity(state ? 0.0 : 1.0);
}

void MSplashScreen::setPadding(int _size)
{
    m_layout->setContentsMargins(_size, _size, _size, _size);
}

void MSplashScreen::clear()
{
    for (const PixmapEntry &entry : qAsConst(m_pictures)) {
        delete entry.label;
        delete entry.picture;
    }
    m_pictures.clear();
}

void MSplashScreen::show()
{
    // The window is shown before it is centred, because centerWindow() needs the size the layout
    // gives it.
    QWidget::show();
    m_finished = false;
    m_opacity = 0.0f;
    m_currentIndex = m_fadeWindow ? -1 : 0;
    centerWindow();
    m_refreshTimer->start(50);
}

void MSplashScreen::setHead(QString text)
{
    m_headLabel->setText(text);
    m_headLabel->setVisible(!text.isEmpty());
}

void MSplashScreen::setBackgroundColor(QColor rgba)
{
    m_backgroundColor = rgba;
    setAttribute(Qt::WA_TranslucentBackground);
}

void MSplashScreen::setBorderColor(QColor rgba)
{
    m_borderColor = rgba;
}

void MSplashScreen::setBorderRadius(int size)
{
    m_borderRadius = size;
}

void MSplashScreen::addPixmap(QString filePath, float fadeStart, float fadeStop)
{
    addPixmap(QPixmap(filePath), fadeStart, fadeStop);
}

void MSplashScreen::addPixmap(QPixmap pixmap, float fadeStart, float fadeStop)
{
    PixmapEntry entry{new QLabel(this), new QPixmap(pixmap), fadeStart, fadeStop};
    // The picture is drawn at its start opacity at once, so it takes its place in the layout
    // before its turn comes.
    entry.label->setPixmap(paintOpacity(entry.picture, fadeStart));
    m_pictures.append(entry);
    m_layout->addWidget(entry.label, 0, kPictureAlignment);
}

void MSplashScreen::setRefreshIntervalMs(int timeMs)
{
    m_refreshTimer->setInterval(std::abs(timeMs));
}

void MSplashScreen::setOpacityStep(float _opacityStep)
{
    // The phase decides the direction, so just the magnitude is kept. A step of 0 would leave a
    // window fade standing still.
    m_opacityStep = std::fabs(_opacityStep);
}

void MSplashScreen::mousePressEvent(QMouseEvent *event)
{
    if (m_skipAble)
        closeSplash();
    QWidget::mousePressEvent(event);
}

void MSplashScreen::keyPressEvent(QKeyEvent *event)
{
    if (m_skipAble) {
        for (Qt::Key key : qAsConst(m_skipKeys))
            if (event->key() == key)
                closeSplash();
    }
    QWidget::keyPressEvent(event);
}

void MSplashScreen::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QBrush(m_backgroundColor, Qt::SolidPattern));
    painter.drawRoundedRect(QRectF(event->rect()), m_borderRadius, m_borderRadius, Qt::AbsoluteSize);
}

void MSplashScreen::resizeEvent(QResizeEvent *event)
{
    setMask(QRegion(0, 0, width(), height()));
    QWidget::resizeEvent(event);
}
