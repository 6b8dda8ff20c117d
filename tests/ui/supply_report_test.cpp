// SPDX-License-Identifier: GPL-3.0-or-later
// The report's pages of the power supply, written by the program from a design file: every node
// with its DC voltage as the estimate gives it, the stresses and the targets with their verdicts,
// the hum, the corners, the tolerance run's yield and its plots with their words, the switch-on;
// and none of it for a design of the main window alone.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include "app/main_window_qt.h"
#include "kivet/version.h"
#include "project/project_io_qt.h"
#include "ratings/ratings_design.h"
#include "report_test_support.h"
#include "state/field_text.h"
#include "supply/mains_corners.h"
#include "supply/supply_design.h"
#include "supply/supply_hum.h"
#include "supply/supply_texts_qt.h"
#include "supply/supply_tolerances.h"
#include "supply/switch_on.h"

namespace kivet {
namespace {

QString writeReport(const QTemporaryDir& dir, const QString& design, const char* language) {
    const QString pdf = dir.filePath(QFileInfo(design).completeBaseName() +
                                     QLatin1String(language) + QStringLiteral(".pdf"));
    int status = 0;
    test::runProgram(QStringLiteral(KIVET_BINARY),
                     {QStringLiteral("--language"), QString::fromLatin1(language),
                      QStringLiteral("--report"), pdf, design},
                     status);
    return status == 0 ? pdf : QString();
}

// The lines of the text from the first that holds `from` on, up to the first that holds `to`.
QString between(const QString& text, const QString& from, const QString& to) {
    const qsizetype start = text.indexOf(from);
    if (start < 0) {
        return {};
    }
    const qsizetype end = text.indexOf(to, start + from.size());
    return text.mid(start, end < 0 ? -1 : end - start);
}

bool hasLineWith(const QString& text, const QStringList& parts) {
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString simple = line.simplified();
        if (std::all_of(parts.begin(), parts.end(),
                        [&](const QString& part) { return simple.contains(part); })) {
            return true;
        }
    }
    return false;
}

// The capacitor-input 5U4GB template as a supply of its own, with the amplifier's figures, a
// rejection per loaded node and a target for every node: one the low mains meets, one it cannot.
struct SupplyScene : test::ReportScene {
    SupplyScene() {
        supply = supplyTemplate(SupplyTemplate::CapacitorInput5U4GB, state,
                                window.sections().ratings.rectifier,
                                halfWinding(window.sections().ratings.ratings));
        supply.followsMainWindow = false;
        const std::vector<std::string> nodes = chainNodes(supply.circuit);
        const SupplyAnalysis nominal = analyseSupply(supply.circuit, options());
        supply.checks.ratedPower = "30";
        supply.checks.loadImpedance = "8";
        // A rejection for every loaded node, and one for a node that feeds no stage, which the
        // hum leaves out as the hum panel does.
        int rejection = 20;
        for (const NodeLoad& load : supply.circuit.loads) {
            supply.checks.rejections[load.node] = std::to_string(rejection);
            rejection += 10;
        }
        supply.checks.rejections[supply.circuit.rectifierNode] = "0";
        // The first node well below its voltage, the last above what even nominal mains give.
        supply.checks.nodeTargets[nodes.front()] =
            formatNumber("%.0f", nominal.node(nodes.front())->dcVoltage * 0.5);
        supply.checks.nodeTargets[nodes.back()] =
            formatNumber("%.0f", nominal.node(nodes.back())->dcVoltage * 1.2);
        supply.checks.samples = "300";
        supply.checks.seed = "7";
    }

    AnalysisOptions options() const {
        AnalysisOptions options;
        options.harmonicFrequency = loadFrequency(supply, supply.circuit.loads.front().name);
        return options;
    }

    QString save(const char* name) {
        window.sections().supply = supply;
        const QString path = dir.filePath(QString::fromLatin1(name));
        const bool saved = saveKivetFile(path, state, window.sections().all()).ok;
        window.sections().supply = SupplyDesign{};
        return saved ? path : QString();
    }

    SupplyDesign supply;
};

TEST(SupplyReport, HasAPageOfTheSupplyWithEveryNodeAndItsChecks) {
    if (!test::havePdfTools()) {
        GTEST_SKIP() << "poppler-utils missing (scripts/install-deps.sh installs them)";
    }
    SupplyScene scene;
    ASSERT_TRUE(scene.dir.isValid());
    const QString design = scene.save("supply.kivet");
    ASSERT_FALSE(design.isEmpty());
    const QString pdf = writeReport(scene.dir, design, "ru");
    ASSERT_FALSE(pdf.isEmpty());
    const QString text = test::pdfText(pdf, true);
    const SupplyCircuit& circuit = scene.supply.circuit;
    const SupplyAnalysis analysis = analyseSupply(circuit, scene.options());
    ASSERT_TRUE(analysis.problems.empty());

    // The supply's page: every node's name with its DC voltage in its row of the table.
    const QString page = between(text, QStringLiteral("Узлы (оценка)"),
                                 QStringLiteral("Нагрузки элементов блока питания"));
    ASSERT_FALSE(page.isEmpty()) << text.toStdString();
    for (const NodeAnalysis& node : analysis.nodes) {
        const QString name = QString::fromStdString(nodeLabel(scene.supply, node.node));
        EXPECT_TRUE(hasLineWith(page, {name, supplyNumber(node.dcVoltage, 2)}))
            << name.toStdString() << " " << page.toStdString();
    }
    // The schematic draws each element with its name, as text.
    for (const ChainElement& element : circuit.chain) {
        EXPECT_TRUE(text.contains(QString::fromStdString(element.name))) << element.name;
    }
    EXPECT_TRUE(text.contains(QStringLiteral("5U4GB")));
    EXPECT_TRUE(text.contains(QStringLiteral("Модель вентиля")));

    // The hum, per node and in total, with its dominant node.
    HumInputs hum{{}, 30.0, 8.0};
    for (const std::string& node : chainNodes(circuit)) {
        for (const NodeLoad& load : circuit.loads) {
            if (load.node == node) {
                hum.stages.push_back(
                    {node, readWholeFieldNumber(scene.supply.checks.rejections[node])});
                break;
            }
        }
    }
    const HumResult heard = humAtSpeaker(analysis, hum);
    ASSERT_TRUE(heard.dominant.has_value());
    EXPECT_TRUE(
        hasLineWith(text, {QStringLiteral("Всего"), supplyNumber(heard.totalMillivoltsRms, 3),
                           supplyNumber(*heard.totalRelativeToRated, 1)}))
        << text.toStdString();
    EXPECT_TRUE(hasLineWith(text, {QStringLiteral("преобладает узел"),
                                   QString::fromStdString(nodeLabel(
                                       scene.supply, heard.nodes[*heard.dominant].node))}));

    // The targets: the first node meets its own at both low corners, the last fails both.
    const std::vector<std::string> nodes = chainNodes(circuit);
    const QString first = QString::fromStdString(nodeLabel(scene.supply, nodes.front()));
    const QString last = QString::fromStdString(nodeLabel(scene.supply, nodes.back()));
    for (const MainsCorner corner : {MainsCorner::Minus10, MainsCorner::Minus15}) {
        EXPECT_TRUE(hasLineWith(text, {first, cornerText(corner), QStringLiteral("выполнено")}));
        EXPECT_FALSE(
            hasLineWith(text, {first, cornerText(corner), QStringLiteral("не выполнено")}));
        EXPECT_TRUE(hasLineWith(text, {last, cornerText(corner), QStringLiteral("не выполнено")}));
    }
    // Each node at each corner, as the corners' analysis gives it.
    const CornerResult corners = analyseCorners(circuit, {});
    for (const CornerNode& node : corners.nodes) {
        QStringList cells{QString::fromStdString(nodeLabel(scene.supply, node.node))};
        for (const MainsCorner corner : {MainsCorner::Minus15, MainsCorner::Minus10,
                                         MainsCorner::Nominal, MainsCorner::Plus10}) {
            cells.append(supplyNumber(*node.dcVoltage[cornerIndex(corner)], 1));
        }
        EXPECT_TRUE(text.simplified().contains(cells.join(QLatin1Char(' ')))) << node.node;
    }

    // The tolerance run with the design's N and seed: its yield whatever the number of workers.
    MonteCarloOptions options;
    options.samples = 300;
    options.seed = 7;
    options.workers = 1;
    options.analysis = scene.options();
    SupplyLimits limits;
    limits.nodeTargets[nodes.front()] =
        readWholeFieldNumber(scene.supply.checks.nodeTargets[nodes.front()]);
    limits.nodeTargets[nodes.back()] =
        readWholeFieldNumber(scene.supply.checks.nodeTargets[nodes.back()]);
    ToleranceTable table;
    const MonteCarloResult run = runMonteCarlo(circuit, table, limits, options);
    EXPECT_TRUE(hasLineWith(
        text, {QStringLiteral("Выход годных: %1 %").arg(supplyNumber(run.yield * 100.0, 1))}))
        << text.toStdString();
    for (const char* words : {"Распределение постоянного напряжения узлов",
                              "Отклонение Uo от номинала, %", "Распределение пульсаций узлов",
                              "Отклонение пульсаций RMS от номинала, %", "Доля испытаний, %"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(words))) << words;
    }

    // The switch-on: every capacitor's cold-start voltage as the estimate gives it.
    SwitchOnTimes times;
    times.amplifierWarmup = 15.0;
    times.offTime = 3.0;
    const SwitchOnEstimate switchOn = estimateSwitchOn(circuit, analysis, times);
    ASSERT_FALSE(switchOn.coldCapacitorVoltage.empty());
    for (const auto& [capacitor, voltage] : switchOn.coldCapacitorVoltage) {
        EXPECT_TRUE(hasLineWith(
            between(text, QStringLiteral("Холодный пуск"), QStringLiteral("Повторное включение")),
            {QString::fromStdString(capacitor), supplyNumber(voltage, 1)}))
            << capacitor;
    }
    EXPECT_TRUE(text.contains(QStringLiteral("Повторное включение горячим")));

    // Both languages: the English report has the same pages in its words.
    const QString english = test::pdfText(writeReport(scene.dir, design, "en"), true);
    // The corners' and the targets' words are the supply's own, found in their context.
    for (const char* words : {"Power supply", "Nodes (estimate)", "Hum at the", "Nominal", "passed",
                              "Deviation of Uo from nominal, %", "Share of samples, %"}) {
        EXPECT_TRUE(english.contains(QString::fromUtf8(words))) << words;
    }
}

TEST(SupplyReport, AFollowingSupplyHasPagesOnlyOnceItHasChecks) {
    if (!test::havePdfTools()) {
        GTEST_SKIP() << "poppler-utils missing (scripts/install-deps.sh installs them)";
    }
    test::ReportScene scene;
    ASSERT_TRUE(scene.dir.isValid());
    const QString plain = scene.dir.filePath(QStringLiteral("plain.kivet"));
    ASSERT_TRUE(saveKivetFile(plain, scene.state, scene.window.sections().all()).ok);
    const QString plainText = test::pdfText(writeReport(scene.dir, plain, "ru"), true);
    ASSERT_FALSE(plainText.isEmpty());
    EXPECT_FALSE(plainText.contains(QStringLiteral("Блок питания")));
    EXPECT_FALSE(plainText.contains(QStringLiteral("Проверки блока питания")));

    // The same design with the low mains' target of its output: the seed's circuit gets the
    // supply's pages, its node "B+1" there with the main window's DC voltage.
    SupplyDesign following = scene.window.sections().supply;
    ASSERT_TRUE(following.followsMainWindow);
    const SupplyCircuit circuit =
        supplyTemplate(SupplyTemplate::MainWindow, scene.state,
                       scene.window.sections().ratings.rectifier,
                       halfWinding(scene.window.sections().ratings.ratings))
            .circuit;
    const std::string output = chainNodes(circuit).back();
    SupplyDesign drawn = following;
    drawn.circuit = circuit;
    following.checks.nodeTargets[output] = "100";
    scene.window.sections().supply = following;
    // The main window's ratings rate the seed's parts on the supply's page too: its capacitor
    // charges to the crest, U sqrt 2 = 565.7 V, over a 450 V rating.
    scene.window.sections().ratings.ratings[RatingId::CapacitorVoltage] = 450.0;
    const QString checked = scene.dir.filePath(QStringLiteral("checked.kivet"));
    ASSERT_TRUE(saveKivetFile(checked, scene.state, scene.window.sections().all()).ok);
    const QString text = test::pdfText(writeReport(scene.dir, checked, "ru"), true);
    EXPECT_TRUE(text.contains(QStringLiteral("Блок питания (по главному окну)")));
    EXPECT_TRUE(text.contains(QStringLiteral("Проверки блока питания")));
    const SupplyAnalysis analysis = analyseSupply(circuit);
    const QString page = between(text, QStringLiteral("Узлы (оценка)"),
                                 QStringLiteral("Нагрузки элементов блока питания"));
    EXPECT_TRUE(hasLineWith(page, {QString::fromStdString(nodeLabel(drawn, output)),
                                   supplyNumber(analysis.node(output)->dcVoltage, 2)}))
        << page.toStdString();
    const QString stresses = between(text, QStringLiteral("Нагрузки элементов блока питания"),
                                     QStringLiteral("Выпрямитель и допущения блока питания"));
    EXPECT_TRUE(
        hasLineWith(stresses, {QStringLiteral("Наибольшее напряжение, В"), QStringLiteral("565.7"),
                               QStringLiteral("450.0"), QStringLiteral("превышено")}))
        << stresses.toStdString();
}

// A supply of its own is rated by the ratings the builder typed into its window, as the design
// keeps them: the first capacitor's voltage rating below what it charges to, another well above it.
TEST(SupplyReport, ASupplyOfItsOwnIsRatedByTheRatingsItsWindowKeeps) {
    if (!test::havePdfTools()) {
        GTEST_SKIP() << "poppler-utils missing (scripts/install-deps.sh installs them)";
    }
    SupplyScene scene;
    ASSERT_TRUE(scene.dir.isValid());
    const SupplyCircuit& circuit = scene.supply.circuit;
    const SupplyAnalysis analysis = analyseSupply(circuit, scene.options());
    const std::string first = circuit.chain.front().name;
    const std::string second = circuit.chain[2].name;
    ASSERT_EQ(circuit.chain[2].kind, ElementKind::ShuntCapacitor);
    const double charged = analysis.stresses.elements.at(first).highestVoltage.value();
    scene.supply.ratings[{StressKind::CapacitorVoltage, first}] =
        formatNumber("%.0f", std::floor(charged * 0.9));
    scene.supply.ratings[{StressKind::CapacitorVoltage, second}] = "700";
    const QString design = scene.save("rated.kivet");
    ASSERT_FALSE(design.isEmpty());
    const QString text = test::pdfText(writeReport(scene.dir, design, "ru"), true);
    const QString stresses = between(text, QStringLiteral("Нагрузки элементов блока питания"),
                                     QStringLiteral("Выпрямитель и допущения блока питания"));
    ASSERT_FALSE(stresses.isEmpty()) << text.toStdString();
    EXPECT_TRUE(hasLineWith(
        stresses, {QString::fromStdString(first), QStringLiteral("Наибольшее напряжение, В"),
                   QStringLiteral("превышено")}))
        << stresses.toStdString();
    EXPECT_TRUE(hasLineWith(stresses, {QString::fromStdString(second), QStringLiteral("700.0"),
                                       QStringLiteral("в пределах")}))
        << stresses.toStdString();
}

}  // namespace
}  // namespace kivet
