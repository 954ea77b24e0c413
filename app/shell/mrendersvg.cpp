/*
 * Draws an SVG file into a new ARGB image of the requested size.
 */
#include "mrendersvg.h"

#include <QPainter>
#include <QSvgRenderer>

MRenderSvg::MRenderSvg(QObject *parent)
    : QObject(parent)
{
}

QImage MRenderSvg::render(QString svgFile, int width, int height)
{
    QSvgRenderer renderer(svgFile);
    QImage image(width, height, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it is cleared first.
    image.fill(0);
    if (renderer.isValid()) {
        QPainter painter(&image);
        renderer.render(&painter);
    }
    return image;
}
