// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QBrush>
#include <QImage>
#include <QRect>
#include <QStringList>
#include <vector>

class QPagedPaintDevice;
class QPainter;

namespace kivet {

// One row of a table drawn as text: its cells and the background that marks it.
struct TableRow {
    QStringList cells;
    QBrush background;
};

// The pages being painted, top to bottom, with a new page when what comes does not fit. Every
// text stays text that a PDF reader finds.
class ReportPages {
public:
    ReportPages(QPagedPaintDevice& device, QPainter& painter);

    QPainter& painter() { return painter_; }
    // The width of the column being painted: the page's, outside beginColumns.
    int width() const { return width_; }
    int gap() const { return gap_; }
    // The height of `count` lines of text.
    int lines(int count) const;

    // Starts a new page when `height` does not fit below what is drawn.
    void makeRoom(int height);
    void newPage();
    // A line of text, wrapped at the page's width; `scale` sizes its font.
    void text(const QString& text, bool bold = false, double scale = 1.0);
    // A caption in bold, kept on one page with `roomBelow` of what follows.
    void heading(const QString& caption, int roomBelow);
    void space();
    // A band of `height` across the page for a figure, on one page; the caller paints in it.
    QRect band(int height);
    // `image` at `width` of the page's width, left-aligned; returns its rectangle.
    QRect image(const QImage& image, int width);
    // Columns side by side: each column() starts at the top where beginColumns was called, and
    // endColumns continues below the longest. A column never breaks to a new page.
    void beginColumns();
    void column(int left, int width);
    void endColumns();
    // A table as text. Columns get what their widest cell needs; the first, the names, takes
    // what is left and wraps. `numeric` columns are aligned right.
    void table(const QStringList& headers, const std::vector<TableRow>& rows,
               const std::vector<bool>& numeric);

private:
    QPagedPaintDevice& device_;
    QPainter& painter_;
    QRect page_;
    int gap_;
    int top_ = 0;
    int left_ = 0;
    int width_;
    bool inColumns_ = false;
    int columnsTop_ = 0;
    int columnsBottom_ = 0;
};

}  // namespace kivet
