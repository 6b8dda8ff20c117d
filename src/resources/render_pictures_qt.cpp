// SPDX-License-Identifier: GPL-3.0-or-later
// A build tool: renders the SVG pictures of the template windows once, at build time, so that the
// program shows them without loading the SVG renderer at start-up.
// Usage: kivet_render_pictures OUT_DIR ICON_SVG PICTURE_SVG...
//   writes OUT_DIR/icon-N.argb for the icon at the sizes a window icon is asked for, and
//   OUT_DIR/<name>.argb and <name>@2x.argb for each picture at its own size, at device pixel
//   ratios 1 and 2. It renders as the SVG renderer in the program would: transparent premultiplied
//   ARGB, the picture's default size in logical pixels.
// The files hold the pixels as they are in memory (the format of ui/dialog_builder_qt.cpp's
// renderedPicture): no image decoder, and so none of Qt's image format plugins, is needed to show
// them, and they are exact. The tool runs on the build machine, so they are in its byte order.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

namespace {

bool write(const QImage& image, const QString& out) {
    QFile file(out);
    const quint32 header[3] = {0x4b415247u /* KARG */, static_cast<quint32>(image.width()),
                               static_cast<quint32>(image.height())};
    const auto bytes = static_cast<qint64>(image.sizeInBytes());
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(header), sizeof header) != sizeof header ||
        file.write(reinterpret_cast<const char*>(image.constBits()), bytes) != bytes) {
        std::fprintf(stderr, "kivet_render_pictures: cannot write %s\n", qPrintable(out));
        return false;
    }
    return true;
}

bool render(const QString& svg, QSize size, qreal ratio, const QString& out) {
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "kivet_render_pictures: cannot read %s\n", qPrintable(svg));
        return false;
    }
    const QSize natural = size.isValid() ? size : renderer.defaultSize();
    QImage image(natural * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(natural)));
    }
    return write(image, out);
}

}  // namespace

int main(int argc, char** argv) {
    // The pictures carry words, which need the font database of a GUI application; the style's
    // pictures come with Qt Widgets.
    QApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 3) {
        std::fputs("usage: kivet_render_pictures OUT_DIR ICON_SVG PICTURE_SVG...\n", stderr);
        return 2;
    }
    const QDir out(args.at(1));
    bool ok = true;
    for (const int size : {16, 24, 32, 48, 64, 128}) {
        ok = render(args.at(2), QSize(size, size), 1.0,
                    out.filePath(QStringLiteral("icon-%1.argb").arg(size))) &&
             ok;
    }
    for (qsizetype i = 3; i < args.size(); ++i) {
        const QString name = QFileInfo(args.at(i)).completeBaseName();
        ok = render(args.at(i), QSize(), 1.0, out.filePath(name + QStringLiteral(".argb"))) && ok;
        ok =
            render(args.at(i), QSize(), 2.0, out.filePath(name + QStringLiteral("@2x.argb"))) && ok;
    }
    // The frame of a group box under the Fusion style, as QPixmap would hold it once read: read
    // by the program, it would make Qt's image reader load every format plugin (and with them
    // the SVG library) at the first paint.
    const QImage frame(
        QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png"));
    if (!frame.isNull()) {
        ok = write(frame.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                   out.filePath(QStringLiteral("fusion_groupbox.argb"))) &&
             ok;
    }
    return ok ? 0 : 1;
}
