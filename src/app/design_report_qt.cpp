// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/design_report_qt.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTableWidget>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <vector>

#include "app/main_window_qt.h"
#include "choke/choke_window_qt.h"
#include "impedance/graph_window_qt.h"
#include "kivet/version.h"
#include "ratings/part_ratings_window_qt.h"
#include "ratings/rating_texts_qt.h"

namespace kivet {

namespace {

class DesignReport {
    Q_DECLARE_TR_FUNCTIONS(DesignReport)
};

const QMarginsF kPageMargins(15, 15, 15, 15);

// A picture of a window has this many pixels for each of the window's own: enough for a
// printed page, small enough to keep a report's size reasonable.
constexpr int kPictureScale = 3;

// One row of a table drawn as text: its cells and the background the window marks it with.
struct TableRow {
    QStringList cells;
    QBrush background;
};

// The pages being painted, top to bottom, with a new page when what comes does not fit.
class ReportPages {
public:
    ReportPages(QPagedPaintDevice& device, QPainter& painter)
        : device_(device),
          painter_(painter),
          page_(painter.viewport()),
          gap_(device.logicalDpiY() / 6) {}

    // The height of `count` lines of text.
    int lines(int count) const { return count * painter_.fontMetrics().height(); }

    // Starts a new page when `height` does not fit below what is drawn.
    void makeRoom(int height) {
        if (top_ > 0 && top_ + height > page_.height()) {
            device_.newPage();
            top_ = 0;
        }
    }

    // A line of text, wrapped at the page's width.
    void text(const QString& text, bool bold = false) {
        QFont font = painter_.font();
        font.setBold(bold);
        painter_.setFont(font);
        const int flags = static_cast<int>(Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
        const QRect bounds =
            painter_.boundingRect(QRect(0, 0, page_.width(), page_.height()), flags, text);
        makeRoom(bounds.height());
        painter_.drawText(QRect(0, top_, page_.width(), bounds.height()), flags, text);
        top_ += bounds.height();
        font.setBold(false);
        painter_.setFont(font);
    }

    void heading(const QString& caption, int roomBelow) {
        makeRoom(2 * gap_ + roomBelow);
        top_ += gap_ / 2;
        text(caption, true);
        top_ += gap_ / 2;
    }

    void space() { top_ += gap_; }

    // `widget` scaled to the page's width, whole on one page.
    void window(QWidget& widget, const QString& caption, WindowDrawing drawing) {
        const QSize size = widget.size();
        const double scale =
            std::min(static_cast<double>(page_.width()) / size.width(),
                     static_cast<double>(page_.height() - 4 * gap_) / size.height());
        const int height = static_cast<int>(size.height() * scale);
        heading(caption, height);
        if (drawing == WindowDrawing::AsPicture) {
            QImage picture(size * kPictureScale, QImage::Format_RGB32);
            picture.setDevicePixelRatio(kPictureScale);
            picture.fill(Qt::white);
            widget.render(&picture, QPoint(), QRegion(),
                          QWidget::DrawWindowBackground | QWidget::DrawChildren);
            painter_.drawImage(QRectF(0, top_, size.width() * scale, size.height() * scale),
                               picture);
        } else {
            painter_.save();
            painter_.translate(0, top_);
            painter_.scale(scale, scale);
            widget.render(&painter_, QPoint(), QRegion(), QWidget::DrawChildren);
            painter_.restore();
        }
        top_ += height + gap_;
    }

    // A table as text: every cell stays text a reader can find. Columns get what their widest
    // cell needs; the first, the names, takes what is left and wraps. `numeric` columns are
    // aligned right.
    void table(const QStringList& headers, const std::vector<TableRow>& rows,
               const std::vector<bool>& numeric) {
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
            width = measure(headers.at(c), bold, page_.width()).width();
            for (const TableRow& row : rows) {
                width = std::max(width, measure(row.cells.value(c), plain, page_.width()).width());
            }
            width += 2 * padding;
        }
        int others = 0;
        for (int c = 1; c < columns; ++c) {
            others += widths[static_cast<std::size_t>(c)];
        }
        widths[0] = std::max(page_.width() / 5, std::min(widths[0], page_.width() - others));

        const auto drawRow = [&](const QStringList& cells, const QBrush& background, bool header) {
            const QFont& font = header ? bold : plain;
            int height = 0;
            for (int c = 0; c < columns; ++c) {
                const int width = widths[static_cast<std::size_t>(c)] - 2 * padding;
                height = std::max(height, measure(cells.value(c), font, width).height());
            }
            painter_.setFont(font);
            height += padding;
            makeRoom(height);
            int left = 0;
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
            painter_.drawLine(0, top_ + height, left, top_ + height);
            top_ += height;
        };
        drawRow(headers, QBrush(), true);
        for (const TableRow& row : rows) {
            drawRow(row.cells, row.background, false);
        }
        painter_.setFont(body);
        top_ += gap_ / 2;
    }

private:
    QPagedPaintDevice& device_;
    QPainter& painter_;
    QRect page_;
    int gap_;
    int top_ = 0;
};

// A window drawn for the report only: shown off the screen, so that it refreshes from the record
// as it does when the user opens it.
void prepare(QWidget& widget) {
    widget.setAttribute(Qt::WA_DontShowOnScreen);
    widget.show();
    QCoreApplication::processEvents();
}

// A text typed wrong counts: the report lists it.
bool hasRatings(const RatingsDesign& design) {
    return std::any_of(ratingTable().begin(), ratingTable().end(), [&](const RatingInfo& info) {
        return !design.ratings.text(info.id).empty();
    });
}

// The part ratings as their window shows them: when it is open, with what it shows (the stresses
// of its last simulation too); otherwise as it would show the design's ratings when opened.
void drawRatings(ReportPages& pages, CKivetDlg& window) {
    RatingsDesign& design = window.sections().ratings;
    if (!hasRatings(design)) {
        return;
    }
    std::unique_ptr<PartRatingsWindow> made;
    PartRatingsWindow* ratings = window.partRatingsWindow();
    if (ratings == nullptr) {
        made = std::make_unique<PartRatingsWindow>(window.state(), design, nullptr);
        ratings = made.get();
    }
    // Not alone at the foot of a page: with the head of the table and a few rows.
    pages.heading(ratings->windowTitle(), pages.lines(5));

    // As typed, a text that is no rating too; the window's list below says why each is none.
    std::vector<TableRow> entered;
    for (const RatingInfo& info : ratingTable()) {
        if (const std::string typed = design.ratings.text(info.id); !typed.empty()) {
            entered.push_back({{RatingTexts::partName(info.part), RatingTexts::ratingName(info.id),
                                QString::fromStdString(typed)},
                               QBrush()});
        }
    }
    pages.table({DesignReport::tr("Элемент"), DesignReport::tr("Допустимое значение"),
                 DesignReport::tr("Введено")},
                entered, {false, false, true});
    if (const QString problems = ratings->errorsLabel()->text(); !problems.isEmpty()) {
        pages.text(problems);
    }

    const QTableWidget& table = *ratings->table();
    QStringList headers;
    std::vector<bool> numeric;
    for (int c = 0; c < table.columnCount(); ++c) {
        const QTableWidgetItem* header = table.horizontalHeaderItem(c);
        headers.append(header != nullptr ? header->text() : QString());
    }
    std::vector<TableRow> lines;
    for (int r = 0; r < table.rowCount(); ++r) {
        TableRow row;
        for (int c = 0; c < table.columnCount(); ++c) {
            const QTableWidgetItem* item = table.item(r, c);
            row.cells.append(item != nullptr ? item->text() : QString());
            if (item != nullptr && item->background().style() != Qt::NoBrush) {
                row.background = item->background();
            }
        }
        lines.push_back(row);
    }
    for (int c = 0; c < table.columnCount(); ++c) {
        const QTableWidgetItem* item = table.rowCount() > 0 ? table.item(0, c) : nullptr;
        numeric.push_back(item != nullptr && (item->textAlignment() & Qt::AlignRight) != 0);
    }
    pages.space();
    pages.table(headers, lines, numeric);
    pages.text(ratings->summaryLabel()->text(), true);
    pages.text(ratings->dropLabel()->text());
}

}  // namespace

bool paintDesignReport(QPagedPaintDevice& device, CKivetDlg& window, WindowDrawing drawing) {
    QPainter painter;
    if (!painter.begin(&device)) {
        return false;
    }
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    ReportPages pages(device, painter);
    pages.text(reportTitle(window));
    // The date as numbers in ISO form, alike in every language and locale.
    pages.text(
        DesignReport::tr("kivet, версия %1; %2")
            .arg(QStringLiteral(KIVET_VERSION_STRING), QDate::currentDate().toString(Qt::ISODate)));
    pages.space();

    pages.window(window, DesignReport::tr("Расчёт выпрямителя и фильтра"), drawing);
    Cchoke choke(window.state());
    prepare(choke);
    pages.window(choke, DesignReport::tr("Конструктивный расчёт дросселя"), drawing);
    choke.hide();
    CGraph graph(window.state());
    prepare(graph);
    pages.window(graph, DesignReport::tr("Выходное сопротивление"), drawing);
    graph.hide();
    if (QWidget* curves = window.designCurvesWindow(); curves != nullptr && curves->isVisible()) {
        pages.window(*curves, DesignReport::tr("Графики зависимостей"), drawing);
    }
    if (QWidget* simulation = window.simulationWindow();
        simulation != nullptr && simulation->isVisible()) {
        pages.window(*simulation, DesignReport::tr("Моделирование"), drawing);
    }
    drawRatings(pages, window);
    return painter.end();
}

QString writeDesignReport(const QString& path, CKivetDlg& window) {
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(kPageMargins, QPageLayout::Millimeter);
    writer.setResolution(300);
    writer.setTitle(reportTitle(window));
    writer.setCreator(QStringLiteral("kivet " KIVET_VERSION_STRING));
    if (!paintDesignReport(writer, window, WindowDrawing::AsItself)) {
        return DesignReport::tr("Не удалось записать отчёт в файл «%1».")
            .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
    }
    return {};
}

QString reportTitle(const CKivetDlg& window) {
    return DesignReport::tr("Отчёт о расчёте: %1").arg(window.designName());
}

QMarginsF reportPageMargins() {
    return kPageMargins;
}

}  // namespace kivet
