// SPDX-License-Identifier: GPL-3.0-or-later
#include "ratings/element_ratings_model_qt.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>

#include "supply/circuit_analysis.h"
#include "ui_test_support.h"

namespace kivet {
namespace {

using test::text;

// C1-L1-C2-R1-C3 from a valve rectifier behind 70 ohm per half-winding.
SupplyCircuit capacitorInput() {
    // Both tests build on this circuit, and their expected figures follow from it: 360 V gives the
    // crest of 360 × 1.414 = 509 V, 40e-6 F shows as 40.0, and 70 ohm is set against a minimum of
    // 75.
    SupplyCircuit circuit;
    circuit.mains = {360.0, 50.0};
    circuit.transformer.halfWinding.resistance = 70.0;
    circuit.rectifier.model.kind = RectifierModelKind::ValveLaw;
    circuit.rectifierNode = "B1";
    // C1 stands at B1, the rectifier's own node, which makes this a capacitor-input filter. The
    // order matters too: the first test cuts the chain after its third element and expects C1 to
    // remain and R1 to be gone.
    circuit.chain = {{ElementKind::ShuntCapacitor, "C1", "B1", 40e-6, 0.3},
                     {ElementKind::SeriesInductor, "L1", "B2", 5.0, 90.0},
                     {ElementKind::ShuntCapacitor, "C2", "B2", 100e-6, 0.1},
                     {ElementKind::SeriesResistor, "R1", "B3", 2200.0, 0.0},
                     {ElementKind::ShuntCapacitor, "C3", "B3", 22e-6, 0.0}};
    // PRE hangs on B3, the node behind R1, and stays last so that the first test can drop it with
    // pop_back when it cuts that node off.
    circuit.loads = {{"OUT", "B2", 0.14, 0.02, std::nullopt, std::nullopt},
                     {"PRE", "B3", 0.01, 0.0, 47e3, std::nullopt}};
    return circuit;
}

QString shown(const ElementRatingsModel& model, int row, int column) {
    return model.data(model.index(row, column)).toString();
}

// Types a rating into its cell as a user does: the cell chosen, F2, the old text replaced by
// the new, Enter.
void typeRating(ElementRatingsView& view, int row, const QString& keys) {
    view.setFocus();
    // The view must already be shown in an active window, or this wait runs out. A failed ASSERT
    // here leaves only this helper; the calling test goes on with the old rating.
    ASSERT_TRUE(QTest::qWaitFor([&view] { return view.hasFocus(); }));
    view.setCurrentIndex(view.model()->index(row, ElementRatingsModel::kRating));
    QTest::keyClick(&view, Qt::Key_F2);
    // The editor is known only as the widget that takes the focus from the view, so the wait
    // stores it here through the reference capture.
    QWidget* editor = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        editor = QApplication::focusWidget();
        return editor != nullptr && editor != &view;
    }));
    // Selecting everything makes the first key replace the old text: 450 typed over 600 must give
    // 450, not a mix of both.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, keys);
    // The closed editor may be deleted while the wait below still asks about it. QPointer turns
    // null then, where a plain pointer would dangle.
    const QPointer<QWidget> open(editor);
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits and closes the editor from the event loop.
    ASSERT_TRUE(QTest::qWaitFor([&open] { return open.isNull() || !open->isVisible(); }));
}

TEST(ElementRatingsModelTest, RatesAChainByItsElementsNamesAndTakesTypedRatings) {
    ElementRatingsView view;
    view.resize(900, 600);
    view.show();
    ASSERT_TRUE(test::activate(&view));
    ElementRatingsModel& model = *view.ratingsModel();
    const SupplyCircuit circuit = capacitorInput();
    model.setCircuit(circuit);
    // Stresses go in after the circuit, because setCircuit discards those already held, as the end
    // of this test shows.
    model.setStresses(analyseSupply(circuit).stresses, StressSource::Formula);

    // Rows are looked up by kind, name and source instead of by fixed numbers; a missing row gives
    // -1, hence the checks below. The numbers are reused only until the circuit changes.
    const int c1 = model.rowOf(StressKind::CapacitorVoltage, "C1", StressSource::Formula);
    const int r1 = model.rowOf(StressKind::ResistorDissipation, "R1", StressSource::Formula);
    const int anodeA = model.rowOf(StressKind::AnodeReverseVoltage, "A", StressSource::Formula);
    const int anodeB = model.rowOf(StressKind::AnodeReverseVoltage, "B", StressSource::Formula);
    const int dc = model.rowOf(StressKind::RectifierDcCurrent, "", StressSource::Formula);
    ASSERT_GE(c1, 0);
    ASSERT_GE(r1, 0);
    ASSERT_GE(anodeA, 0);
    ASSERT_GE(anodeB, 0);
    ASSERT_GE(dc, 0);
    EXPECT_EQ(shown(model, c1, ElementRatingsModel::kPart), QStringLiteral("C1"));
    EXPECT_EQ(shown(model, anodeB, ElementRatingsModel::kPart), text("анод B"));
    EXPECT_EQ(shown(model, dc, ElementRatingsModel::kPart), text("выпрямитель"));
    // No rating has been entered yet, so there is nothing to compare the stress with.
    EXPECT_EQ(shown(model, c1, ElementRatingsModel::kVerdict), text("не проверяется"));

    // With no load C1 charges to the crest of 360 V, 509 V: 600 V leaves a margin, 450 V does
    // not.
    int changes = 0;
    // Connected before the first typing, so the count of 2 below means one signal for each
    // committed rating, 600 and then 450.
    QObject::connect(&model, &ElementRatingsModel::ratingsChanged, [&changes] { ++changes; });
    typeRating(view, c1, QStringLiteral("600"));
    EXPECT_EQ(shown(model, c1, ElementRatingsModel::kRating), QStringLiteral("600"));
    EXPECT_EQ(shown(model, c1, ElementRatingsModel::kVerdict), text("в пределах"));
    typeRating(view, c1, QStringLiteral("450"));
    EXPECT_EQ(shown(model, c1, ElementRatingsModel::kVerdict), text("превышено"));
    EXPECT_EQ(changes, 2);

    // The rectifier's limit typed on one anode's row is both anodes'.
    typeRating(view, anodeA, QStringLiteral("1500"));
    EXPECT_EQ(shown(model, anodeB, ElementRatingsModel::kRating), QStringLiteral("1500"));
    EXPECT_EQ(shown(model, anodeB, ElementRatingsModel::kVerdict), text("в пределах"));
    // The rating is kept as the text that was typed, not as a number, which lets an unreadable
    // entry stay in its cell beside its verdict.
    ASSERT_NE(model.ratings().find({StressKind::AnodeReverseVoltage, ""}), nullptr);
    EXPECT_EQ(model.ratings().find({StressKind::AnodeReverseVoltage, ""})->text, "1500");

    // A text that is no rating says so where the verdict goes.
    typeRating(view, r1, QStringLiteral("2 W"));
    EXPECT_EQ(shown(model, r1, ElementRatingsModel::kVerdict), text("не число"));

    // Another chain keeps the ratings of the elements it keeps.
    SupplyCircuit shorter = circuit;
    // Leaves C1, L1 and C2. R1 and C3 go, and node B3 with them, so the load on B3 has to go as
    // well.
    shorter.chain.resize(3);
    shorter.loads.pop_back();
    model.setCircuit(shorter);
    EXPECT_EQ(model.rowOf(StressKind::ResistorDissipation, "R1", StressSource::Formula), -1);
    // Looked up afresh, since the rows now belong to the shorter chain and the earlier number may
    // no longer fit.
    const int kept = model.rowOf(StressKind::CapacitorVoltage, "C1", StressSource::Formula);
    EXPECT_EQ(shown(model, kept, ElementRatingsModel::kRating), QStringLiteral("450"));
    // Its stresses were of the other chain.
    EXPECT_EQ(shown(model, kept, ElementRatingsModel::kStress), QStringLiteral("—"));
}

TEST(ElementRatingsModelTest, APresetsCapacitorInputLimitsComeWithTheirSource) {
    ElementRatingsModel model;
    const SupplyCircuit circuit = capacitorInput();
    model.setCircuit(circuit);
    CircuitStresses run = analyseSupply(circuit).stresses;
    // These are the same calculated stresses as in the first test, only filed as simulated, so
    // each lookup below has to ask for Simulation.
    model.setStresses(run, StressSource::Simulation);

    RectifierPreset preset;
    preset.part = "GZ37";
    preset.source = "tubeofile GZ37";
    // Given in microfarads, unlike the circuit's farads: C1's 40e-6 F becomes 40.0 and is compared
    // with 4.
    preset.maxInputCapacitance = SourcedValue{4.0, preset.source};
    preset.minSupplyResistance = SourcedValue{75.0, preset.source};
    // This is a condition of the resistance limit, not a limit of its own; it appears only in the
    // source text of that row.
    preset.minSupplyResistanceAt = SourcedValue{325.0, preset.source};
    // The two DC currents differ on purpose, 0.35 here and 0.25 below, so that the rating shown
    // tells which of them was chosen.
    preset.ratings[static_cast<std::size_t>(RatingId::DcOutputCurrent)] =
        SourcedValue{0.35, preset.source};
    preset.capacitorInputDcCurrent = SourcedValue{0.25, preset.source};
    model.takePreset(preset);

    const int first = model.rowOf(StressKind::InputCapacitance, "", StressSource::Simulation);
    ASSERT_GE(first, 0);
    EXPECT_EQ(shown(model, first, ElementRatingsModel::kStress), QStringLiteral("40.0"));
    EXPECT_EQ(shown(model, first, ElementRatingsModel::kRating), QStringLiteral("4"));
    EXPECT_EQ(shown(model, first, ElementRatingsModel::kVerdict), text("превышено"));
    EXPECT_EQ(shown(model, first, ElementRatingsModel::kFrom), text("GZ37 — tubeofile GZ37"));
    // 70 ohm per anode is short of the 75 it needs.
    const int ohm = model.rowOf(StressKind::AnodeSupplyResistance, "B", StressSource::Simulation);
    EXPECT_EQ(shown(model, ohm, ElementRatingsModel::kStress), QStringLiteral("70.0"));
    // The resistance limit is a minimum, so the verdict for exceeding it is given when the value
    // falls below: 70 < 75.
    EXPECT_EQ(shown(model, ohm, ElementRatingsModel::kVerdict), text("превышено"));
    EXPECT_EQ(shown(model, ohm, ElementRatingsModel::kFrom),
              text("GZ37 — tubeofile GZ37 (при 325 В на анод)"));
    // The capacitor input's DC rating, not the choke input's.
    const int dc = model.rowOf(StressKind::RectifierDcCurrent, "", StressSource::Simulation);
    EXPECT_EQ(shown(model, dc, ElementRatingsModel::kRating), QStringLiteral("0.25"));
    // What the preset does not give stays as it was.
    EXPECT_EQ(
        shown(model, model.rowOf(StressKind::AnodeReverseVoltage, "A", StressSource::Simulation),
              ElementRatingsModel::kRating),
        QString());
}

}  // namespace
}  // namespace kivet
