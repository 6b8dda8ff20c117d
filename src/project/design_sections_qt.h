// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>
#include <QString>
#include <array>

#include "project/kivet_file_qt.h"
#include "project/supply_section_qt.h"
#include "project/synthesis_section_qt.h"
#include "ratings/ratings_design.h"
#include "simulation/simulation_settings.h"
#include "supply/synthesis_design.h"
#include "sweep/curves_settings.h"

namespace kivet {

// The sections of each subsystem in the .kivet file, as JSON objects.
QJsonObject curvesToJson(const CurvesSettings& settings);
bool curvesFromJson(const QJsonObject& object, CurvesSettings& settings, QString& problem);
QJsonObject simulationToJson(const SimulationSettings& settings);
bool simulationFromJson(const QJsonObject& object, SimulationSettings& settings, QString& problem);
QJsonObject ratingsToJson(const RatingsDesign& ratings);
bool ratingsFromJson(const QJsonObject& object, RatingsDesign& ratings, QString& problem);

// The state of a design beside its record that the project file carries: one member per
// subsystem and its section. It lives as long as the design; a new subsystem adds its settings
// and its section here and nothing in the codec.
class DesignSections {
public:
    DesignSections();
    DesignSections(const DesignSections&) = delete;
    DesignSections& operator=(const DesignSections&) = delete;

    CurvesSettings curves;
    SimulationSettings simulation;
    // The part ratings and the rectifier model the simulation uses.
    RatingsDesign ratings;
    // The power supply window's design.
    SupplyDesign supply;
    // The synthesis window's targets as typed and what its last search found.
    SynthesisDesign synthesis;

    ProjectSections all() const { return list_; }

private:
    SettingsSection<CurvesSettings> curvesSection_;
    SettingsSection<SimulationSettings> simulationSection_;
    SettingsSection<RatingsDesign> ratingsSection_;
    SettingsSection<SupplyDesign> supplySection_;
    SettingsSection<SynthesisDesign> synthesisSection_;
    std::array<ProjectSection*, 5> list_;
};

}  // namespace kivet
