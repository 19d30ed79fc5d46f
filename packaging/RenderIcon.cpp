// Renders the program's icon, as compiled in, to a PNG of one size for the
// icon theme folders of an installed tree: render-icon SIDE OUT.png
#include <QGuiApplication>
#include <QImage>
#include <cstdio>

#include "resources/ProjectIcons.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: render-icon SIDE OUT.png\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    const int side = QString::fromLocal8Bit(argv[1]).toInt();
    const QImage image = side > 0 ? RenderPicture(QStringLiteral("ulvane"), QSize(side, side)) : QImage();
    if (image.isNull()) {
        std::fprintf(stderr, "render-icon: cannot draw the icon at %s\n", argv[1]);
        return 1;
    }
    return image.save(QString::fromLocal8Bit(argv[2]), "PNG") ? 0 : 1;
}
