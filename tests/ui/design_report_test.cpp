// SPDX-License-Identifier: GPL-3.0-or-later
// kivet --report on a design file: the PDF's text holds every input and result exactly as the
// main window shows them, and the part ratings with their verdicts when the design has any; its
// pages render.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "app/design_report_qt.h"
#include "app/main_window_qt.h"
#include "kivet/version.h"
#include "project/project_io_qt.h"
#include "ratings/part_ratings_window_qt.h"
#include "ratings/ratings_design.h"
#include "report_test_support.h"
#include "resources/dialog_template.h"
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
    const QString text = test::runProgram(
        QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}, status);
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
    EXPECT_FALSE(text.contains(QStringLiteral("Элементы и их допустимые значения")));
    EXPECT_FALSE(text.contains(QStringLiteral("Оценка")));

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

}  // namespace
}  // namespace kivet
