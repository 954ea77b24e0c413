#pragma once

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QWidget>

class QLabel;
class QTimer;
class QVBoxLayout;

// Frameless, translucent start-up window: fades itself in, fades its
// pictures in one after the other, fades out and reports sendFinished()
// exactly once. A click or a skip key cuts it short.
class MSplashScreen : public QWidget
{
    Q_OBJECT
public:
    explicit MSplashScreen(QWidget *parent = nullptr);
    ~MSplashScreen() override;

signals:
    void sendFinished();

private slots:
    QPixmap paintOpacity(QPixmap *original, float _opacity);
    void refreshWindowOpacity();
    void refreshOpacity();
    void centerWindow();
    void closeSplash();

public slots:
    void appendSkipKey(Qt::Key newKey);
    void clearSkipKeys();
    void setSkipAble(bool state);
    void setFadeWindow(bool state);
    void setPadding(int _size);
    void clear();
    // Starts the splash; hides QWidget::show.
    void show();
    void setHead(QString text);
    void setBackgroundColor(QColor rgba);
    void setBorderColor(QColor rgba);
    void setBorderRadius(int size);
    void addPixmap(QString filePath, float fadeStart = 0.0f, float fadeStop = 1.0f);
    void addPixmap(QPixmap pixmap, float fadeStart = 0.0f, float fadeStop = 1.0f);
    void setRefreshIntervalMs(int timeMs);
    void setOpacityStep(float _opacityStep);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct PixmapEntry
    {
        QLabel *label;
        QPixmap *picture;
        float fadeStart;
        float fadeStop;
    };

    bool inWindowPhase() const;
    void finish();

    QVBoxLayout *m_layout;
    QLabel *m_headLabel;
    QTimer *m_refreshTimer;
    QList<PixmapEntry> m_pictures;
    int m_currentIndex = 0;
    float m_opacity = 0.0f;
    float m_opacityStep = 0.05f;
    bool m_fadeWindow = true;
    int m_borderRadius = 0;
    QColor m_backgroundColor{0, 0, 0, 0};
    QColor m_borderColor{255, 0, 255, 255};
    bool m_skipAble = true;
    QList<Qt::Key> m_skipKeys{Qt::Key_Escape};
    // The owner is told once per show(), however the splash ends.
    bool m_finished = false;
};
