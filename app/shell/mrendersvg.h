#pragma once

#include <QImage>
#include <QObject>
#include <QString>

// Turns an SVG file into a transparent image of a fixed size; the drawing is
// stretched to the size. A file that cannot be read gives the empty image.
class MRenderSvg : public QObject
{
    Q_OBJECT
public:
    explicit MRenderSvg(QObject *parent = nullptr);

    static QImage render(QString svgFile, int width, int height);
};
