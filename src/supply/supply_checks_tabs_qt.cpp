// SPDX-License-Identifier: GPL-3.0-or-later
#include "supply/supply_checks_tabs_qt.h"

#include <QLineEdit>
#include <cmath>

#include "state/field_text.h"
#include "supply/supply_corners_panel_qt.h"
#include "supply/supply_hum_panel_qt.h"
#include "supply/supply_switch_on_panel_qt.h"
#include "supply/supply_tolerance_panel_qt.h"
#include "supply/supply_window_qt.h"

namespace kivet {

namespace {

// Ties four check panels to the supply window in both directions. An edit in a panel is merged
// into the design's checks and handed to the window through entryTyped; a change of the design
// comes back through designChanged, which refreshes labels, checks and circuits. The copies of
// what the panels were last given (shown_, circuit_, tolerancesLimits_) decide what is passed on
// again, so they have to be updated together with the panels.
bool sameLimits(const SupplyLimits& a, const SupplyLimits& b) {
    return a.ratings == b.ratings && a.nodeTargets == b.nodeTargets;
}

}  // namespace

SupplyChecksTabs::SupplyChecksTabs(SupplyWindow& window)
    : QObject(&window),
      window_(window),
      hum_(new SupplyHumPanel),
      corners_(new SupplyCornersPanel),
      tolerances_(new SupplyTolerancePanel),
      switchOn_(new SupplySwitchOnPanel) {
    hum_->setObjectName(QStringLiteral("supply.hum"));
    corners_->setObjectName(QStringLiteral("supply.corners"));
    tolerances_->setObjectName(QStringLiteral("supply.tolerances"));
    switchOn_->setObjectName(QStringLiteral("supply.switchOn"));
    window_.addPanel(hum_, tr("Фон"));
    window_.addPanel(corners_, tr("Сеть ±"));
    window_.addPanel(tolerances_, tr("Допуски"));
    window_.addPanel(switchOn_, tr("Включение"));

    // Each of these handlers starts from the design's present checks and overwrites only its own
    // panel's entries, so what was typed in the other panels survives.
    connect(hum_, &SupplyHumPanel::checksChanged, this, [this] {
        SupplyChecks checks = window_.design().checks;
        // Compared before the rejections are copied below; afterwards the two would be equal and a
        // table edit would no longer count as committed.
        const bool tableEdit = checks.rejections != hum_->checks().rejections;
        checks.ratedPower = hum_->checks().ratedPower;
        checks.loadImpedance = hum_->checks().loadImpedance;
        checks.rejections = hum_->checks().rejections;
        entryTyped(checks, tableEdit);
    });
    connect(corners_, &SupplyCornersPanel::checksChanged, this, [this] {
        SupplyChecks checks = window_.design().checks;
        checks.nodeTargets = corners_->checks().nodeTargets;
        entryTyped(checks, true);
        // The node targets also feed the tolerance runs' limits. feedCircuits reads them from the
        // window's design, so it has to come after entryTyped.
        feedCircuits(false);
    });
    connect(tolerances_, &SupplyTolerancePanel::checksChanged, this, [this] {
        SupplyChecks checks = window_.design().checks;
        checks.tolerances = tolerances_->checks().tolerances;
        checks.samples = tolerances_->checks().samples;
        checks.seed = tolerances_->checks().seed;
        entryTyped(checks, false);
    });
    connect(switchOn_, &SupplySwitchOnPanel::checksChanged, this, [this] {
        SupplyChecks checks = window_.design().checks;
        checks.rectifierWarmup = switchOn_->checks().rectifierWarmup;
        checks.amplifierWarmup = switchOn_->checks().amplifierWarmup;
        checks.offTime = switchOn_->checks().offTime;
        entryTyped(checks, false);
    });
    // A typed entry becomes a step when the builder leaves it or presses Return.
    QList<QLineEdit*> fields{hum_->ratedPowerEdit(),           hum_->loadImpedanceEdit(),
                             tolerances_->samplesEdit(),       tolerances_->seedEdit(),
                             switchOn_->rectifierWarmupEdit(), switchOn_->amplifierWarmupEdit(),
                             switchOn_->offTimeEdit()};
    for (QLineEdit* edit : tolerances_->defaultEdits()) {
        fields.append(edit);
    }
    for (QLineEdit* edit : fields) {
        connect(edit, &QLineEdit::editingFinished, this, &SupplyChecksTabs::commit);
    }
    connect(&window_, &SupplyWindow::designChanged, this, &SupplyChecksTabs::designChanged);
    // Fills the panels with the design the window already holds, without waiting for its first
    // change.
    designChanged();
}

void SupplyChecksTabs::setLimits(const SupplyLimits& limits) {
    if (sameLimits(limits, limits_)) {
        return;
    }
    limits_ = limits;
    // Forced, because the circuit is the same and feedCircuits would otherwise leave the corners
    // panel with the old limits.
    feedCircuits(true);
}

// A typed target replaces the one in limits_ for its node; one that is not a positive number
// leaves it as it was. With 250 V in limits_, "260" gives 260 and "0" keeps 250.
SupplyLimits SupplyChecksTabs::runLimits(const SupplyChecks& checks) const {
    SupplyLimits limits = limits_;
    for (const auto& [node, text] : checks.nodeTargets) {
        const double value = readWholeFieldNumber(text);
        if (std::isfinite(value) && value > 0.0) {
            limits.nodeTargets[node] = value;
        }
    }
    return limits;
}

void SupplyChecksTabs::designChanged() {
    const SupplyDesign& design = window_.design();
    std::map<std::string, std::string> labels;
    for (const std::string& node : chainNodes(design.circuit)) {
        labels[node] = nodeLabel(design, node);
    }
    hum_->setNodeLabels(labels);
    corners_->setNodeLabels(labels);
    tolerances_->setNodeLabels(labels);
    // After a panel's own edit shown_ already equals the design's checks, so the field being typed
    // in is not rewritten. Checks that differ, as after an undo, go to all four panels.
    if (!shown_ || !(*shown_ == design.checks)) {
        shown_ = design.checks;
        hum_->setChecks(design.checks);
        corners_->setChecks(design.checks);
        tolerances_->setChecks(design.checks);
        switchOn_->setChecks(design.checks);
    }
    hum_->setAnalysis(design.circuit, window_.analysis());
    feedCircuits(false);
}

// Hands the circuit to three panels, skipping the corners and the tolerances when nothing they
// depend on has changed; force overrides both comparisons.
void SupplyChecksTabs::feedCircuits(bool force) {
    const SupplyDesign& design = window_.design();
    const bool circuitChanged = !circuit_ || !(*circuit_ == design.circuit);
    if (force || circuitChanged) {
        // This panel gets the plain limits_, without the typed node targets; those reach it
        // through setChecks.
        corners_->setCircuit(design.circuit, limits_);
    }
    const SupplyLimits limits = runLimits(design.checks);
    // The merged limits are compared as well, since a typed node target changes them while the
    // circuit stays the same.
    if (force || circuitChanged || !tolerancesLimits_ || !sameLimits(*tolerancesLimits_, limits)) {
        tolerances_->setCircuit(design.circuit, limits);
        tolerancesLimits_ = limits;
    }
    circuit_ = design.circuit;
    // Stays empty when no rectifier part is chosen, when no preset has that part, or when the
    // preset gives no warm-up; the first matching preset counts.
    std::optional<SourcedValue> warmup;
    for (const RectifierPreset& preset : window_.presets().table.presets) {
        if (!design.rectifierPart.empty() && preset.part == design.rectifierPart) {
            warmup = preset.warmup;
            break;
        }
    }
    switchOn_->setCircuit(design.circuit, window_.analysis(), warmup, limits_);
}

void SupplyChecksTabs::entryTyped(const SupplyChecks& checks, bool committed) {
    // Has to be set before editChecks: should the window announce the change during that call,
    // designChanged then finds nothing new to write back into the panels.
    shown_ = checks;
    window_.editChecks(checks, committed);
}

void SupplyChecksTabs::commit() {
    // The text itself has already reached the design through checksChanged; this hands the same
    // checks over once more, now as committed.
    window_.editChecks(window_.design().checks, true);
}

}  // namespace kivet
