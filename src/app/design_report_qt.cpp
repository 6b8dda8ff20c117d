// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/design_report_qt.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QWidget>
#include <algorithm>

#include "app/main_window_qt.h"
#include "choke/choke_window_qt.h"
#include "impedance/graph_window_qt.h"
#include "kivet/version.h"

namespace kivet {

namespace {

class DesignReport {
    Q_DECLARE_TR_FUNCTIONS(DesignReport)
};

// Draws `widget` scaled to the page's width below `top`, on a new page when it does not fit;
// returns the bottom of what was drawn.
int drawWindow(QPdfWriter& writer, QPainter& painter, QWidget& widget, const QString& caption,
               int top) {
    const QRect page = painter.viewport();
    const int gap = writer.resolution() / 6;
    const QSize size = widget.size();
    const double scale = std::min(static_cast<double>(page.width()) / size.width(),
                                  static_cast<double>(page.height() - 4 * gap) / size.height());
    const int height = static_cast<int>(size.height() * scale);
    if (top + 2 * gap + height > page.height()) {
        writer.newPage();
        top = 0;
    }
    QFont heading = painter.font();
    heading.setBold(true);
    painter.setFont(heading);
    painter.drawText(QRect(0, top, page.width(), 2 * gap),
                     static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter), caption);
    heading.setBold(false);
    painter.setFont(heading);
    top += 2 * gap;
    painter.save();
    painter.translate(0, top);
    painter.scale(scale, scale);
    widget.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    painter.restore();
    return top + height + gap;
}

// A window drawn for the report only: shown off the screen, so that it refreshes from the record
// as it does when the user opens it.
void prepare(QWidget& widget) {
    widget.setAttribute(Qt::WA_DontShowOnScreen);
    widget.show();
    QCoreApplication::processEvents();
}

}  // namespace

QString writeDesignReport(const QString& path, CKivetDlg& window) {
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    writer.setResolution(300);
    writer.setTitle(DesignReport::tr("Отчёт о расчёте: %1").arg(window.designName()));
    writer.setCreator(QStringLiteral("kivet " KIVET_VERSION_STRING));
    QPainter painter;
    if (!painter.begin(&writer)) {
        return DesignReport::tr("Не удалось записать отчёт в файл «%1».")
            .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
    }
    QFont font(QStringLiteral("DejaVu Sans"), 10);
    painter.setFont(font);
    const QRect page = painter.viewport();
    const int line = writer.resolution() / 4;
    painter.drawText(QRect(0, 0, page.width(), line),
                     static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter),
                     DesignReport::tr("Отчёт о расчёте: %1").arg(window.designName()));
    // The date as numbers in ISO form, alike in every language and locale.
    painter.drawText(
        QRect(0, line, page.width(), line), Qt::AlignLeft | Qt::AlignVCenter,
        DesignReport::tr("kivet, версия %1; %2")
            .arg(QStringLiteral(KIVET_VERSION_STRING), QDate::currentDate().toString(Qt::ISODate)));
    int top = 3 * line;

    top =
        drawWindow(writer, painter, window, DesignReport::tr("Расчёт выпрямителя и фильтра"), top);
    Cchoke choke(window.state());
    prepare(choke);
    top =
        drawWindow(writer, painter, choke, DesignReport::tr("Конструктивный расчёт дросселя"), top);
    choke.hide();
    CGraph graph(window.state());
    prepare(graph);
    top = drawWindow(writer, painter, graph, DesignReport::tr("Выходное сопротивление"), top);
    graph.hide();
    if (QWidget* curves = window.designCurvesWindow(); curves != nullptr && curves->isVisible()) {
        top = drawWindow(writer, painter, *curves, DesignReport::tr("Графики зависимостей"), top);
    }
    if (QWidget* simulation = window.simulationWindow();
        simulation != nullptr && simulation->isVisible()) {
        drawWindow(writer, painter, *simulation, DesignReport::tr("Моделирование"), top);
    }
    painter.end();
    return {};
}

}  // namespace kivet
