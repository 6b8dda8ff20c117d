// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace kivet {

// The SVG pictures of the template windows and the icon are rendered once, at build time
// (resources/render_pictures_qt.cpp), and kept as raw pixels, so that showing them at start-up
// needs neither the SVG library nor an image decoder (Qt's image reader loads every format plugin
// it has, the SVG one among them, before it decodes a file of its own).

// The picture the build rendered under `name` (":/kivet/rendered/<name>.argb"), or a null image.
QImage renderedPicture(const QString& name);

// What draws an SVG picture at another size or device pixel ratio than the build rendered: the
// late windows module offers it, so that the SVG library is mapped only when one is needed.
using SvgRenderer = QPixmap (*)(const QString& path, QSize size, qreal devicePixelRatio);
void setSvgRenderer(SvgRenderer renderer);
SvgRenderer svgRenderer();

// Puts the Fusion style's group box frame, as the build read it, where the style looks first, so
// that the first group box drawn reads no image file. Does nothing if Qt names it otherwise.
void primeGroupBoxFrame();

}  // namespace kivet
