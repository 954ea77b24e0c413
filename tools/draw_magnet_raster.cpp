// Draws app/resources/pictures/MagnetRasterNeu.png, the 500 x 500 raster of
// the orientation drawing: axes through the centre, a degree scale and the
// marks 0° right, 90° top, 180° left, 270° bottom, on a transparent ground.
// Build and run by hand:
//   g++ -fPIC draw_magnet_raster.cpp $(pkg-config --cflags --libs Qt5Gui) -o /tmp/draw_raster
//   QT_QPA_PLATFORM=offscreen /tmp/draw_raster app/resources/pictures/MagnetRasterNeu.png
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QtMath>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const int size = 500;
    const QPointF c(size / 2, size / 2);
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    p.setPen(QPen(QColor(190, 190, 190), 1));
    for (int r = 50; r <= 200; r += 50)
        p.drawEllipse(c, r, r);
    for (int deg = 0; deg < 360; deg += 10) {
        const double a = qDegreesToRadians(double(deg));
        const double inner = deg % 30 == 0 ? 188 : 195;
        p.drawLine(QPointF(c.x() + inner * qCos(a), c.y() - inner * qSin(a)),
                   QPointF(c.x() + 205 * qCos(a), c.y() - 205 * qSin(a)));
    }

    p.setPen(QPen(Qt::black, 2));
    p.drawLine(QPointF(25, c.y()), QPointF(size - 25, c.y()));
    p.drawLine(QPointF(c.x(), 25), QPointF(c.x(), size - 25));

    QFont font;
    font.setPixelSize(18);
    font.setBold(true);
    p.setFont(font);
    const auto mark = [&](const QRectF &box, const QString &text, int align) {
        p.drawText(box, align, text);
    };
    mark(QRectF(size - 70, c.y() - 30, 66, 26), QStringLiteral("0°"), Qt::AlignRight | Qt::AlignVCenter);
    mark(QRectF(c.x() + 6, 2, 60, 24), QStringLiteral("90°"), Qt::AlignLeft | Qt::AlignVCenter);
    mark(QRectF(4, c.y() - 30, 66, 26), QStringLiteral("180°"), Qt::AlignLeft | Qt::AlignVCenter);
    mark(QRectF(c.x() + 6, size - 26, 60, 24), QStringLiteral("270°"), Qt::AlignLeft | Qt::AlignVCenter);
    p.end();
    return image.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
