// SPDX-License-Identifier: GPL-3.0-or-later
// The calculator in English and in Russian: every window's texts, the texts of the core as the
// windows show them, the error boxes and Qt's own dialogs, the plot.

#include "ui/language_qt.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/about_dialog_qt.h"
#include "app/main_window_qt.h"
#include "choke/choke_design.h"
#include "choke/choke_window_qt.h"
#include "filter/filter_analysis.h"
#include "filter/main_inputs.h"
#include "impedance/graph_window_qt.h"
#include "impedance/plot_geometry.h"
#include "impedance/plot_painter_qt.h"
#include "kivet/version.h"
#include "project/project_commands_qt.h"
#include "ratings/part_ratings_window_qt.h"
#include "resources/control_ids.h"
#include "simulation/simulation_report.h"
#include "simulation/simulation_runner_qt.h"
#include "simulation/simulation_texts_qt.h"
#include "simulation/simulation_window_qt.h"
#include "simulation/spice_supply.h"
#include "state/design_state.h"
#include "state/field_text.h"
#include "supply/spice_engine.h"
#include "supply/supply_window_qt.h"
#include "sweep/design_curves_window_qt.h"
#include "sweep/design_sweep.h"
#include "ui/help_dialog_qt.h"
#include "ui_test_support.h"

namespace kivet {
namespace {

using test::hasCyrillic;

// Every text a window shows: its caption, and the texts of its labels, buttons, frames and
// fields.
QStringList shownTexts(const QWidget& window) {
    // findChildren searches recursively, so texts nested inside frames are gathered as well, and
    // asking for the base class QAbstractButton takes in push, tool and check buttons alike.
    // Chooser items, table cells and tool tips are not collected, so tests that care about those
    // walk them separately.
    QStringList texts{window.windowTitle()};
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        texts << label->text();
    }
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        texts << button->text();
    }
    for (const QGroupBox* box : window.findChildren<QGroupBox*>()) {
        texts << box->title();
    }
    for (const QLineEdit* edit : window.findChildren<QLineEdit*>()) {
        texts << edit->text();
    }
    // A null QString compares equal to an empty one, so this drops all blank texts. The comparison
    // with the templates further down relies on it, since it leaves blank template texts out too.
    texts.removeAll(QString());
    return texts;
}

// The texts of the simulation window's table beyond its labels and buttons: the headers, every
// cell, and the runs to choose from.
QStringList tableTexts(const SimulationWindow& window) {
    QStringList texts;
    // Reading through the model gives headers and cells one interface for any data role, whatever
    // kind of table view shows them.
    const QAbstractItemModel& table = *window.table()->model();
    for (int column = 0; column < table.columnCount(); ++column) {
        texts << table.headerData(column, Qt::Horizontal).toString();
    }
    for (int r = 0; r < table.rowCount(); ++r) {
        for (int column = 0; column < table.columnCount(); ++column) {
            const QModelIndex cell = table.index(r, column);
            // The tool tip is read beside the display text because a visit to the visible cells
            // alone would miss an untranslated tip. Cells without one add an empty string, which
            // is removed at the end.
            texts << cell.data().toString() << cell.data(Qt::ToolTipRole).toString();
        }
    }
    for (int i = 0; i < window.traceChoice()->count(); ++i) {
        texts << window.traceChoice()->itemText(i);
    }
    texts.removeAll(QString());
    return texts;
}

// Prints the window's class with the offending text, since one test passes many windows through
// here and the text alone would not tell which one failed.
void expectNoRussian(const QWidget& window) {
    for (const QString& text : shownTexts(window)) {
        EXPECT_FALSE(hasCyrillic(text))
            << window.metaObject()->className() << ": " << text.toStdString();
    }
}

// The texts of the fields of a window by control id.
std::map<int, QString> fieldTexts(const TemplateDialog& window) {
    // Walks the template rather than the child widgets so that each text is keyed by its control
    // id. Two maps can then be compared field by field, and single fields can be taken out by id
    // before the comparison.
    std::map<int, QString> texts;
    for (const ControlTemplate& control : window.dialogTemplate().controls) {
        if (control.kind == ControlKind::Edit) {
            texts[control.id] = window.edit(control.id)->text();
        }
    }
    return texts;
}

// Each test starts in Russian, as the process does, and leaves it so.
class LanguageTest : public ::testing::Test {
protected:
    // The language is state shared by the whole process. TearDown runs even when an ASSERT has
    // left the test body early, so a test that stops while in English does not pass that on to the
    // next one.
    void SetUp() override { useLanguage(Language::Russian); }
    void TearDown() override { useLanguage(Language::Russian); }
};

// --- The windows -----------------------------------------------------------------------------

TEST_F(LanguageTest, EveryWindowSpeaksEnglishUnderEnglish) {
    // The language is set before any window is constructed, so the texts a window takes while it
    // is being built are English from the start.
    useLanguage(Language::English);
    DesignState state;
    CKivetDlg main(state);
    // Called directly, without showing the window, so that the verdict and transient fields read
    // below have their results.
    main.OnActivate();
    expectNoRussian(main);
    // The title is the name, 13 spaces, the version and the design's name. Qt's windowTitle()
    // returns the "[*]" placeholder for the modified mark as it was set, so the marker belongs in
    // the expected string.
    EXPECT_EQ(main.windowTitle(), QStringLiteral("Rectifier with a choke-input filter") +
                                      QString(13, QLatin1Char(' ')) +
                                      QStringLiteral("Version " KIVET_VERSION_STRING) +
                                      QStringLiteral(" — Untitled[*]"));
    EXPECT_EQ(main.button(kChokeDesignButton)->text(), QStringLiteral("Choke design"));
    EXPECT_EQ(main.button(kOutputImpedanceButton)->text(), QStringLiteral("Output impedance"));
    EXPECT_EQ(main.button(kOpenProjectButton)->text(), QStringLiteral("Open project"));
    EXPECT_EQ(main.button(kSaveProjectButton)->text(), QStringLiteral("Save project"));
    EXPECT_EQ(main.edit(kVerdictText)->text(), QStringLiteral("No errors"));
    EXPECT_EQ(main.edit(kTransientText)->text(), QStringLiteral("overdamped (best case)"));
    QStringList menu;
    for (const QAction* action : main.windowMenu()->actions()) {
        menu << action->text();
    }
    // The whole list is compared, so order, mnemonic ampersands and the actions without text (the
    // empty strings) all count. Adding, moving or renaming a menu entry has to be matched here.
    EXPECT_EQ(menu, (QStringList{"&Close", "&Design curves", "&Parts and their ratings",
                                 "&Simulation", "", "&Recent projects", "Repor&t...", "Pr&int...",
                                 "", "&About kivet..."}));
    main.OnPartRatings();
    // An ASSERT rather than an EXPECT, because the pointer is dereferenced in the next steps.
    ASSERT_NE(main.partRatingsWindow(), nullptr);
    expectNoRussian(*main.partRatingsWindow());
    main.partRatingsWindow()->close();
    EXPECT_EQ(main.button(kSimulationButton)->text(), QStringLiteral("Simulation"));

    Cchoke choke(state);
    ASSERT_TRUE(test::activate(&choke));
    // The turns field fills some time after activation, so the test waits for it. Reading at once
    // could examine a window that shows no results yet, and the check for Russian would pass
    // without having seen them.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !choke.edit(kChokeTurnsText)->text().isEmpty(); }));
    expectNoRussian(choke);
    EXPECT_EQ(choke.windowTitle(), QStringLiteral("Choke design"));
    EXPECT_EQ(choke.button(kTransferButton)->text(),
              QStringLiteral("Transfer results to main window"));

    CGraph graph(state);
    // A frequency is entered first so that the impedance field also holds a text when the window
    // is searched.
    graph.edit(kGraphFrequencyEdit)->setText(QStringLiteral("10"));
    expectNoRussian(graph);
    EXPECT_EQ(graph.windowTitle(), QStringLiteral("Output impedance |Z| of the power supply"));

    for (const CurvesSubject subject : {CurvesSubject::Filter, CurvesSubject::Choke}) {
        DesignCurvesWindow curves(state, subject, nullptr);
        // A design with a cut-off over part of the range, so that there are bands to read.
        state.harmonicAmplitude = toFloat32(0.3);
        // Results 0 to 6 are all switched on, so that the titles, bands and CSV read below cover
        // more than the window's initial choice. The explicit redraw() afterwards makes the curves
        // follow the record, which was changed after the window had been built.
        for (int result = 0; result < 7; ++result) {
            curves.showResult(result, true);
        }
        curves.redraw();
        expectNoRussian(curves);
        for (int i = 0; i < curves.inputBox()->count(); ++i) {
            EXPECT_FALSE(hasCyrillic(curves.inputBox()->itemText(i)))
                << curves.inputBox()->itemText(i).toStdString();
        }
        ASSERT_FALSE(curves.curves().empty());
        for (const ChartCurve& curve : curves.curves()) {
            EXPECT_FALSE(hasCyrillic(curve.title)) << curve.title.toStdString();
        }
        for (const ChartBand& band : curves.bands()) {
            EXPECT_FALSE(hasCyrillic(band.toolTip)) << band.toolTip.toStdString();
        }
        // Bands must be present for the filter and absent for the choke. For the filter this also
        // shows that the tool tip loop above had something to look at.
        EXPECT_EQ(subject == CurvesSubject::Filter, !curves.bands().empty());
        EXPECT_FALSE(hasCyrillic(QString::fromStdString(curves.csv())));
        // A lower limit of -1 provokes the range message, which is a text that a valid range would
        // not bring up. The expected wording is the one for a logarithmic scale, so both subjects
        // must be on that scale here.
        curves.fromEdit()->setText(QStringLiteral("-1"));
        curves.redraw();
        EXPECT_EQ(curves.rangeMessage(),
                  QStringLiteral("On a logarithmic scale the limits must be above zero"));
        // The record is shared with the next pass of the loop and with the simulation and supply
        // windows built later, so the amplitude goes back to its default.
        state.harmonicAmplitude = DesignState{}.harmonicAmplitude;
    }

    SimulationWindow simulation(state);
    expectNoRussian(simulation);
    EXPECT_EQ(simulation.windowTitle(), QStringLiteral("Simulation"));
    EXPECT_EQ(simulation.logToggle()->text(), QStringLiteral("ngspice output"));
    const QStringList table = tableTexts(simulation);
    // Guards the loop below: with an empty or nearly empty table it would find no Russian and pass
    // without testing anything.
    EXPECT_GT(table.size(), 40);
    for (const QString& text : table) {
        EXPECT_FALSE(hasCyrillic(text)) << text.toStdString();
    }
    const QAbstractItemModel& model = *simulation.table()->model();
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Simulated"));
    EXPECT_EQ(model.index(0, 0).data().toString(), QStringLiteral("Uo, V"));

    // The power supply window in every template, its tables and choosers, the bridge's typed
    // problem included.
    const RatingsDesign ratings;
    SupplyWindow supply(state, ratings, nullptr);
    auto* templates = supply.findChild<QComboBox*>(QStringLiteral("supply.template"));
    // The chooser is looked up by its object name, and findChild returns null when the name does
    // not match. The test stops here instead of dereferencing null.
    ASSERT_NE(templates, nullptr);
    EXPECT_EQ(supply.windowTitle(), QStringLiteral("Power supply"));
    for (int index = 0; index < templates->count(); ++index) {
        SCOPED_TRACE(templates->itemText(index).toStdString());
        templates->setCurrentIndex(index);
        // Choosing an entry is not enough: the button has to be pressed to load the template. It
        // is found by its English caption, so a changed translation means no click, and the origin
        // check below then fails for a template that is not already loaded.
        for (QPushButton* button : supply.findChildren<QPushButton*>()) {
            if (button->text() == QStringLiteral("Start from template")) {
                button->click();
            }
        }
        // Ties the order of the chooser to the numeric values of the origin type: entry 0 must
        // load origin 0, entry 1 origin 1, and so on. Reordering one without the other breaks
        // this.
        EXPECT_EQ(static_cast<int>(supply.design().origin), index);
        expectNoRussian(supply);
        for (const QComboBox* box : supply.findChildren<QComboBox*>()) {
            for (int i = 0; i < box->count(); ++i) {
                EXPECT_FALSE(hasCyrillic(box->itemText(i))) << box->itemText(i).toStdString();
            }
        }
        // QTableWidget returns null for a header or cell that has no item, and the results are
        // dereferenced directly, so these tables have to set an item in each position, blank ones
        // included.
        for (const QTableWidget* estimate : supply.findChildren<QTableWidget*>()) {
            for (int column = 0; column < estimate->columnCount(); ++column) {
                EXPECT_FALSE(hasCyrillic(estimate->horizontalHeaderItem(column)->text()));
                for (int row = 0; row < estimate->rowCount(); ++row) {
                    EXPECT_FALSE(hasCyrillic(estimate->item(row, column)->text()));
                }
            }
        }
        for (int row = 0; row < supply.sectionList()->count(); ++row) {
            EXPECT_FALSE(hasCyrillic(supply.sectionList()->item(row)->text()));
        }
    }

    CAboutDlg about;
    expectNoRussian(about);

    HelpDialog help;
    expectNoRussian(help);
    EXPECT_EQ(help.windowTitle(), QStringLiteral("Help"));
    const QString page = help.browser()->toPlainText();
    EXPECT_FALSE(hasCyrillic(page)) << page.toStdString();
    // An empty page would also be free of Russian, so these phrases prove that the English help is
    // really there. They go through fromUtf8 because "cm²" and "µF" contain characters outside
    // ASCII.
    for (const char* phrase : {"choke-input", "cm²", "µF", "mA", "critical inductance", "mV",
                               "No errors", "Input error", "current cut-off", "Alt+Space"}) {
        EXPECT_TRUE(page.contains(QString::fromUtf8(phrase))) << phrase;
    }
    // The cases in which the cut-off verdict stands in for the input error, as in Russian.
    EXPECT_TRUE(
        page.contains(QStringLiteral("always so when Io is zero or negative, when S or N "
                                     "is negative and when R = 0 while I1 is not zero")));
}

// Back in Russian every window is the one the templates and sources describe, with no trace of
// the English that came before.
TEST_F(LanguageTest, BackInRussianEveryWindowIsAsWritten) {
    // Going through English first is the point of the test: a translation that stayed installed,
    // or a text cached while in English, would show up in the windows built afterwards.
    useLanguage(Language::English);
    useLanguage(Language::Russian);
    DesignState state;
    CKivetDlg main(state);
    Cchoke choke(state);
    CGraph graph(state);
    for (const TemplateDialog* window :
         {static_cast<TemplateDialog*>(&main), static_cast<TemplateDialog*>(&choke),
          static_cast<TemplateDialog*>(&graph)}) {
        const DialogTemplate& layout = window->dialogTemplate();
        SCOPED_TRACE(layout.id);
        // The main window's title goes on with the design's name.
        EXPECT_TRUE(window->windowTitle().startsWith(QString::fromUtf8(layout.caption)));
        QStringList written;
        for (const ControlTemplate& control : layout.controls) {
            // Edit fields are left out because they hold values rather than captions, and blank
            // texts because shownTexts drops them as well. What remains should match the window's
            // captions one for one.
            if (control.kind != ControlKind::Edit && *control.text != '\0') {
                written << QString::fromUtf8(control.text);
            }
        }
        QStringList shown = shownTexts(*window);
        // The title has just been checked by its beginning. It is not among the control texts
        // collected in `written`, so it has to go before the two lists are compared.
        shown.removeAll(window->windowTitle());
        // The main window's menu bar names the help key; it is no text of the template.
        shown.removeAll(helpKeyHint());
        // The widgets come grouped by type and the template in its own order, so both lists are
        // sorted. Duplicates stay in, which means a caption used twice must also be shown twice.
        written.sort();
        shown.sort();
        EXPECT_EQ(shown, written);
    }
    // This has to stay after the loop. It fills the result fields, whose texts shownTexts would
    // collect although `written` leaves edit fields out, and the lists would no longer match.
    main.OnActivate();
    EXPECT_EQ(main.edit(kVerdictText)->text(), QString::fromUtf8(kVerdictOk));
    EXPECT_EQ(main.windowMenu()->actions().front()->text(), QStringLiteral("&Закрыть"));
    EXPECT_EQ(main.windowMenu()->actions().at(3)->text(), QStringLiteral("&Моделирование"));

    // The simulation window shows its own words and the core's texts exactly as written.
    SimulationWindow simulation(state);
    EXPECT_EQ(simulation.windowTitle(), QStringLiteral("Моделирование"));
    EXPECT_EQ(simulation.runButton()->text(), QStringLiteral("Запустить"));
    EXPECT_EQ(simulation.logToggle()->text(), QStringLiteral("Вывод ngspice"));
    const QAbstractItemModel& table = *simulation.table()->model();
    EXPECT_EQ(table.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Моделирование"));
    // The report is rebuilt from the same record and the frequency in the window's own field, so
    // its rows are the ones the table should be showing, in the same order.
    const SimulationReport report = buildSimulationReport(
        {state, parseFieldNumber(simulation.frequencyEdit()->text().toStdString())});
    QStringList written;
    for (const ReportRow& r : report.rows) {
        written << simulationText(r.quantity);
    }
    QStringList shownRows;
    for (int r = 0; r < table.rowCount(); ++r) {
        shownRows << table.index(r, 0).data().toString();
    }
    // This heading row belongs to the table alone and has no counterpart in the report's rows. It
    // is removed so that the rest can be compared in order.
    shownRows.removeAll(QStringLiteral("Только моделирование"));
    EXPECT_EQ(shownRows, written);
    HelpDialog help;
    EXPECT_EQ(help.windowTitle(), QStringLiteral("Справка"));
    EXPECT_TRUE(HelpDialog::helpHtml().startsWith(
        QStringLiteral("<h3>Расчет выпрямителя с Г-фильтром</h3>")));
    EXPECT_TRUE(help.browser()->toPlainText().contains(QStringLiteral("«Без ошибок»")));
}

// One design and the texts expected for it. setUp receives a default record and changes only what
// the case needs. The Russian texts are checked in the window built in Russian, the English ones
// in the window built in English.
struct DesignCase {
    const char* name;
    std::function<void(DesignState&)> setUp;
    const char* transient;  // the core's Russian texts for the design
    const char* verdict;
    const char* englishTransient;
    const char* englishVerdict;
};

// Shared by two cases that differ only in the harmonic amplitude: at 0.02 the verdict is "No
// errors", at 0.1 it is the current cut-off, while the transient stays resonant in both.
void resonantDesign(DesignState& state) {
    state.inductance = 10.0f;
    state.capacitance = toFloat32(0.0001);
    state.resistance = 100.0f;
    state.harmonicAmplitude = toFloat32(0.02);
}

// Between them the cases reach three transient texts and three verdicts. The last one shows that
// the two fields are independent: with C = 0 the verdict is an input error while the transient
// field still names the resonant peak.
const DesignCase kDesigns[] = {
    {"defaults", [](DesignState&) {}, kTransientAperiodic, kVerdictOk, "overdamped (best case)",
     "No errors"},
    {"R = 120", [](DesignState& s) { s.resistance = 120.0f; }, kTransientNonResonant, kVerdictOk,
     "no resonant peak (good case)", "No errors"},
    {"resonant", resonantDesign, kTransientResonant, kVerdictOk, "resonant peak (worst case)",
     "No errors"},
    {"resonant, I1 = 0.1",
     [](DesignState& s) {
         resonantDesign(s);
         s.harmonicAmplitude = toFloat32(0.1);
     },
     kTransientResonant, kVerdictCutOff, "resonant peak (worst case)",
     "Poor design (current cut-off):   Reduce I1, increase Io, C, R, L."},
    {"C = 0", [](DesignState& s) { s.capacitance = 0.0f; }, kTransientResonant, kVerdictInputError,
     "resonant peak (worst case)", "Input error"},
};

// The same design shows the same numbers, character for character, in both languages; only the
// verdict and the character of the transients are translated.
TEST_F(LanguageTest, ResultsAreTheSameNumbersAndTheVerdictsTranslate) {
    for (const DesignCase& design : kDesigns) {
        SCOPED_TRACE(design.name);
        // In these arrays index 0 is Russian and index 1 is English.
        std::map<int, QString> shown[2];
        std::map<int, QString> choke[2];
        QString spot[2];
        for (const Language language : {Language::Russian, Language::English}) {
            useLanguage(language);
            const int i = language == Language::Russian ? 0 : 1;
            // Each language starts from a fresh record. A window may write rounded values back
            // into the record it was given, and a shared one could hand the second language
            // slightly different inputs.
            DesignState state;
            design.setUp(state);
            CKivetDlg main(state);
            main.OnActivate();
            shown[i] = fieldTexts(main);
            Cchoke chokeWindow(state);
            ASSERT_TRUE(test::activate(&chokeWindow));
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return !chokeWindow.edit(kChokeTurnsText)->text().isEmpty(); }));
            choke[i] = fieldTexts(chokeWindow);
            CGraph graph(state);
            graph.edit(kGraphFrequencyEdit)->setText(QStringLiteral("7.5"));
            spot[i] = graph.edit(kGraphImpedanceEdit)->text();
        }
        // The two translated fields are checked first and erased afterwards, since at() throws
        // when the key is gone. What is left in the maps must then be identical in both languages.
        EXPECT_EQ(shown[0].at(kTransientText), QString::fromUtf8(design.transient));
        EXPECT_EQ(shown[0].at(kVerdictText), QString::fromUtf8(design.verdict));
        EXPECT_EQ(shown[1].at(kTransientText), QString::fromUtf8(design.englishTransient));
        EXPECT_EQ(shown[1].at(kVerdictText), QString::fromUtf8(design.englishVerdict));
        for (auto& texts : shown) {
            texts.erase(kTransientText);
            texts.erase(kVerdictText);
        }
        EXPECT_EQ(shown[0], shown[1]);
        EXPECT_EQ(choke[0], choke[1]);
        EXPECT_EQ(spot[0], spot[1]);
        // Two empty strings would compare equal, so this makes sure that an impedance was really
        // shown.
        EXPECT_FALSE(spot[0].isEmpty());
    }
}

// --- The plot ------------------------------------------------------------------------------

QImage paintedPlot(const std::vector<PlotOp>& ops) {
    QImage image(560, 300, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels. Without the fill, two paintings of the same plot
    // could differ in places the plot does not touch, and the image comparisons would be
    // meaningless.
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPlotOps(painter, ops);
    return image;
}

// In English the caption of the frequency axis and the unit of the scale label are English words,
// and every other pixel is the Russian plot's.
TEST_F(LanguageTest, ThePlotTranslatesItsWordsAndKeepsItsNumbers) {
    const ImpedancePlot plot = buildImpedancePlot(150.0f, 7.0f, 0.0016f);
    // A copy of the plot with the two words replaced by hand, keeping kind and position. Painted
    // in Russian, where nothing is translated, it gives the picture that English has to produce.
    std::vector<PlotOp> renamed = plot.ops;
    int words = 0;
    for (PlotOp& op : renamed) {
        if (plotOpText(op) == "f, Гц") {
            op = {op.kind, op.x, op.y, "f, Hz"};
            ++words;
        } else if (plotOpText(op) == " 100 Ом") {
            op = {op.kind, op.x, op.y, " 100 Ω"};
            ++words;
        }
    }
    // Exactly one axis caption and one scale label must have matched. If either Russian text
    // changed, nothing would be replaced for it and the expected picture would be wrong.
    ASSERT_EQ(words, 2);
    const QImage russian = paintedPlot(plot.ops);
    const QImage expectedEnglish = paintedPlot(renamed);
    useLanguage(Language::English);
    // The same operations are painted as before, so the Russian words are still in them. The
    // translation takes place while painting, and the plot need not be rebuilt when the language
    // changes.
    const QImage english = paintedPlot(plot.ops);
    EXPECT_EQ(english, expectedEnglish);
    EXPECT_NE(english, russian);
    useLanguage(Language::Russian);
    // Painting once more after the switch back shows that English leaves nothing behind in the
    // painter.
    EXPECT_EQ(paintedPlot(plot.ops), russian);
}

// --- Texts of the core ---------------------------------------------------------------------

TEST_F(LanguageTest, TextsOfTheCoreAreShownInTheCurrentLanguage) {
    // The first two cases have a translation. The numbers, "nan" and the empty text have none and
    // must come back unchanged, spaces included, because values and words pass through the same
    // function.
    const struct {
        std::string russian;
        const char* english;
    } cases[] = {
        {kVerdictInputError, "Input error"},
        {kPlotImpedanceUnit, "Ω"},
        {"108.520", "108.520"},
        {" 330.00  ", " 330.00  "},
        {"nan", "nan"},
        {"", ""},
    };
    // In Russian the lookup must return its argument as it stands, including for the texts that
    // English translates.
    for (const auto& c : cases) {
        EXPECT_EQ(coreWord(c.russian.c_str()), QString::fromStdString(c.russian)) << c.russian;
    }
    useLanguage(Language::English);
    for (const auto& c : cases) {
        EXPECT_EQ(coreWord(c.russian.c_str()), QString::fromUtf8(c.english)) << c.russian;
    }
}

// The engine's own account of a failed run, in «Вывод ngspice», speaks the window's language; the
// library's lines behind it stay as the library wrote them. The run is a real one of the engine,
// on a circuit it refuses, handed to the window as a sequence of one run.
TEST_F(LanguageTest, TheEnginesAccountInItsLogFollowsTheLanguage) {
    for (const Language language : {Language::English, Language::Russian}) {
        useLanguage(language);
        const bool english = language == Language::English;
        SCOPED_TRACE(english ? "English" : "Russian");
        DesignState state;
        SimulationWindow simulation(state);
        ASSERT_TRUE(test::activate(&simulation));
        // Replaces the runner's sequence with a single run, so that the failure is certain and
        // does not depend on the design. The log hook is passed on, so the engine's lines go where
        // those of an ordinary sequence would.
        simulation.runner()->setSequence([](DesignState, const SupplySimulationOptions& options) {
            SupplySimulation whole;
            // The reference points into whole.runs and stays valid because no second run is added,
            // which could move the elements.
            SupplyRunOutcome& outcome = whole.runs.emplace_back();
            SpiceRunHooks hooks;
            hooks.log = options.log;
            // The circuit is refused because diode D1 names a model that no .model line defines.
            SpiceRunResult result = SpiceEngine::instance().run(
                {"* refused", "V1 a 0 1", "D1 a 0 NOSUCHMODEL", ".tran 1e-4 0.01", ".end"}, hooks);
            outcome.status = result.status;
            outcome.message = simulationMessage(SimulationText::RunMissingVectors);
            outcome.engineMessage = std::move(result.message);
            outcome.engineDetails = std::move(result.details);
            // The callback is optional, so it is tested before the call. It is given the outcome
            // after all its fields have been filled in.
            if (options.runEnded) {
                options.runEnded(outcome);
            }
            return whole;
        });
        QTest::mouseClick(simulation.runButton(), Qt::LeftButton);
        // The wait is extended to 60 seconds because a real engine is at work, which can take
        // longer than qWaitFor's default of five.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !simulation.running(); }, 60000));
        const QString log = simulation.log()->toPlainText();
        const QString account = english ? QStringLiteral("The simulator rejected the circuit:")
                                        : QStringLiteral("Модель не приняла схему:");
        const qsizetype at = log.indexOf(account);
        ASSERT_GE(at, 0) << log.toStdString();
        // Looking only from the account onward checks the order as well: the library's own line
        // has to follow the translated sentence. That line is English in both languages, which is
        // why the check for Cyrillic below applies to the English round alone.
        const QString rest = log.mid(at);
        EXPECT_TRUE(rest.contains(QStringLiteral("circuit not parsed"))) << rest.toStdString();
        if (english) {
            EXPECT_FALSE(hasCyrillic(log)) << log.toStdString();
        }
    }
}

// Every word the design curves show has its English.
TEST_F(LanguageTest, EveryWordOfTheDesignCurvesIsTranslated) {
    useLanguage(Language::English);
    // The tables may differ in length, and spans let one loop go through all of them.
    const std::span<const SweepQuantity> tables[] = {kFilterSweepInputs, kChokeSweepInputs,
                                                     kFilterSweepResults, kChokeSweepResults};
    for (const auto& table : tables) {
        for (const SweepQuantity& quantity : table) {
            for (const char* word : {quantity.symbol, quantity.name, quantity.unit}) {
                EXPECT_FALSE(hasCyrillic(coreWord(word))) << word;
            }
        }
    }
    // These messages are written in Russian in the core and translated on display, so each goes
    // through the same lookup as the words of the tables.
    for (const SweepRangeError error :
         {SweepRangeError::NonFiniteBound, SweepRangeError::PointCount,
          SweepRangeError::FromNotBelowTo, SweepRangeError::NonPositiveLogBound}) {
        EXPECT_FALSE(hasCyrillic(coreWord(sweepRangeErrorText(error))));
    }
    // The sweep code takes its translation as a function. This one asks for the current language
    // at each call, so it gives English only because English was selected above.
    const SweepTextLookup english = [](const char* russian) {
        return coreWord(russian).toStdString();
    };
    // A title joins symbol and unit, here "Xg" and "mm". The indices depend on the order of the
    // input tables, so inserting an entry before these two changes what is compared.
    EXPECT_EQ(sweepQuantityTitle(kChokeSweepInputs[3], english), "Xg, mm");
    EXPECT_EQ(sweepQuantityTitle(kFilterSweepInputs[1], english), "S, cm²");

    // The CSV in English: the same numbers, English words.
    DesignState record;
    record.harmonicAmplitude = toFloat32(0.3);
    const FilterSweep sweep =
        sweepFilter(record, kCapacitanceEdit, {100.0, 2000.0, 4, SweepScale::Logarithmic});
    // One sweep is written twice, first without a lookup and then with the English one. The
    // calculation is shared, so a difference between the numbers could come only from the writing.
    const std::string russianCsv = sweepCsv(sweep);
    const std::string englishCsv = sweepCsv(sweep, english);
    EXPECT_FALSE(hasCyrillic(QString::fromStdString(englishCsv))) << englishCsv;
    // The numbers of each row: its cells before the verdict, the last, which may be quoted.
    const auto numbersOf = [](const std::string& csv) {
        // Two leading columns hold the requested and the applied capacitance, followed by the
        // results. The verdict comes after them and is not counted.
        constexpr int kNumberCells = 2 + kFilterSweepResultCount;
        std::vector<std::string> rows;
        // Skips the header, whose quoted titles contain commas. Each line, the last one included,
        // has to end in CRLF: a failed find returns npos, and adding 2 wraps round to 1, which
        // would send the loop back to the beginning.
        std::size_t start = csv.find("\r\n") + 2;
        while (start < csv.size()) {
            std::size_t end = start;
            for (int cell = 0; cell < kNumberCells; ++cell) {
                // Moves just past the next comma. With two number cells and the row "100,99,ok",
                // `end` goes from 0 to 4 and then to 7, and the piece kept is "100,99,". This
                // needs numbers written without commas of their own.
                end = csv.find(',', end) + 1;
            }
            rows.push_back(csv.substr(start, end - start));
            // The rest of the row is skipped by looking for the line end, not for another comma,
            // because a quoted verdict such as the cut-off advice contains commas itself.
            start = csv.find("\r\n", end) + 2;
        }
        return rows;
    };
    EXPECT_EQ(numbersOf(englishCsv), numbersOf(russianCsv));
    // Four points were requested, so four rows are expected. This also rules out that the
    // comparison above matched two empty lists.
    EXPECT_EQ(numbersOf(englishCsv).size(), 4u);
    EXPECT_TRUE(englishCsv.starts_with("\"C (requested), µF\",\"C (applied), µF\",\"Uo, V\""))
        << englishCsv;
}

// --- Files and Qt's own dialogs --------------------------------------------------------------

// Keeps what an error box would show.
class RecordedDialogs : public ProjectDialogs {
public:
    // Set by the test before the call: the path that the user would have picked. The other two
    // fields are filled by showError, and a later error overwrites an earlier one.
    QString openAnswer;
    QString title;
    QString message;

    QString saveFileName(QWidget* /*owner*/) override { return {}; }
    QString openFileName(QWidget* /*owner*/) override { return openAnswer; }
    void showError(QWidget* /*owner*/, const QString& shownTitle,
                   const QString& shownMessage) override {
        title = shownTitle;
        message = shownMessage;
    }
};

// The error box of Open project, in both languages, with each language's plural of the byte
// counts.
TEST_F(LanguageTest, ErrorBoxesSpeakTheLanguageWithItsOwnPlurals) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Russian chooses the form by the last digits: 2 and 104 take "байта", 5 takes "байт", 21 goes
    // with 1, and 12 goes with 5 in spite of its final 2. English only separates 1 from the rest.
    // Size 0 has a wording of its own, and -1 stands for a file that does not exist.
    const struct {
        int size;
        const char* russian;
        const char* english;
    } cases[] = {
        {0, "файл пуст, а проект занимает 152 байта",
         "the file is empty, and a project takes 152 bytes"},
        {1, "в нём 1 байт, а проект занимает 152 байта",
         "it holds 1 byte, and a project takes 152 bytes"},
        {2, "в нём 2 байта,", "it holds 2 bytes,"},
        {5, "в нём 5 байт,", "it holds 5 bytes,"},
        {12, "в нём 12 байт,", "it holds 12 bytes,"},
        {21, "в нём 21 байт,", "it holds 21 bytes,"},
        {104, "в нём 104 байта,", "it holds 104 bytes,"},
        {-1, "файл не найден", "file not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const QString path = dir.filePath(QStringLiteral("short%1.mrv").arg(c.size));
        // For -1 nothing is written, so the path leads nowhere. The inner scope closes the file,
        // and with that flushes it, before the project is opened from it.
        if (c.size >= 0) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(c.size, '\0'));
        }
        // The message shows the path with the platform's separators, so the expected text has to
        // be converted in the same way.
        const QString shownPath = QDir::toNativeSeparators(path);
        for (const Language language : {Language::Russian, Language::English}) {
            useLanguage(language);
            RecordedDialogs dialogs;
            dialogs.openAnswer = path;
            DesignState state;
            EXPECT_FALSE(runOpenProject(nullptr, dialogs, state, {}));
            if (language == Language::Russian) {
                EXPECT_EQ(dialogs.title, QStringLiteral("Открыть проект"));
                EXPECT_TRUE(dialogs.message.startsWith(
                    QStringLiteral("Не удалось открыть проект из файла «%1»: ").arg(shownPath)));
                EXPECT_TRUE(dialogs.message.contains(QString::fromUtf8(c.russian)))
                    << dialogs.message.toStdString();
            } else {
                EXPECT_EQ(dialogs.title, QStringLiteral("Open project"));
                EXPECT_TRUE(dialogs.message.startsWith(
                    QStringLiteral("Could not open the project from the file “%1”: ")
                        .arg(shownPath)));
                EXPECT_TRUE(dialogs.message.contains(QString::fromUtf8(c.english)))
                    << dialogs.message.toStdString();
                // The message includes the full path, so this check also covers the name of the
                // temporary directory.
                EXPECT_FALSE(hasCyrillic(dialogs.message)) << dialogs.message.toStdString();
            }
        }
    }
}

// Qt's own file dialog offers the project filter in the calculator's language and speaks that
// language itself: Russian from Qt's translations, English as Qt is written.
TEST_F(LanguageTest, TheFileDialogFollowsTheLanguage) {
    // Russian comes twice so that the last round shows Qt's own translations coming back after
    // English has been in use.
    for (const Language language : {Language::Russian, Language::English, Language::Russian}) {
        useLanguage(language);
        const bool russian = language == Language::Russian;
        QWidget owner;
        SystemProjectDialogs dialogs;
        QStringList filters;
        QStringList buttons;
        // The handler must be registered before openFileName, which does not return until the
        // dialog is closed. The handler reads the dialog and then closes it.
        test::onNextModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            // If something other than a file dialog appears, it is closed so that the test cannot
            // hang. The lists then stay empty and the comparisons below report the failure.
            if (dialog == nullptr) {
                if (modal != nullptr) {
                    modal->close();
                }
                return;
            }
            filters = dialog->nameFilters();
            for (const QAbstractButton* button :
                 dialog->findChild<QDialogButtonBox*>()->buttons()) {
                buttons << button->text();
            }
            dialog->reject();
        });
        // Rejecting the dialog counts as cancelling, which must give an empty file name.
        EXPECT_TRUE(dialogs.openFileName(&owner).isEmpty());
        const QStringList expected =
            russian ? QStringList{QStringLiteral("Все проекты (*.kivet *.mrv)"),
                                  QStringLiteral("Проекты kivet (*.kivet)"),
                                  QStringLiteral("MORVA файлы (*.mrv)")}
                    : QStringList{QStringLiteral("All projects (*.kivet *.mrv)"),
                                  QStringLiteral("kivet projects (*.kivet)"),
                                  QStringLiteral("MORVA files (*.mrv)")};
        // The lists are compared whole: the descriptions change with the language, while the
        // patterns and the order of the filters stay the same.
        EXPECT_EQ(filters, expected);
        EXPECT_TRUE(buttons.contains(russian ? QStringLiteral("Отмена") : QStringLiteral("Cancel")))
            << buttons.join(QLatin1Char('|')).toStdString();
    }
}

}  // namespace
}  // namespace kivet
