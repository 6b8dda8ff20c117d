// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/report_pages_qt.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>

namespace kivet {

// Lays out text, tables, images and figures from top to bottom on the pages of a paged device, all
// through one cursor, top_, that each drawing call moves down. Blocks are measured first, then
// makeRoom decides on a page break, then they are drawn at the cursor. The painter must already be
// active, since the page rectangle comes from its viewport, and its current font is the body font
// from which sizes are scaled. Between beginColumns and endColumns the breaks are off and the same
// calls fill one column after another.
ReportPages::ReportPages(QPagedPaintDevice& device, QPainter& painter)
    : device_(device),
      painter_(painter),
      page_(painter.viewport()),
      gap_(device.logicalDpiY() / 6),
      width_(page_.width()) {}

int ReportPages::lines(int count) const {
    return count * painter_.fontMetrics().height();
}

// The test top_ > 0 keeps a block taller than a page from leaving a blank page before it. A block
// that ends exactly at the bottom stays: with a page height of 1000 and top_ at 900, a height of
// 100 fits and 101 breaks.
void ReportPages::makeRoom(int height) {
    if (!inColumns_ && top_ > 0 && top_ + height > page_.height()) {
        newPage();
    }
}

void ReportPages::beginColumns() {
    inColumns_ = true;
    columnsTop_ = top_;
    columnsBottom_ = top_;
}

void ReportPages::column(int left, int width) {
    // The end of the previous column is kept before the cursor goes back up. With a start at 100
    // and columns ending at 400 and 300, painting continues at 400.
    columnsBottom_ = std::max(columnsBottom_, top_);
    top_ = columnsTop_;
    left_ = left;
    width_ = width;
}

void ReportPages::endColumns() {
    // No column() call follows the last column, so its end is compared here.
    top_ = std::max(columnsBottom_, top_);
    inColumns_ = false;
    left_ = 0;
    width_ = page_.width();
}

void ReportPages::newPage() {
    device_.newPage();
    top_ = 0;
}

void ReportPages::text(const QString& text, bool bold, double scale) {
    const QFont body = painter_.font();
    QFont font = body;
    font.setBold(bold);
    font.setPointSizeF(body.pointSizeF() * scale);
    painter_.setFont(font);
    const int flags = static_cast<int>(Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
    // Measured with the scaled font already set and at the column's width, so that the wrapped
    // height is known before the page break is decided.
    const QRect bounds = painter_.boundingRect(QRect(0, 0, width_, page_.height()), flags, text);
    makeRoom(bounds.height());
    painter_.drawText(QRect(left_, top_, width_, bounds.height()), flags, text);
    top_ += bounds.height();
    painter_.setFont(body);
}

void ReportPages::heading(const QString& caption, int roomBelow) {
    // The gaps around the caption use one gap of the two; the other leaves room for its larger
    // font. A caption that wraps takes its second line from `roomBelow`.
    makeRoom(2 * gap_ + lines(1) + roomBelow);
    top_ += gap_ / 2;
    text(caption, true, 1.15);
    top_ += gap_ / 2;
}

void ReportPages::space() {
    top_ += gap_;
}

QRect ReportPages::band(int height) {
    makeRoom(height);
    const QRect band(left_, top_, width_, height);
    top_ += height + gap_ / 2;
    return band;
}

QRect ReportPages::image(const QImage& image, int width) {
    if (image.isNull()) {
        return {};
    }
    // Keeps the picture's proportions: 800 by 600 pixels at a width of 400 gives a height of 300.
    const int height =
        static_cast<int>(static_cast<double>(width) * image.height() / std::max(1, image.width()));
    makeRoom(height);
    const QRect target(left_, top_, width, height);
    painter_.drawImage(target, image);
    top_ += height + gap_ / 2;
    return target;
}

void ReportPages::table(const QStringList& headers, const std::vector<TableRow>& rows,
                        const std::vector<bool>& numeric) {
    // `headers` sets the number of columns and must not be empty; `numeric` needs an entry for
    // each of them. A row with fewer cells is filled with blanks, because value() returns an empty
    // string past the end.
    const int columns = static_cast<int>(headers.size());
    const int padding = gap_ / 4;
    const QFont body = painter_.font();
    // A size smaller than the text's, so that the names rarely need a second line.
    QFont plain = body;
    plain.setPointSizeF(body.pointSizeF() * 0.9);
    QFont bold = plain;
    bold.setBold(true);
    // Measured by the painter itself, which knows how the device lays text out.
    const auto measure = [&](const QString& text, const QFont& font, int width) {
        painter_.setFont(font);
        return painter_.boundingRect(QRect(0, 0, width, page_.height()),
                                     static_cast<int>(Qt::TextWordWrap), text);
    };
    std::vector<int> widths(static_cast<std::size_t>(columns), 0);
    for (int c = 0; c < columns; ++c) {
        int& width = widths[static_cast<std::size_t>(c)];
        width = measure(headers.at(c), bold, width_).width();
        for (const TableRow& row : rows) {
            width = std::max(width, measure(row.cells.value(c), plain, width_).width());
        }
        width += 2 * padding;
    }
    int others = 0;
    for (int c = 1; c < columns; ++c) {
        others += widths[static_cast<std::size_t>(c)];
    }
    // With a width of 1000, other columns of 700 and names of 400, the names get 300 and wrap.
    // They never get less than a fifth of the width.
    widths[0] = std::max(width_ / 5, std::min(widths[0], width_ - others));

    const auto drawRow = [&](const QStringList& cells, const QBrush& background, bool header) {
        const QFont& font = header ? bold : plain;
        int height = 0;
        for (int c = 0; c < columns; ++c) {
            const int width = widths[static_cast<std::size_t>(c)] - 2 * padding;
            height = std::max(height, measure(cells.value(c), font, width).height());
        }
        painter_.setFont(font);
        height += padding;
        // The height of the tallest cell is known by now, so a row moves to the next page whole.
        makeRoom(height);
        int left = left_;
        for (int c = 0; c < columns; ++c) {
            const int width = widths[static_cast<std::size_t>(c)];
            const QRect cell(left, top_, width, height);
            if (background.style() != Qt::NoBrush) {
                painter_.fillRect(cell, background);
            }
            const Qt::Alignment alignment =
                (numeric[static_cast<std::size_t>(c)] ? Qt::AlignRight : Qt::AlignLeft) |
                Qt::AlignVCenter;
            painter_.drawText(cell.adjusted(padding, 0, -padding, 0),
                              static_cast<int>(alignment | Qt::TextWordWrap), cells.value(c));
            left += width;
        }
        painter_.drawLine(left_, top_ + height, left, top_ + height);
        top_ += height;
    };
    drawRow(headers, QBrush(), true);
    for (const TableRow& row : rows) {
        drawRow(row.cells, row.background, false);
    }
    // Measuring and drawing both leave their own font in the painter, and later text is scaled
    // from the font found there.
    painter_.setFont(body);
    top_ += gap_ / 2;
}

}  // namespace kivet
