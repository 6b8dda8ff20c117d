// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/rendered_pictures_qt.h"

#include <QByteArray>
#include <QDateTime>
#include <QFileInfo>
#include <QPixmapCache>
#include <QResource>
#include <cstring>

namespace kivet {

namespace {

SvgRenderer& installedRenderer() {
    static SvgRenderer renderer = nullptr;
    return renderer;
}

template <typename T>
QString cacheKeyHex(T value) {
    // As Qt writes numbers into its pixmap cache keys: byte by byte in memory order, low digit
    // first.
    static constexpr char kDigits[] = "0123456789abcdef";
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    QString hex;
    for (const unsigned char byte : bytes) {
        hex += QLatin1Char(kDigits[byte & 0xfu]);
        hex += QLatin1Char(kDigits[byte >> 4u]);
    }
    return hex;
}

}  // namespace

// Three 32-bit words, the mark and the size, then the premultiplied ARGB pixels as a QImage holds
// them in memory.
QImage renderedPicture(const QString& name) {
    const QResource resource(QStringLiteral(":/kivet/rendered/") + name + QStringLiteral(".argb"));
    const QByteArray data = resource.uncompressedData();
    quint32 header[3] = {};
    if (data.size() < static_cast<qsizetype>(sizeof header)) {
        return {};
    }
    std::memcpy(header, data.constData(), sizeof header);
    const auto width = static_cast<int>(header[1]);
    const auto height = static_cast<int>(header[2]);
    if (header[0] != 0x4b415247u || width <= 0 || height <= 0 ||
        data.size() != static_cast<qsizetype>(sizeof header) + qsizetype{4} * width * height) {
        return {};
    }
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    std::memcpy(image.bits(), data.constData() + sizeof header,
                static_cast<size_t>(image.sizeInBytes()));
    return image;
}

void setSvgRenderer(SvgRenderer renderer) {
    installedRenderer() = renderer;
}

SvgRenderer svgRenderer() {
    return installedRenderer();
}

void primeGroupBoxFrame() {
    // QPixmap's reading of a file looks in the pixmap cache first, under a key made of the file's
    // path, time and size; the Fusion style reads its group box frame that way. Should a Qt
    // version make the key otherwise, the style reads the PNG as before.
    const QImage frame = renderedPicture(QStringLiteral("fusion_groupbox"));
    const QFileInfo info(
        QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png"));
    if (frame.isNull() || !info.exists()) {
        return;
    }
    const QString key = QStringLiteral("qt_pixmap") + info.absoluteFilePath() +
                        cacheKeyHex(static_cast<uint>(info.lastModified().toSecsSinceEpoch())) +
                        cacheKeyHex(static_cast<quint64>(info.size())) +
                        cacheKeyHex(uint{0} /* QPlatformPixmap::PixmapType */);
    QPixmapCache::insert(key, QPixmap::fromImage(frame));
}

}  // namespace kivet
