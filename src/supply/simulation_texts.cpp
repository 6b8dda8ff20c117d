// SPDX-License-Identifier: GPL-3.0-or-later
#include "supply/simulation_texts.h"

#include <utility>

namespace kivet {

// Maps each message form to its Russian source text and builds the messages that carry a form with
// its arguments. The builders at the end store only the form and the arguments; the text is looked
// up here later, when a message is to be shown, and its places are filled by the caller. An
// argument is either finished text, marked by the word None, or a word form that is looked up in
// its turn. The returned pointers are to string constants, so they stay valid and nobody frees
// them, but a null has to be handled before the text is used.
const char* simulationSourceText(SimulationText form) {
    // There is no default branch, so a compiler that warns about unhandled enumerators points here
    // when a form is added without its text.
    switch (form) {
        case SimulationText::None:
        case SimulationText::Verbatim:
            // Neither form has a text to translate: None is no message at all, and Verbatim is
            // shown through its first argument.
            return nullptr;
        case SimulationText::InputVoltage:
            return kInputVoltage;
        case SimulationText::InputResistance:
            return kInputResistance;
        case SimulationText::InputResistanceTooSmall:
            // Has a place for the limit in ohms, unlike the plain resistance text above, so the
            // message must come with one argument.
            return kInputResistanceTooSmall;
        case SimulationText::InputInductance:
            return kInputInductance;
        case SimulationText::InputCapacitance:
            return kInputCapacitance;
        case SimulationText::InputMains:
            return kInputMains;
        case SimulationText::InputQuiescent:
            return kInputQuiescent;
        case SimulationText::InputHarmonicAmplitude:
            return kInputHarmonicAmplitude;
        case SimulationText::InputHarmonicFrequency:
            return kInputHarmonicFrequency;
        case SimulationText::InputHarmonicFrequencyTooHigh:
            return kInputHarmonicFrequencyTooHigh;
        case SimulationText::InputStopTime:
            return kInputStopTime;
        case SimulationText::InputStopTimeTooShort:
            return kInputStopTimeTooShort;
        case SimulationText::InputRectifierDropPoint:
            return kInputRectifierDropPoint;
        case SimulationText::InputRectifierDiode:
            return kInputRectifierDiode;
        case SimulationText::InputRectifierShare:
            return kInputRectifierShare;
        case SimulationText::InputHalfWinding:
            return kInputHalfWinding;
        case SimulationText::InputHalfWindingShare:
            return kInputHalfWindingShare;
        case SimulationText::RunBusy:
            // The forms for a busy and a cancelled run take their texts from the engine's group,
            // hence the different prefixes.
            return kSpiceBusy;
        case SimulationText::RunCancelled:
            return kSpiceCancelled;
        case SimulationText::SpiceLibraryNotFound:
            return kSpiceLibraryNotFound;
        case SimulationText::SpiceCopyNotCreated:
            return kSpiceCopyNotCreated;
        case SimulationText::SpiceCopyNotLoaded:
            return kSpiceCopyNotLoaded;
        // One of the texts without places, so the form can also stand as a word inside another
        // message, for instance after the colon of SpiceCopyNotLoaded.
        case SimulationText::SpiceCopyFailed:
            return kSpiceCopyFailed;
        case SimulationText::SpiceLibraryNotLoaded:
            return kSpiceLibraryNotLoaded;
        case SimulationText::SpiceUnknownError:
            return kSpiceUnknownError;
        case SimulationText::SpiceNotNgspice:
            return kSpiceNotNgspice;
        case SimulationText::SpiceExitCode:
            return kSpiceExitCode;
        case SimulationText::SpiceThreadNotStarted:
            return kSpiceThreadNotStarted;
        case SimulationText::SpiceCrashed:
            return kSpiceCrashed;
        case SimulationText::SpiceCircuitRefused:
            return kSpiceCircuitRefused;
        case SimulationText::SpiceStoppedAt:
            // Short account with the time alone; RunSolverStopped further down has a place for the
            // time as well and adds the likely causes.
            return kSpiceStoppedAt;
        case SimulationText::RunLibraryUnavailable:
            // From here to RunMissingVectors the texts speak to the user and mostly point to the
            // ngspice output for details.
            return kRunLibraryUnavailable;
        case SimulationText::RunEngineCrashed:
            return kRunEngineCrashed;
        case SimulationText::RunSolverStopped:
            return kRunSolverStopped;
        case SimulationText::RunMissingVectors:
            return kRunMissingVectors;
        case SimulationText::WorkerNotStarted:
            return kWorkerNotStarted;
        case SimulationText::WorkerKilledBySignal:
            return kWorkerKilledBySignal;
        case SimulationText::WorkerExited:
            return kWorkerExited;
        case SimulationText::WorkerHung:
            return kWorkerHung;
        case SimulationText::WorkerGarbled:
            return kWorkerGarbled;
        case SimulationText::NotApplicable:
            // From here on the constants carry the prefix kReport, which the names of the forms
            // leave out.
            return kReportNotApplicable;
        case SimulationText::OutputVoltage:
            return kReportOutputVoltage;
        case SimulationText::RipplePeakToPeak:
            return kReportRipplePeakToPeak;
        case SimulationText::RippleRms:
            return kReportRippleRms;
        case SimulationText::DcInduction:
            return kReportDcInduction;
        case SimulationText::MaxInduction:
            return kReportMaxInduction;
        case SimulationText::MinInduction:
            return kReportMinInduction;
        case SimulationText::Swing:
            return kReportSwing;
        case SimulationText::CutOff:
            return kReportCutOff;
        case SimulationText::Yes:
            // A word for a whole cell; YesIn and YesInBoth below are separate forms because they
            // have one and two places to fill.
            return kReportYes;
        case SimulationText::No:
            return kReportNo;
        case SimulationText::YesIn:
            return kReportYesIn;
        case SimulationText::YesInBoth:
            return kReportYesInBoth;
        case SimulationText::AtQuiescent:
            return kReportAtQuiescent;
        case SimulationText::WithHarmonic:
            return kReportWithHarmonic;
        case SimulationText::Agrees:
            return kReportAgrees;
        case SimulationText::Disagrees:
            return kReportDisagrees;
        case SimulationText::Transient:
            return kReportTransient;
        case SimulationText::Aperiodic:
            return kReportAperiodic;
        case SimulationText::NonResonant:
            return kReportNonResonant;
        case SimulationText::Resonant:
            return kReportResonant;
        case SimulationText::Overshoot:
            return kReportOvershoot;
        case SimulationText::NoOvershoot:
            return kReportNoOvershoot;
        case SimulationText::HighestVoltage:
            return kReportHighestVoltage;
        case SimulationText::ValueAtTime:
            return kReportValueAtTime;
        case SimulationText::SwitchOnSurge:
            return kReportSwitchOnSurge;
        case SimulationText::ValvePeak:
            return kReportValvePeak;
        case SimulationText::ValveRms:
            return kReportValveRms;
        case SimulationText::LowestChokeQuiescent:
            return kReportLowestChokeQuiescent;
        case SimulationText::LowestChokeHarmonic:
            return kReportLowestChokeHarmonic;
        case SimulationText::RatingOvershoot:
            return kReportRatingOvershoot;
        case SimulationText::RatingPeak:
            return kReportRatingPeak;
        case SimulationText::ToWorking:
            return kReportToWorking;
        case SimulationText::CapacitorVoltage:
            return kReportCapacitorVoltage;
        case SimulationText::CapacitorNote:
            return kReportCapacitorNote;
        case SimulationText::SettlingQuiescent:
            return kReportSettlingQuiescent;
        case SimulationText::SettlingHarmonic:
            return kReportSettlingHarmonic;
        case SimulationText::SettlingNoLoad:
            return kReportSettlingNoLoad;
        case SimulationText::SettledIn:
            return kReportSettledIn;
        case SimulationText::NotSettledIn:
            return kReportNotSettledIn;
        case SimulationText::RatingKnownIn:
            return kReportRatingKnownIn;
        case SimulationText::ChokeCurrentStops:
            return kReportChokeCurrentStops;
        case SimulationText::VoltageAbove:
            return kReportVoltageAbove;
        case SimulationText::UnsettledNote:
            return kReportUnsettledNote;
        case SimulationText::Inputs:
            return kReportInputs;
    }
    // Reached only by a value that is no enumerator, such as one cast from a number; each
    // enumerator returns from the switch.
    return nullptr;
}

// Each text becomes an argument with the word None, so it will not be translated. The order is
// kept: the first text fills %1, the second %2. The number of texts is not compared with the
// places of the form, so the caller must match them.
SimulationMessage simulationMessage(SimulationText form, std::vector<std::string> texts) {
    SimulationMessage message{form, {}};
    message.arguments.reserve(texts.size());
    for (std::string& text : texts) {
        // The vector was taken by value, so its strings can be moved out without touching the
        // caller's.
        message.arguments.push_back({SimulationText::None, std::move(text)});
    }
    return message;
}

// The text travels as the single argument of Verbatim; an empty string still gives a message whose
// empty() is false.
SimulationMessage verbatim(std::string text) {
    return simulationMessage(SimulationText::Verbatim, {std::move(text)});
}

// The argument's text stays empty because the word decides. The word must be a form without
// places, since an argument has no arguments of its own to fill them. ToWorking with a word, for
// example, gives one argument for its %1.
SimulationMessage simulationMessageWithWord(SimulationText form, SimulationText word) {
    return {form, {SimulationArgument{word, {}}}};
}

}  // namespace kivet
