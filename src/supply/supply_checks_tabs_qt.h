// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <optional>

#include "supply/supply_checks.h"
#include "supply/supply_circuit.h"
#include "supply/supply_limits.h"

namespace kivet {

class SupplyWindow;
class SupplyHumPanel;
class SupplyCornersPanel;
class SupplyTolerancePanel;
class SupplySwitchOnPanel;

// The supply window's checks beyond its parts, each a tab of the window: the hum at the speaker,
// the mains corners, the tolerance runs and the switch-on. Each panel is fed the window's circuit
// and analysis as the design changes and writes its own entries of the design's checks, live as
// they are typed, one undo step per committed entry (a field left or returned, a table cell
// committed).
class SupplyChecksTabs : public QObject {
    Q_OBJECT
public:
    explicit SupplyChecksTabs(SupplyWindow& window);

    // The ratings the stresses are judged against, from wherever the design keeps them.
    void setLimits(const SupplyLimits& limits);

    SupplyHumPanel* hum() const { return hum_; }
    SupplyCornersPanel* corners() const { return corners_; }
    SupplyTolerancePanel* tolerances() const { return tolerances_; }
    SupplySwitchOnPanel* switchOn() const { return switchOn_; }

private:
    void designChanged();
    // The limits with the design's node targets, as the tolerance runs judge them.
    SupplyLimits runLimits(const SupplyChecks& checks) const;
    void feedCircuits(bool force);
    void entryTyped(const SupplyChecks& checks, bool committed);
    void commit();

    SupplyWindow& window_;
    SupplyHumPanel* hum_;
    SupplyCornersPanel* corners_;
    SupplyTolerancePanel* tolerances_;
    SupplySwitchOnPanel* switchOn_;
    SupplyLimits limits_;
    // What the panels were last given, so that a panel's own edit is not written back into it.
    std::optional<SupplyChecks> shown_;
    std::optional<SupplyCircuit> circuit_;
    std::optional<SupplyLimits> tolerancesLimits_;
};

}  // namespace kivet
