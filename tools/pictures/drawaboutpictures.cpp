// Draws the about page's picture and the three firm logos as PNG files:
//   orvex-draw-about-pictures OUTPUT_FOLDER
// The results are committed under app/resources/pictures; run this again
// only to change them.

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>


namespace {

const QColor kTeal(14, 108, 129);
const QColor kGreen(109, 177, 33);

QImage blank(int width, int height)
{
    // A new QImage holds uninitialised pixels, so the fill is needed before painting.
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

// A sensor array under curved field lines.
QImage aboutPicture()
{
    QImage image = blank(240, 240);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(240, 246, 248));
    p.setPen(QPen(kTeal, 6));
    p.drawRoundedRect(QRectF(8, 8, 224, 224), 28, 28);
    p.setPen(QPen(kGreen, 4));
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 4; ++i) {
        QPainterPath line;
        // Baselines lie at 60, 82, 104 and 126. The control points pull 50 up, then 50 down, which
        // bends the line into an S that ends at its starting height.
        const double y = 60 + i * 22;
        line.moveTo(30, y);
        line.cubicTo(90, y - 50, 150, y + 50, 210, y);
        p.drawPath(line);
    }
    p.setPen(QPen(kTeal, 3));
    p.setBrush(kTeal);
    // The grid spans x 48 to 190 and y 150 to 206, inside the frame.
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col)
            p.drawRect(QRectF(48 + col * 40, 150 + row * 22, 22, 12));
    }
    return image;
}

// Shape 0 is a disc, 1 a rounded square, and other values give a triangle. The name is drawn to
// the right of the mark.
QImage logo(const QString &name, const QColor &colour, int shape)
{
    QImage image = blank(220, 90);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    const QRectF mark(8, 15, 60, 60);
    if (shape == 0) {
        p.drawEllipse(mark);
    } else if (shape == 1) {
        p.drawRoundedRect(mark, 10, 10);
    } else {
        QPolygonF triangle;
        // The corners touch the same 60 x 60 box that the other shapes fill.
        triangle << QPointF(38, 15) << QPointF(68, 75) << QPointF(8, 75);
        p.drawPolygon(triangle);
    }
    p.setBrush(Qt::white);
    // Centred at (38, 45), the middle of the mark.
    p.drawEllipse(QRectF(28, 35, 20, 20));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(34);
    p.setFont(font);
    p.setPen(colour.darker(130));
    // The box ends at 78 + 142 = 220, the image width, so a longer name needs a wider image.
    p.drawText(QRectF(78, 0, 142, 90), Qt::AlignVCenter | Qt::AlignLeft, name);
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    // Has to precede QGuiApplication, which picks its platform plugin on construction; with
    // offscreen no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: orvex-draw-about-pictures OUTPUT_FOLDER\n";
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // The pictures are painted while this array is initialised, which has to come after the
    // application exists because logo draws text.
    const struct {
        const char *file;
        QImage image;
    } pictures[] = {{"aboutImage.png", aboutPicture()},
                    {"quenlo.png", logo(QStringLiteral("Quenlo"), kTeal, 0)},
                    {"pradix.png", logo(QStringLiteral("Pradix"), QColor(120, 60, 150), 1)},
                    {"tovarn.png", logo(QStringLiteral("Tovarn"), QColor(200, 110, 20), 2)}};
    for (const auto &picture : pictures) {
        // The folder is not created here, so a missing one fails at the first picture. Pictures
        // saved before a failure stay.
        if (!picture.image.save(out.filePath(QLatin1String(picture.file)), "PNG")) {
            QTextStream(stderr) << "cannot write " << out.filePath(QLatin1String(picture.file)) << '\n';
            return 1;
        }
    }
    return 0;
}
