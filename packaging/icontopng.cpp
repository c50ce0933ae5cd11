// SPDX-License-Identifier: MIT
// Writes one image of a Windows icon file as a PNG, for the desktop's themed icons.
//   icontopng ICON SIZE PNG
// The icon must hold an image of exactly SIZE×SIZE pixels: each size is drawn on its own pixel
// grid, and a scaled neighbour would blur it.
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = QCoreApplication::arguments();
    bool sizeOk = false;
    const int size = args.size() == 4 ? args.at(2).toInt(&sizeOk) : 0;
    if (!sizeOk || size <= 0) {
        err << "usage: icontopng ICON SIZE PNG\n";
        return 2;
    }

    QImageReader reader(args.at(1), "ico");
    const int count = reader.imageCount();
    if (count <= 0) {
        err << args.at(1) << ": " << reader.errorString() << '\n';
        return 1;
    }
    QImage found;
    for (int i = 0; i < count && found.isNull(); ++i) {
        if (!reader.jumpToImage(i))
            break;
        const QImage image = reader.read();
        if (image.width() == size && image.height() == size)
            found = image;
    }
    if (found.isNull()) {
        err << args.at(1) << " holds no " << size << "x" << size << " image\n";
        return 1;
    }
    if (!found.convertToFormat(QImage::Format_ARGB32).save(args.at(3), "PNG")) {
        err << "cannot write " << args.at(3) << '\n';
        return 1;
    }
    return 0;
}
