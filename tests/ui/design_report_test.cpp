// SPDX-License-Identifier: GPL-3.0-or-later
// kivet --report on a design file: the PDF's text holds every input and result exactly as the
// main window shows them, and the part ratings with their verdicts when the design has any; its
// pages render.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "app/design_report_qt.h"
#include "app/main_window_qt.h"
#include "kivet/version.h"
#include "project/project_io_qt.h"
#include "ratings/part_ratings_window_qt.h"
#include "ratings/ratings_design.h"
#include "report_test_support.h"
#include "resources/control_ids.h"
#include "resources/dialog_template.h"
#include "simulation/simulation_window_qt.h"
#include "state/field_text.h"
#include "sweep/design_curves_window_qt.h"
#include "ui/language_qt.h"
#include "ui_test_support.h"

namespace kivet {
namespace {

// The report of the design file `design`, written by the program as a script runs it; empty when
// that fails.
QString writeReport(const QTemporaryDir& dir, const QString& design) {
    const QString pdf = dir.filePath(QFileInfo(design).completeBaseName() + QStringLiteral(".pdf"));
    int status = 0;
    test::runProgram(QStringLiteral(KIVET_BINARY),
                     {QStringLiteral("--language"), QStringLiteral("ru"),
                      QStringLiteral("--report"), pdf, design},
                     status);
    return status == 0 ? pdf : QString();
}

// The first line of `text` that holds `part`, or with its blanks simplified `cells`, or an empty
// string.
QString lineWith(const QString& text, const QString& part, const QString& cells = {}) {
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (line.contains(part) && (cells.isEmpty() || line.simplified().contains(cells))) {
            return line;
        }
    }
    return {};
}

TEST(DesignReport, HoldsEveryTextOfTheMainWindowAndRenders) {
    if (!test::havePdfTools()) {
        GTEST_SKIP() << "poppler-utils missing (scripts/install-deps.sh installs them)";
    }
    test::ReportScene scene;
    ASSERT_TRUE(scene.dir.isValid());
    QTemporaryDir& dir = scene.dir;
    DesignState& state = scene.state;
    CKivetDlg& window = scene.window;
    const QString design = dir.filePath(QStringLiteral("start.kivet"));
    ASSERT_TRUE(saveKivetFile(design, state, window.sections().all()).ok);
    window.OnActivate();

    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    int status = 0;
    test::runProgram(QStringLiteral(KIVET_BINARY),
                     {QStringLiteral("--language"), QStringLiteral("ru"),
                      QStringLiteral("--report"), pdf, design},
                     status);
    ASSERT_EQ(status, 0);
    // Every input, result and verdict on the first page.
    const QString text =
        test::runProgram(QStringLiteral("pdftotext"),
                         {QStringLiteral("-layout"), QStringLiteral("-f"), QStringLiteral("1"),
                          QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")},
                         status);
    ASSERT_EQ(status, 0);
    int checked = 0;
    for (const ControlTemplate& control : mainDialogTemplate().controls) {
        if (control.kind != ControlKind::Edit) {
            continue;
        }
        const QString shown = window.edit(control.id)->text().trimmed();
        if (shown.isEmpty()) {
            continue;
        }
        ++checked;
        EXPECT_TRUE(text.contains(shown)) << control.id << ": " << shown.toStdString();
    }
    EXPECT_GE(checked, 19);  // nine inputs and ten results
    EXPECT_TRUE(text.contains(QStringLiteral(KIVET_VERSION_STRING)));
    // A design with no ratings entered has no ratings in its report.
    const QString whole = test::pdfText(pdf, true);
    EXPECT_FALSE(whole.contains(QStringLiteral("Элементы и их допустимые значения")));
    EXPECT_FALSE(whole.contains(QStringLiteral("Оценка")));
    // No window is on paper: none of their buttons, and no picture but the schematic.
    for (const char* button : {"Конструктивный расчет", "Вых. сопротивление", "Сохранить проект",
                               "Открыть проект", "Перенести результат", "Закрыть"}) {
        EXPECT_FALSE(whole.contains(QString::fromUtf8(button))) << button;
    }
    const QString images =
        test::runProgram(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}, status);
    ASSERT_EQ(status, 0);
    qsizetype pictures = 0;
    for (const QString& line : images.split(QLatin1Char('\n'))) {
        pictures += line.simplified().section(QLatin1Char(' '), 2, 2) == QStringLiteral("image");
    }
    EXPECT_EQ(pictures, 1) << images.toStdString();

    test::runProgram(QStringLiteral("pdftoppm"),
                     {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-png"), pdf,
                      dir.filePath(QStringLiteral("page"))},
                     status);
    ASSERT_EQ(status, 0);
    const QStringList pages =
        QDir(dir.path()).entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name);
    ASSERT_GE(pages.size(), 2);
    for (const QString& page : pages) {
        EXPECT_GT(QFile(dir.filePath(page)).size(), 1000) << page.toStdString();
    }
}

// The ratings of the default design known by hand (U = 400 V, Io = 0.2 A): 2 sqrt 2 U = 1131.4 V
// against the valve's peak inverse voltage, U sqrt 2 = 565.7 V against the capacitor, Io against
// the choke's DC current. The transformer's resistance limits nothing: it is listed only.
TEST(DesignReport, HoldsThePartRatingsWithTheirStressesAndVerdicts) {
    if (!test::havePdfTools()) {
        GTEST_SKIP() << "poppler-utils missing (scripts/install-deps.sh installs them)";
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    DesignState state;
    RatingsDesign ratings;
    ratings.ratings[RatingId::PeakInverseVoltage] = 1550.0;
    ratings.ratings[RatingId::CapacitorVoltage] = 450.0;
    ratings.ratings[RatingId::ChokeDcCurrent] = 0.21;
    ratings.ratings[RatingId::SecondaryResistance] = 85.5;
    QString pdf;
    {
        CKivetDlg window(state);
        window.sections().ratings = ratings;
        const QString design = dir.filePath(QStringLiteral("rated.kivet"));
        const bool saved = saveKivetFile(design, state, window.sections().all()).ok;
        window.sections().ratings = RatingsDesign{};
        ASSERT_TRUE(saved);
        pdf = writeReport(dir, design);
    }
    ASSERT_FALSE(pdf.isEmpty());
    const QString text = test::pdfText(pdf, true);
    // A long name may take a second line of its cell, which the reading order keeps together.
    const QString flowing = test::pdfText(pdf, false).simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("Элементы и их допустимые значения")));

    const struct {
        const char* part;
        const char* value;
    } entered[] = {
        {"Обратное напряжение (амплитуда), В", "1550"},
        {"Номинальное напряжение, В", "450"},
        {"Номинальный постоянный ток, А", "0.21"},
        {"Сопротивление постоянному току, Ом", "85.5"},
    };
    for (const auto& e : entered) {
        EXPECT_TRUE(lineWith(text, QString::fromUtf8(e.part)).contains(QString::fromUtf8(e.value)))
            << e.part;
    }

    const struct {
        const char* stress;
        const char* load;
        const char* rating;
        const char* margin;
        const char* verdict;
    } checked[] = {
        {"Обратное напряжение вентиля, В", "1131.4", "1550.0", "27.0", "в пределах"},
        {"Наибольшее напряжение конденсатора, В", "565.7", "450.0", "-25.7", "превышено"},
        {"Постоянный ток дросселя, А", "0.200", "0.210", "4.8", "близко к пределу"},
        {"Выпрямленный ток, А", "0.200", "—", "—", "не проверяется"},
    };
    // The cells of one row stay on one line.
    for (const auto& c : checked) {
        EXPECT_TRUE(flowing.contains(QString::fromUtf8(c.stress))) << c.stress;
        const QString cells = QStringLiteral("%1 %2 %3 %4")
                                  .arg(QString::fromUtf8(c.load), QString::fromUtf8(c.rating),
                                       QString::fromUtf8(c.margin), QString::fromUtf8(c.verdict));
        EXPECT_FALSE(lineWith(text, QString::fromUtf8(c.verdict), cells).isEmpty()) << c.stress;
    }
    EXPECT_TRUE(text.contains(QStringLiteral("Допустимые значения превышены.")));
}

// The first page sums up what passes and what does not, by how much, with the rectifier, its
// model and the assumptions: the default design (K = Io - H I1 = 100 mA of Io = 200 mA, L = 7 H
// against Lmin = 3.82 H) with the capacitor rated below the no-load crest U sqrt 2 = 565.7 V.
TEST(DesignReport, TheFirstPageSumsUpTheVerdictsWithTheirMargins) {
    if (!test::havePdfTools()) {
        GTEST_SKIP() << "poppler-utils missing (scripts/install-deps.sh installs them)";
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    DesignState state;
    RatingsDesign ratings;
    ratings.ratings[RatingId::CapacitorVoltage] = 450.0;
    ratings.ratings[RatingId::ChokeDcCurrent] = 0.21;
    QString pdf;
    {
        CKivetDlg window(state);
        window.sections().ratings = ratings;
        const QString design = dir.filePath(QStringLiteral("verdicts.kivet"));
        const bool saved = saveKivetFile(design, state, window.sections().all()).ok;
        window.sections().ratings = RatingsDesign{};
        ASSERT_TRUE(saved);
        pdf = writeReport(dir, design);
    }
    ASSERT_FALSE(pdf.isEmpty());
    int status = 0;
    const QString first =
        test::runProgram(QStringLiteral("pdftotext"),
                         {QStringLiteral("-layout"), QStringLiteral("-f"), QStringLiteral("1"),
                          QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")},
                         status);
    ASSERT_EQ(status, 0);
    const QString flowing = first.simplified();
    EXPECT_TRUE(first.contains(QStringLiteral("Отчёт о расчёте: verdicts.kivet")));
    EXPECT_TRUE(first.contains(QStringLiteral(KIVET_VERSION_STRING)));
    EXPECT_TRUE(first.contains(QStringLiteral("Итоги проверок")));
    EXPECT_TRUE(first.contains(QStringLiteral("Итог: не пройдено проверок: 1.")));
    const struct {
        const char* found;
        const char* margin;
        const char* verdict;
    } rows[] = {
        {"K = 100.00 мА", "50.0 %", "выполнено"},
        {"L = 7.00 Гн, Lmin = 3.82 Гн", "45.5 %", "выполнено"},
        {"565.7 при допустимом 450.0", "-25.7 %", "превышено"},
        {"0.200 при допустимом 0.210", "4.8 %", "близко к пределу"},
    };
    for (const auto& r : rows) {
        const QString cells = QStringLiteral("%1 %2 %3")
                                  .arg(QString::fromUtf8(r.found), QString::fromUtf8(r.margin),
                                       QString::fromUtf8(r.verdict));
        EXPECT_FALSE(lineWith(first, QString::fromUtf8(r.found), cells).isEmpty()) << r.found;
    }
    EXPECT_TRUE(flowing.contains(QStringLiteral("Допустимые значения превышены.")));
    EXPECT_TRUE(flowing.contains(QStringLiteral("Моделирование не выполняло")));
    EXPECT_TRUE(
        flowing.contains(QStringLiteral("Выпрямитель: двухполупериодный со средней точкой")));
    EXPECT_TRUE(
        flowing.contains(QStringLiteral("идеальный диод, всё R последовательно (как в расчёте)")));
    EXPECT_TRUE(flowing.contains(QStringLiteral("Сеть: 220.00 В, 50.00 Гц")));
}

// Texts that are no ratings are in the report as typed, each with why it is not checked; a
// design with nothing else entered has its ratings page for them.
TEST(DesignReport, ListsTheRatingsTypedWrong) {
    if (!test::havePdfTools()) {
        GTEST_SKIP() << "poppler-utils missing (scripts/install-deps.sh installs them)";
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    DesignState state;
    const struct {
        const char* part;
        const char* name;
        const char* typed;
        const char* why;
        RatingId rating;
    } wrong[] = {
        {"Выпрямитель (на один анод)", "Обратное напряжение (амплитуда), В", "450,5",
         "не число, не проверяется", RatingId::PeakInverseVoltage},
        {"Конденсатор", "Номинальное напряжение, В", "abc", "не число, не проверяется",
         RatingId::CapacitorVoltage},
        {"Дроссель", "Номинальный постоянный ток, А", "0", "нулевое значение, не проверяется",
         RatingId::ChokeDcCurrent},
        {"Трансформатор (на полуобмотку)", "Номинальный действующий ток, А", "-0.2",
         "отрицательное значение, не проверяется", RatingId::SecondaryRmsCurrent},
        {"Трансформатор (на полуобмотку)", "Сопротивление постоянному току, Ом", "85,5",
         "не число, в моделировании не учитывается", RatingId::SecondaryResistance},
    };
    RatingsDesign ratings;
    for (const auto& w : wrong) {
        ratings.ratings.setText(w.rating, w.typed);
    }
    QString pdf;
    {
        CKivetDlg window(state);
        window.sections().ratings = ratings;
        const QString design = dir.filePath(QStringLiteral("wrong.kivet"));
        const bool saved = saveKivetFile(design, state, window.sections().all()).ok;
        window.sections().ratings = RatingsDesign{};
        ASSERT_TRUE(saved);
        pdf = writeReport(dir, design);
    }
    ASSERT_FALSE(pdf.isEmpty());
    const QString text = test::pdfText(pdf, true);
    EXPECT_TRUE(text.contains(QStringLiteral("Элементы и их допустимые значения")));
    const QString flowing = test::pdfText(pdf, false).simplified();
    for (const auto& w : wrong) {
        const QString name = QString::fromUtf8(w.name);
        const QString typed = QString::fromUtf8(w.typed);
        EXPECT_FALSE(lineWith(text, name, name + QLatin1Char(' ') + typed).isEmpty()) << w.name;
        const QString why = QStringLiteral("%1 — %2: %3")
                                .arg(QString::fromUtf8(w.part), name, QString::fromUtf8(w.why));
        EXPECT_TRUE(flowing.contains(why)) << why.toStdString();
    }
    // The table's lines say the same of the stresses they would be checked against.
    EXPECT_FALSE(lineWith(text, QStringLiteral("Обратное напряжение вентиля, В"),
                          QStringLiteral("1131.4 — — неверно введено"))
                     .isEmpty());
}

// «Отчёт...» with the ratings window open reports what the window shows: a rating typed into it
// a moment ago, with its verdict.
TEST(DesignReport, TheOpenRatingsWindowIsReportedAsItShows) {
    if (!test::havePdfTools()) {
        GTEST_SKIP() << "poppler-utils missing (scripts/install-deps.sh installs them)";
    }
    test::ReportScene scene;
    ASSERT_TRUE(scene.dir.isValid());
    QTemporaryDir& dir = scene.dir;
    CKivetDlg& window = scene.window;
    window.OnActivate();
    window.OnPartRatings();
    PartRatingsWindow* ratings = window.partRatingsWindow();
    ASSERT_NE(ratings, nullptr);
    ASSERT_TRUE(test::activate(ratings));
    QLineEdit* field = ratings->ratingEdit(RatingId::CapacitorVoltage);
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("600"));
    const QString pdf = dir.filePath(QStringLiteral("open.pdf"));
    const QString error = writeDesignReport(pdf, window);
    window.sections().ratings = RatingsDesign{};
    ASSERT_EQ(error, QString());

    const QString text = test::pdfText(pdf, true);
    EXPECT_FALSE(lineWith(text, QStringLiteral("Номинальное напряжение, В"),
                          QStringLiteral("Номинальное напряжение, В 600"))
                     .isEmpty());
    EXPECT_FALSE(lineWith(text, QStringLiteral("близко к пределу"),
                          QStringLiteral("565.7 600.0 5.7 близко к пределу"))
                     .isEmpty());
    EXPECT_TRUE(text.contains(QStringLiteral("Превышений нет, но запас местами меньше 10 %.")));
}

// With the simulation and the design curves open, the report plots every measured run (not only
// the one the window shows) and every curve the window plots, each with its legend and axis
// titles as text, and sets the simulation's table beside the analysis.
TEST(DesignReport, PlotsEverySimulationRunAndTheCurvesWithTheirLegendsAndAxisTitles) {
    if (!test::havePdfTools()) {
        GTEST_SKIP() << "poppler-utils missing (scripts/install-deps.sh installs them)";
    }
    test::ReportScene scene;
    ASSERT_TRUE(scene.dir.isValid());
    CKivetDlg& window = scene.window;
    window.move(20, 20);
    ASSERT_TRUE(test::activate(&window));
    QTest::mouseClick(window.button(kSimulationButton), Qt::LeftButton);
    auto* simulation = window.findChild<SimulationWindow*>();
    ASSERT_NE(simulation, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(simulation));
    QTest::mouseClick(simulation->runButton(), Qt::LeftButton);
    ASSERT_TRUE(simulation->running());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !simulation->running(); }, 60000));
    window.OnDesignCurves();
    auto* curves = qobject_cast<DesignCurvesWindow*>(window.designCurvesWindow());
    ASSERT_NE(curves, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !curves->curves().empty(); }));

    const QString pdf = scene.dir.filePath(QStringLiteral("simulated.pdf"));
    ASSERT_EQ(writeDesignReport(pdf, window), QString());
    const QString text = test::pdfText(pdf, true);
    const QString flowing = test::pdfText(pdf, false).simplified();

    // The three runs of the default settings, the no-load run included.
    const QString harmonic =
        QStringLiteral("с гармоникой %1 Гц")
            .arg(QString::fromStdString(formatNumber("%.2f", simulation->runFrequency())));
    for (const QString& run :
         {QStringLiteral("при токе покоя"), harmonic, QStringLiteral("без нагрузки")}) {
        EXPECT_TRUE(text.contains(QStringLiteral("Выходное напряжение от включения, ") + run))
            << run.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Ток дросселя от включения, ") + run))
            << run.toStdString();
    }
    // Each plot's axis titles and legend: the time, the voltage and the current.
    EXPECT_GE(text.count(QStringLiteral("t, с")), 6);
    EXPECT_GE(text.count(QStringLiteral("Uo, В")), 6);
    EXPECT_GE(text.count(QStringLiteral("Ток дросселя, мА")), 6);
    // The impedance plot's own axis words and its legend.
    EXPECT_TRUE(text.contains(QStringLiteral("f, Гц")));
    EXPECT_TRUE(text.contains(QStringLiteral("100 Ом")));
    EXPECT_TRUE(flowing.contains(QStringLiteral("Модуль выходного сопротивления |Z|, Ом")));
    // Every curve the window plots, by its title, on its axis and in its legend.
    EXPECT_TRUE(text.contains(QStringLiteral("Графики зависимостей")));
    for (const ChartCurve& curve : curves->curves()) {
        EXPECT_GE(text.count(curve.title), 3) << curve.title.toStdString();
    }
    // The table of the simulation, and on the first page what it says of the choke current
    // and what was simulated.
    const QAbstractItemModel* table = simulation->table()->model();
    for (int row = 0; row < table->rowCount(); ++row) {
        const QString quantity = table->index(row, 0).data().toString();
        if (!quantity.isEmpty()) {
            EXPECT_TRUE(flowing.contains(quantity.simplified())) << quantity.toStdString();
        }
    }
    EXPECT_TRUE(flowing.contains(QStringLiteral("Моделирование: ток дросселя без отсечки")));
    EXPECT_TRUE(flowing.contains(QStringLiteral("Моделирование (ngspice):")));
    EXPECT_FALSE(flowing.contains(QStringLiteral("Моделирование не выполнялось")));
}

}  // namespace
}  // namespace kivet
