#include "resources/ProjectIcons.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace {

QString PicturePath(const QString& name)
{
    return QStringLiteral(":/icons/") + name + QStringLiteral(".svg");
}

QIcon IconAtScales(const QString& name, QSize size, std::initializer_list<int> scales)
{
    QIcon icon;
    for (int scale : scales) {
        QImage image = RenderPicture(name, size * scale);
        if (image.isNull())
            return {};
        QPixmap pixmap = QPixmap::fromImage(image);
        pixmap.setDevicePixelRatio(scale);
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

QImage RenderPicture(const QString& name, QSize size)
{
    QSvgRenderer renderer(PicturePath(name));
    if (!renderer.isValid())
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    return image;
}

QIcon ToolbarPicture(const QString& name)
{
    return IconAtScales(name, kToolbarPictureSize, {1, 2});
}

QIcon ProgramIcon()
{
    QIcon icon;
    for (int side : {16, 32, 48, 64, 128, 256}) {
        QImage image = RenderPicture(QStringLiteral("ulvane"), QSize(side, side));
        if (image.isNull())
            return {};
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}
