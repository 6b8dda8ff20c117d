// SPDX-License-Identifier: GPL-3.0-or-later
// The report's page of the design search, painted from a design whose search was run and kept:
// the targets it answers, the chosen candidate with its parts, numbers and every margin, the
// others ranked, what none could meet, and no page at all for a design that never touched it.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

#include "app/design_report_qt.h"
#include "report_test_support.h"
#include "supply/synthesis_design.h"
#include "supply/synthesis_texts_qt.h"
#include "synthesis_test_targets.h"
#include "ui/language_qt.h"

namespace kivet {
namespace {

SynthesisOffer offer() {
    SynthesisOffer o;
    o.rectifiers = {rectifier5Y3GT(), rectifier5U4GB()};
    o.transformers = {winding("T350", 350.0, 60.0)};
    return o;
}

// A stand-in for the engine: the analysis' own numbers, the first job's last ripple twice its
// target, so that one candidate fails in simulation and the rest pass.
SimulationBatch standIn() {
    auto calls = std::make_shared<int>(0);
    return oneAtATime([calls](const SynthesisTargets& t, const CandidateParts& parts,
                              const SupplyCircuit&,
                              const std::stop_token&) -> std::optional<ChainNumbers> {
        ChainNumbers numbers = confirmByAnalysis(t, parts).numbers.front();
        if ((*calls)++ == 0 && t.nodes.back().ripple) {
            numbers.peakToPeak.back() = 2.0 * *t.nodes.back().ripple;
        }
        return numbers;
    });
}

SynthesisFound search(const SynthesisEntries& entries, const SimulationBatch& simulate = {}) {
    const SynthesisTargets targets = readTargets(entries, offer());
    SynthesisOptions options;
    options.workers = 2;
    return keepResult(entries, targets, runSynthesis(targets, options, simulate));
}

// The report of `scene`'s window with `synthesis` as its design's, as text; `layout` keeps the
// lines as on the page.
QString reportText(test::ReportScene& scene, const SynthesisDesign& synthesis, const char* name,
                   bool layout) {
    scene.window.sections().synthesis = synthesis;
    const QString pdf = scene.dir.filePath(QString::fromLatin1(name) + QStringLiteral(".pdf"));
    if (!writeDesignReport(pdf, scene.window).isEmpty()) {
        return {};
    }
    return test::pdfText(pdf, layout);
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

// As hasLineWith with every blank left out: the PDF's text loses the narrow space after a
// digit such as "1" ("1А") where a table's cells are set close.
bool hasCompactLineWith(const QString& text, const QStringList& parts) {
    const auto compact = [](QString s) {
        return s.remove(QRegularExpression(QStringLiteral("\\s")));
    };
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString squeezed = compact(line);
        if (std::all_of(parts.begin(), parts.end(),
                        [&](const QString& part) { return squeezed.contains(compact(part)); })) {
            return true;
        }
    }
    return false;
}

// The text from the first line that holds `from` on.
QString from(const QString& text, const QString& start) {
    const qsizetype at = text.indexOf(start);
    return at < 0 ? QString() : text.mid(at);
}

const QString kHeading = QStringLiteral("Синтез блока питания");

struct Untouched {
    const char* name;
    std::function<void(SynthesisDesign&)> edit;
    bool page;
};

const Untouched kUntouched[] = {
    {"AsANewDesignStarts", [](SynthesisDesign&) {}, false},
    {"FrequencyTyped", [](SynthesisDesign& d) { d.entries.frequency = "60"; }, true},
    {"NodeTolerance", [](SynthesisDesign& d) { d.entries.nodes[2].tolerance = "20"; }, true},
    {"NoRectifier", [](SynthesisDesign& d) { d.entries.rectifiers.clear(); }, true},
    {"AnEmptySearchKept", [](SynthesisDesign& d) { d.found = SynthesisFound{}; }, true},
};

TEST(SynthesisReport, HasAPageOnlyOnceTheSynthesisIsNotAsANewDesignStarts) {
    for (const Untouched& each : kUntouched) {
        SynthesisDesign design;
        each.edit(design);
        EXPECT_EQ(reportSynthesis(design).has_value(), each.page) << each.name;
    }
    if (!test::havePdfTools()) {
        GTEST_SKIP() << "poppler-utils missing (scripts/install-deps.sh installs them)";
    }
    test::ReportScene scene;
    ASSERT_TRUE(scene.dir.isValid());
    const QString plain = reportText(scene, SynthesisDesign{}, "plain", false);
    ASSERT_FALSE(plain.isEmpty());
    EXPECT_FALSE(plain.contains(kHeading));
    EXPECT_FALSE(gatherReportInput(scene.window).synthesis.has_value());

    SynthesisDesign typed;
    typed.entries.frequency = "60";
    const QString text = reportText(scene, typed, "typed", true);
    EXPECT_TRUE(text.contains(kHeading));
    EXPECT_TRUE(text.contains(QStringLiteral("поиск по ним не выполнялся")));
    EXPECT_TRUE(hasLineWith(text, {QStringLiteral("Сеть: 60 Гц")}));
    // The start entries' nodes, each with its voltage, tolerance, current and ripple in its
    // row.
    for (const NodeTargetEntry& node : typed.entries.nodes) {
        const std::string row = node.name + " " + node.voltage + " " + node.tolerance + " " +
                                node.current + " " + node.ripple;
        EXPECT_TRUE(hasLineWith(text, {QString::fromStdString(row)})) << row << text.toStdString();
    }
    EXPECT_FALSE(text.contains(QStringLiteral("Результат поиска")));
}

// A text that is no number stays as typed on the page, marked; nothing of it is dropped.
TEST(SynthesisReport, ShowsATypedTextThatIsNoNumberAsTypedAndMarked) {
    if (!test::havePdfTools()) {
        GTEST_SKIP() << "poppler-utils missing (scripts/install-deps.sh installs them)";
    }
    test::ReportScene scene;
    ASSERT_TRUE(scene.dir.isValid());
    SynthesisDesign design;
    design.entries.nodes[1].voltage = "38O";
    design.entries.capacitorVoltages = "350 much";
    design.entries.ratingMargin = "";
    design.entries.nodes[2].optional = true;
    const QString text = reportText(scene, design, "wrong", false).simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("«38O» — не число"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("«350 much» — не число")));
    EXPECT_TRUE(text.contains(QStringLiteral("не менее чем на (не введено) %")));
    // The rest of the same line reads on.
    EXPECT_TRUE(text.contains(QStringLiteral("ряд E12 от 10 до 100 мкФ")));
    EXPECT_TRUE(text.contains(QStringLiteral("B3 (можно опустить)")));
}

// The kept search: its targets, the chosen candidate (the applied one, else the best) with its
// schematic's names, parts, numbers and every check with its margin, then the others ranked.
TEST(SynthesisReport, NamesTheChosenCandidateItsMarginsAndTheOthers) {
    if (!test::havePdfTools()) {
        GTEST_SKIP() << "poppler-utils missing (scripts/install-deps.sh installs them)";
    }
    test::ReportScene scene;
    ASSERT_TRUE(scene.dir.isValid());
    SynthesisDesign design;
    design.entries = twoNodeEntries();
    design.found = search(design.entries, standIn());
    const SynthesisFound& found = *design.found;
    ASSERT_GE(found.candidates.size(), 3U);
    const auto failing = std::find_if(
        found.candidates.begin(), found.candidates.end(),
        [](const KeptCandidate& c) { return c.simulated == SimulatedOutcome::NotMet; });
    ASSERT_NE(failing, found.candidates.end());

    const QString best = reportText(scene, design, "best", true);
    EXPECT_TRUE(best.contains(QStringLiteral("Требования, по которым выполнен поиск")));
    EXPECT_TRUE(best.contains(QStringLiteral("Лучший вариант (1) — к блоку питания не применён")))
        << best.toStdString();
    EXPECT_FALSE(best.contains(QStringLiteral("— применён к блоку питания")));
    EXPECT_FALSE(best.contains(QStringLiteral("Требования изменены после поиска")));
    EXPECT_TRUE(hasLineWith(best, {QStringLiteral("Проверено вариантов: %1").arg(found.screened)}));

    design.found->applied = 1;
    const QString text = reportText(scene, design, "applied", true);
    EXPECT_TRUE(text.contains(QStringLiteral("Вариант 2 — применён к блоку питания")));
    const QString page = from(text, QStringLiteral("Вариант 2 — применён"));
    const KeptCandidate& chosen = found.candidates[1];
    EXPECT_TRUE(hasLineWith(page, {QStringLiteral("Кенотрон: 5U4GB"), QStringLiteral("T350")}));
    // Each node's capacitor with its value and rating, the element before it with its own.
    for (std::size_t n = 0; n < chosen.nodes.size(); ++n) {
        QStringList cells{QString::fromStdString(chosen.nodes[n]),
                          QString::fromStdString("C" + chosen.nodes[n]),
                          synthesisNumber(chosen.parts.capacitance[n] * 1e6),
                          synthesisNumber(chosen.parts.capacitorVoltage[n])};
        if (n > 0) {
            cells << QString::fromStdString("R" + chosen.nodes[n])
                  << QStringLiteral("%1 Ом").arg(synthesisNumber(chosen.parts.series[n].value))
                  << QStringLiteral("%1 Вт").arg(synthesisNumber(chosen.parts.resistorPower[n]));
        }
        EXPECT_TRUE(hasLineWith(page, cells)) << n << page.toStdString();
        // Its numbers by the analysis and by the simulation.
        EXPECT_TRUE(hasLineWith(
            page,
            {QString::fromStdString(chosen.nodes[n]), synthesisNumber(chosen.dc[n]),
             synthesisNumber(chosen.simulatedDc[n]), synthesisNumber(chosen.peakToPeak[n] * 1e3)}))
            << n;
    }
    // Every check with where, the worst corner, value, bound, its margin and the one required.
    ASSERT_FALSE(chosen.checks.empty());
    for (const CandidateCheck& check : chosen.checks) {
        EXPECT_TRUE(hasCompactLineWith(
            page, {QString::fromStdString(check.where), cornerWord(check.corner),
                   valueText(check.kind, check.value), valueText(check.kind, check.bound),
                   synthesisNumber(check.headroom * 100.0), synthesisNumber(check.required * 100.0),
                   check.met ? QStringLiteral("выполнено") : QStringLiteral("не выполнено")}))
            << static_cast<int>(check.kind) << " " << check.where;
    }
    // The others by rank, the chosen one not among them; the one the simulation failed says so.
    const QString others = from(page, QStringLiteral("Другие варианты"));
    ASSERT_FALSE(others.isEmpty());
    for (std::size_t i = 0; i < found.candidates.size(); ++i) {
        const KeptCandidate& c = found.candidates[i];
        QStringList caps;
        for (const double farads : c.parts.capacitance) {
            caps << synthesisNumber(farads * 1e6);
        }
        const QStringList row{QString::number(i + 1) + QStringLiteral(". T350"),
                              caps.join(QStringLiteral(", ")),
                              QStringLiteral("%1 Дж").arg(synthesisNumber(c.measures.front()))};
        EXPECT_EQ(hasLineWith(others, row), i != 1) << i << others.toStdString();
    }
    const std::size_t failed = static_cast<std::size_t>(failing - found.candidates.begin());
    if (failed != 1) {
        EXPECT_TRUE(hasLineWith(others, {QString::number(failed + 1) + QStringLiteral(". T350"),
                                         QStringLiteral(" да нет")}))
            << others.toStdString();
    }
    // Chosen, the candidate its simulation failed says which check the run failed.
    design.found->applied = failed;
    const KeptCandidate& ran = *failing;
    const auto missed = std::find_if(ran.simulatedChecks.begin(), ran.simulatedChecks.end(),
                                     [](const CandidateCheck& c) { return !c.met; });
    ASSERT_NE(missed, ran.simulatedChecks.end());
    const QString failedPage =
        from(reportText(scene, design, "failed", true), QStringLiteral("Проверки варианта"));
    EXPECT_TRUE(hasCompactLineWith(
        failedPage, {QString::fromStdString(missed->where),
                     QStringLiteral(" / ") + synthesisNumber(missed->headroom * 100.0),
                     QStringLiteral("не выполнено")}))
        << failedPage.toStdString();
    design.found->applied = 1;

    // The targets typed since the search are not what the candidates answer: said so, and the
    // targets shown are the searched ones.
    design.entries.nodes[1].ripple = "700";
    const QString edited = reportText(scene, design, "edited", false).simplified();
    EXPECT_TRUE(edited.contains(QStringLiteral("Требования изменены после поиска")));
    EXPECT_FALSE(edited.contains(QStringLiteral(" 700 ")));
    design.found->cancelled = true;
    EXPECT_TRUE(reportText(scene, design, "cancelled", false)
                    .simplified()
                    .contains(QStringLiteral("Поиск был прерван")));

    // The same page in English.
    useLanguage(Language::English);
    const QString english = reportText(scene, design, "english", false).simplified();
    useLanguage(Language::Russian);
    for (const char* words : {"Power supply synthesis", "applied to the power supply",
                              "Other candidates", "The targets were edited after the search"}) {
        EXPECT_TRUE(english.contains(QString::fromUtf8(words))) << words << english.toStdString();
    }
}

// When no candidate fits, each shortfall in the search's words, and no candidate.
TEST(SynthesisReport, SaysWhatNoCandidateCouldMeet) {
    if (!test::havePdfTools()) {
        GTEST_SKIP() << "poppler-utils missing (scripts/install-deps.sh installs them)";
    }
    test::ReportScene scene;
    ASSERT_TRUE(scene.dir.isValid());
    SynthesisDesign design;
    design.entries = twoNodeEntries();
    // More than 2×350 V can give through a 5U4GB.
    design.entries.nodes[0].voltage = "600";
    design.entries.nodes[0].tolerance = "10";
    design.found = search(design.entries);
    ASSERT_TRUE(design.found->candidates.empty());
    ASSERT_FALSE(design.found->shortfalls.empty());
    const QString text = reportText(scene, design, "none", false).simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("Ни один вариант не выполняет всех требований")));
    for (const Shortfall& shortfall : design.found->shortfalls) {
        EXPECT_TRUE(text.contains(shortfallText(shortfall).simplified()))
            << shortfallText(shortfall).toStdString() << "\n"
            << text.toStdString();
    }
    EXPECT_FALSE(text.contains(QStringLiteral("Другие варианты")));
    EXPECT_FALSE(text.contains(QStringLiteral("применён")));
}

}  // namespace
}  // namespace kivet
