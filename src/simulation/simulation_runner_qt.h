// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "simulation/part_stresses.h"
#include "simulation/spice_supply.h"
#include "supply/circuit_netlist.h"
#include "supply/circuit_simulation.h"

namespace kivet {

// One run as a window shows it: what it measured, and its traces reduced to what a plot can
// show (the full traces are measured on the worker and dropped there).
struct SimulationRun {
    SupplyRunKind kind = SupplyRunKind::Quiescent;
    SpiceRunStatus status = SpiceRunStatus::Failed;
    SimulationMessage message;  // why it ended without its result
    SupplyMeasurements measurements;
    std::vector<double> voltageTime;        // s
    std::vector<double> outputVoltage;      // V
    std::vector<double> currentTime;        // s
    std::vector<double> chokeMilliamperes;  // mA

    bool measured() const {
        return status == SpiceRunStatus::Finished || status == SpiceRunStatus::Stopped;
    }
};

// What the parts of one sequence went through, with what it simulated: the ratings take them
// only while the design still is what ran.
struct SimulationStresses {
    SimulationMessage message;  // why a run ended without its result; empty when all measured
    SimulatedStresses stresses;
    // The same, keyed by the names of the seed's circuit, for the ratings.
    CircuitStresses circuit;
    DesignState record;
    RectifierModel rectifier;
    HalfWinding winding;
};

// The rectifier model and the transformer's values a design simulates with, wherever the run is
// asked for.
struct SupplyModel {
    RectifierModel rectifier;
    HalfWinding winding;
};

// A simulation of any chain: the circuit, its runs' options and the currents to trace besides
// every node's voltage (elementCurrent, anodeCurrent).
struct CircuitRequest {
    SupplyCircuit circuit;
    CircuitSimulationOptions options;  // its callbacks and stop token are the runner's
    std::vector<SavedVector> currents;
};

// One trace of a circuit's run, reduced as SimulationRun's are.
struct CircuitTrace {
    SavedVector vector;
    std::vector<double> time;    // s
    std::vector<double> values;  // V or A
};

// One run of a circuit as a window shows it.
struct CircuitRun {
    std::size_t index = 0;  // among the request's chosen runs
    SupplyRunRequest request;
    SpiceRunStatus status = SpiceRunStatus::Failed;
    SimulationMessage message;  // the engine's account when it did not finish
    CircuitMeasurements measurements;
    std::vector<CircuitTrace> traces;  // every chain node's voltage, then the chosen currents
    // The run's netlist as a file another simulator runs (circuitNetlistFile).
    std::vector<std::string> netlistFile;

    bool measured() const {
        return status == SpiceRunStatus::Finished || status == SpiceRunStatus::Stopped;
    }
};

// Why a circuit's simulation did not start: the runner was busy, or the circuit or its runs
// cannot be simulated.
struct CircuitRefusal {
    bool busy = false;
    std::vector<SupplyProblem> problems;
    bool refused() const { return busy || !problems.empty(); }
};

// The columns a trace is reduced to: each keeps its lowest and its highest sample, so a ripple
// of millivolts over seconds stays the band it is. More than any plot is wide.
inline constexpr std::size_t kDisplayColumns = 2048;

// Runs simulateSupply on a thread of its own and hands what it hears to the thread the runner
// lives on (the GUI's) with queued calls: the progress and the engine's lines, coalesced so that
// a busy engine cannot flood the event loop, each run as soon as it has ended, then the end.
class SimulationRunner : public QObject {
    Q_OBJECT
public:
    // What runs the sequence; simulateSupply on the shared engine unless a test says otherwise.
    using Sequence = std::function<SupplySimulation(DesignState, const SupplySimulationOptions&)>;
    // What runs a circuit's sequence; simulateCircuit on the shared engine unless a test says
    // otherwise.
    using CircuitSequence =
        std::function<CircuitSimulation(const SupplyCircuit&, const CircuitSimulationOptions&)>;

    explicit SimulationRunner(QObject* parent = nullptr);
    // Stops the runs and waits for their threads, a stuck engine's included.
    ~SimulationRunner() override;

    void setSequence(Sequence sequence) { sequence_ = std::move(sequence); }
    void setCircuitSequence(CircuitSequence sequence) { circuitSequence_ = std::move(sequence); }
    // Where the runs take the design's rectifier model and transformer from; without it, the
    // options' own.
    void setModelSource(std::function<SupplyModel()> source) { modelSource_ = std::move(source); }
    SupplyModel model() const;

    // Starts the runs the options choose on a copy of the record, with the model source's
    // rectifier and winding, unless an input is refused: then nothing starts and the refusal is
    // returned. The options' callbacks and stop token are the runner's own. Refused while a
    // sequence runs (RunBusy).
    SimulationMessage start(const DesignState& record, SupplySimulationOptions options);
    // Ends the runs. A run that is under way hands back what it computed within tens of
    // milliseconds; an engine that has not yet started its thread is not waited for: its worker
    // is left to end on its own, and the runner is free at once.
    void cancel();
    bool running() const { return running_; }

    // Starts the runs of a circuit, serialised with the seed's: refused while any sequence runs,
    // and the seed's are refused while it runs. Its signals are the circuit* ones alone, so that
    // the seed's windows never take its runs for theirs.
    CircuitRefusal startCircuit(CircuitRequest request);
    // Cancels the sequence under way only if it is a circuit's.
    void cancelCircuit();
    bool runningCircuit() const { return running_ && circuit_; }
    // A refusal or a run's message in words of the current language, for a window that shows
    // the runner's sequences without knowing the simulation's texts.
    static QString messageText(const SimulationMessage& message);

signals:
    // A sequence has started on `record` with `options`, whoever asked for it.
    void started(const DesignState& record, const SupplySimulationOptions& options);
    // Run `index` of the sequence has simulated `simulatedTime` s, `percent` of its limit.
    void progressed(int index, double percent, double simulatedTime);
    void logged(const QString& lines);
    void runEnded(const std::shared_ptr<const SimulationRun>& run);
    // The stresses of the parts over every run of the sequence, just before it finishes.
    void stressesMeasured(const std::shared_ptr<const SimulationStresses>& stresses);
    // Nothing more comes of this sequence.
    void finished(bool cancelled);

    void circuitStarted(const std::shared_ptr<const CircuitRequest>& request);
    void circuitProgressed(int index, double percent, double simulatedTime);
    void circuitLogged(const QString& lines);
    void circuitRunEnded(const std::shared_ptr<const CircuitRun>& run);
    void circuitFinished(bool cancelled);

private:
    struct Channel;

    void drain();
    void abandon();

    Sequence sequence_;
    CircuitSequence circuitSequence_;
    std::function<SupplyModel()> modelSource_;
    std::shared_ptr<Channel> channel_;
    std::jthread worker_;
    std::vector<std::jthread> abandoned_;  // left to end on their own; the next worker joins them
    bool running_ = false;
    bool cancelled_ = false;
    bool circuit_ = false;  // the sequence under way is a circuit's
};

}  // namespace kivet
