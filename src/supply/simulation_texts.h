// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "state/translatable.h"

namespace kivet {

// The simulation engine's own account of a run that failed (supply/spice_engine.cpp gives
// them as SimulationMessages with the library's name, a time or the library's own words).
inline constexpr const char* kSpiceLibraryNotFound =
    KIVET_TRANSLATE_NOOP("CoreText", "Не найдена библиотека моделирования %1");
// No place for a cause, so an argument given with this form would have nowhere to go.
inline constexpr const char* kSpiceCopyNotCreated = KIVET_TRANSLATE_NOOP(
    "CoreText", "Не удалось создать копию библиотеки моделирования во временной папке");
// The cause follows the colon, as the system's own words or as a word form such as
// SpiceCopyFailed.
inline constexpr const char* kSpiceCopyNotLoaded =
    KIVET_TRANSLATE_NOOP("CoreText", "Не удалось загрузить копию библиотеки моделирования: %1");
// Lower case and without a full stop, so that it can follow the colon of another message. It has
// no places, which lets it be passed as a word.
inline constexpr const char* kSpiceCopyFailed =
    KIVET_TRANSLATE_NOOP("CoreText", "не удалось скопировать файл");
// Two places in a fixed order: the library first, the cause second.
inline constexpr const char* kSpiceLibraryNotLoaded =
    KIVET_TRANSLATE_NOOP("CoreText", "Не удалось загрузить библиотеку моделирования %1: %2");
// Fits the place of a cause when there is none to quote.
inline constexpr const char* kSpiceUnknownError =
    KIVET_TRANSLATE_NOOP("CoreText", "неизвестная ошибка");
// For a library that did load but lacks the expected functions; kSpiceLibraryNotLoaded is for one
// that did not load.
inline constexpr const char* kSpiceNotNgspice =
    KIVET_TRANSLATE_NOOP("CoreText", "Библиотека %1 не похожа на ngspice: в ней нет его функций");
// A fragment like the two causes above, but with a place for the code. That rules it out as a word
// argument: its number could not be passed along.
inline constexpr const char* kSpiceExitCode = KIVET_TRANSLATE_NOOP("CoreText", "выход с кодом %1");
inline constexpr const char* kSpiceThreadNotStarted =
    KIVET_TRANSLATE_NOOP("CoreText", "не удалось запустить поток моделирования");
// Reached through the form RunBusy, not through one of the Spice forms; the same holds for
// kSpiceCancelled and RunCancelled.
inline constexpr const char* kSpiceBusy = KIVET_TRANSLATE_NOOP(
    "CoreText", "Моделирование уже идёт: дождитесь его окончания или прервите его");
inline constexpr const char* kSpiceCancelled =
    KIVET_TRANSLATE_NOOP("CoreText", "Моделирование прервано");
// Promises that the engine will be loaded again, so the wording depends on the engine doing so.
inline constexpr const char* kSpiceCrashed =
    KIVET_TRANSLATE_NOOP("CoreText", "Модель аварийно остановилась и будет загружена заново");
inline constexpr const char* kSpiceCircuitRefused =
    KIVET_TRANSLATE_NOOP("CoreText", "Модель не приняла схему");
// The time is in seconds, and the unit stands in the text: the argument is the bare number.
inline constexpr const char* kSpiceStoppedAt =
    KIVET_TRANSLATE_NOOP("CoreText", "Моделирование остановилось на t = %1 с");

// The simulation window's table (simulation/simulation_report.h): the names of its rows, the
// words of its cells and the remarks under it. Numbers fill the places.
inline constexpr const char* kReportNotApplicable =
    KIVET_TRANSLATE_NOOP("CoreText", "расчёт неприменим");
// Rows carry their unit in the name, so the cells hold bare numbers that must already be in that
// unit.
inline constexpr const char* kReportOutputVoltage = KIVET_TRANSLATE_NOOP("CoreText", "Uo, В");
// In millivolts, while Uo is in volts: a ripple of 0.25 V has to be shown as 250. The condition I1
// = 0 in the name means the value belongs to the run without the harmonic.
inline constexpr const char* kReportRipplePeakToPeak =
    KIVET_TRANSLATE_NOOP("CoreText", "Пульсации от пика до пика при I1 = 0, мВ");
inline constexpr const char* kReportRippleRms =
    KIVET_TRANSLATE_NOOP("CoreText", "Пульсации, эффективное значение, мВ");
inline constexpr const char* kReportDcInduction = KIVET_TRANSLATE_NOOP("CoreText", "Bo, Тл");
inline constexpr const char* kReportMaxInduction = KIVET_TRANSLATE_NOOP("CoreText", "Bmax, Тл");
inline constexpr const char* kReportMinInduction = KIVET_TRANSLATE_NOOP("CoreText", "Bmin, Тл");
// A row name with a place: 100 gives "Амплитуда Uo на f = 100 Гц, В".
inline constexpr const char* kReportSwing =
    KIVET_TRANSLATE_NOOP("CoreText", "Амплитуда Uo на f = %1 Гц, В");
inline constexpr const char* kReportCutOff =
    KIVET_TRANSLATE_NOOP("CoreText", "Отсечка тока дросселя");
inline constexpr const char* kReportYes = KIVET_TRANSLATE_NOOP("CoreText", "да");
inline constexpr const char* kReportNo = KIVET_TRANSLATE_NOOP("CoreText", "нет");
// The place takes the condition under which the answer is yes, for which the two phrases below are
// worded.
inline constexpr const char* kReportYesIn = KIVET_TRANSLATE_NOOP("CoreText", "да: %1");
// With AtQuiescent and WithHarmonic as its words this reads "да: при токе покоя, с гармоникой".
inline constexpr const char* kReportYesInBoth = KIVET_TRANSLATE_NOOP("CoreText", "да: %1, %2");
// Lower case because it continues a cell's text; without places, so it can be passed as a word.
inline constexpr const char* kReportAtQuiescent =
    KIVET_TRANSLATE_NOOP("CoreText", "при токе покоя");
inline constexpr const char* kReportWithHarmonic = KIVET_TRANSLATE_NOOP("CoreText", "с гармоникой");
inline constexpr const char* kReportAgrees = KIVET_TRANSLATE_NOOP("CoreText", "совпадает");
inline constexpr const char* kReportDisagrees = KIVET_TRANSLATE_NOOP("CoreText", "расходится");
inline constexpr const char* kReportTransient =
    KIVET_TRANSLATE_NOOP("CoreText", "Переходный процесс при включении");
// The analysis's characters of the transient without their remark in brackets.
inline constexpr const char* kReportAperiodic = KIVET_TRANSLATE_NOOP("CoreText", "апериодический");
inline constexpr const char* kReportNonResonant = KIVET_TRANSLATE_NOOP("CoreText", "нерезонансный");
inline constexpr const char* kReportResonant = KIVET_TRANSLATE_NOOP("CoreText", "резонансный");
// Only %1 is a place. The second percent sign is the unit and has to stay in a translation: 12
// gives "выброс Uo на 12 %".
inline constexpr const char* kReportOvershoot =
    KIVET_TRANSLATE_NOOP("CoreText", "выброс Uo на %1 %");
inline constexpr const char* kReportNoOvershoot = KIVET_TRANSLATE_NOOP("CoreText", "без выброса");
inline constexpr const char* kReportHighestVoltage =
    KIVET_TRANSLATE_NOOP("CoreText", "Наибольшее Uo после включения, В");
// The value comes first and its time second: 420 and 0.15 give "420 при t = 0.15 с". Swapped
// arguments would still read as a valid cell.
inline constexpr const char* kReportValueAtTime =
    KIVET_TRANSLATE_NOOP("CoreText", "%1 при t = %2 с");
// Currents in this table are in milliamperes, so 1.2 A is shown as 1200.
inline constexpr const char* kReportSwitchOnSurge =
    KIVET_TRANSLATE_NOOP("CoreText", "Бросок тока вентиля при включении, мА");
inline constexpr const char* kReportValvePeak =
    KIVET_TRANSLATE_NOOP("CoreText", "Ток вентиля пиковый, мА");
inline constexpr const char* kReportValveRms =
    KIVET_TRANSLATE_NOOP("CoreText", "Ток вентиля действующий, мА");
// This row and the next differ only in the run they describe, so a value put in the wrong one
// would not look wrong.
inline constexpr const char* kReportLowestChokeQuiescent =
    KIVET_TRANSLATE_NOOP("CoreText", "Наименьший ток дросселя (ток покоя), мА");
inline constexpr const char* kReportLowestChokeHarmonic =
    KIVET_TRANSLATE_NOOP("CoreText", "Наименьший ток дросселя (с гармоникой), мА");
// The brackets say where the voltage comes from: here the overshoot, with its time as the second
// argument.
inline constexpr const char* kReportRatingOvershoot =
    KIVET_TRANSLATE_NOOP("CoreText", "%1 (выброс при t = %2 с)");
// Here the voltage is the amplitude of the winding's U: 300 V RMS gives 300 × √2, about 424 V.
inline constexpr const char* kReportRatingPeak =
    KIVET_TRANSLATE_NOOP("CoreText", "%1 (амплитуда U√2)");
// The text has no sign or unit of its own, so the argument must bring whatever is to be shown with
// the number.
inline constexpr const char* kReportToWorking =
    KIVET_TRANSLATE_NOOP("CoreText", "%1 к рабочему Uo");
inline constexpr const char* kReportCapacitorVoltage =
    KIVET_TRANSLATE_NOOP("CoreText", "Напряжение конденсатора без нагрузки, В");
// The compiler joins the adjacent literals into one string. The space at the end of the first
// piece keeps two words apart, and the joined string is the key the translation is found by.
inline constexpr const char* kReportCapacitorNote = KIVET_TRANSLATE_NOOP(
    "CoreText",
    "Без нагрузки конденсатор заряжается до %1 В, намного выше рабочего Uo: его номинальное "
    "напряжение должно быть не ниже этого.");
// Three rows of the same kind, one for each run: quiescent, with the harmonic, without load.
inline constexpr const char* kReportSettlingQuiescent =
    KIVET_TRANSLATE_NOOP("CoreText", "Установление (ток покоя)");
inline constexpr const char* kReportSettlingHarmonic =
    KIVET_TRANSLATE_NOOP("CoreText", "Установление (с гармоникой)");
inline constexpr const char* kReportSettlingNoLoad =
    KIVET_TRANSLATE_NOOP("CoreText", "Установление (без нагрузки)");
inline constexpr const char* kReportSettledIn = KIVET_TRANSLATE_NOOP("CoreText", "за %1 с");
// The time here is how long the run lasted without settling, not a settling time as in
// kReportSettledIn.
inline constexpr const char* kReportNotSettledIn =
    KIVET_TRANSLATE_NOOP("CoreText", "не установился за %1 с");
// For a run ended early because the voltage sought was already known, which is not the same as
// having settled.
inline constexpr const char* kReportRatingKnownIn =
    KIVET_TRANSLATE_NOOP("CoreText", "закончен за %1 с: напряжение уже известно");
inline constexpr const char* kReportChokeCurrentStops = KIVET_TRANSLATE_NOOP(
    "CoreText",
    "Ток дросселя прерывается: расчётные значения здесь неприменимы, верны значения "
    "моделирования.");
// The first place opens the sentence, so its argument should start with a capital. The last
// percent sign is a unit and not a place.
inline constexpr const char* kReportVoltageAbove =
    KIVET_TRANSLATE_NOOP("CoreText", "%1 Uo выше расчётного на %2 %.");
// Warns that the figures were taken from the last periods of an unsettled run, so they are not
// final.
inline constexpr const char* kReportUnsettledNote = KIVET_TRANSLATE_NOOP(
    "CoreText",
    "Прогон не установился за отведённое время: значения моделирования взяты по его "
    "последним периодам и ещё могут измениться.");
// Eight places, in this order and in these units: V, ohm, H, µF, Hz, mA, mA, Hz. A capacitance of
// 0.000047 F must therefore be given as 47, and a current of 0.08 A as 80.
inline constexpr const char* kReportInputs = KIVET_TRANSLATE_NOOP(
    "CoreText",
    "U = %1 В, R = %2 Ом, L = %3 Гн, C = %4 мкФ, сеть %5 Гц, Io = %6 мА, I1 = %7 мА на f = %8 Гц");

// What the checks of the inputs say (simulation/spice_supply.h checks them before any run).
inline constexpr const char* kInputVoltage =
    KIVET_TRANSLATE_NOOP("CoreText", "Напряжение U должно быть конечным и положительным");
// Zero passes by this wording; the text below is for a value that is valid as a number but too
// small for the solver.
inline constexpr const char* kInputResistance =
    KIVET_TRANSLATE_NOOP("CoreText", "Сопротивление R должно быть конечным и неотрицательным");
// The place takes the lower limit in ohms. The advice names what the user may have left out of R:
// the winding, the rectifier and the choke.
inline constexpr const char* kInputResistanceTooSmall = KIVET_TRANSLATE_NOOP(
    "CoreText",
    "Сопротивление R слишком мало: с R меньше %1 Ом решатель не может сделать шаг. Задайте "
    "сопротивление обмотки, вентиля и дросселя");
// L and C must be above zero, whereas R and the currents may be zero by their own texts.
inline constexpr const char* kInputInductance =
    KIVET_TRANSLATE_NOOP("CoreText", "Индуктивность L должна быть конечной и положительной");
inline constexpr const char* kInputCapacitance =
    KIVET_TRANSLATE_NOOP("CoreText", "Ёмкость C должна быть конечной и положительной");
inline constexpr const char* kInputMains =
    KIVET_TRANSLATE_NOOP("CoreText", "Частота сети должна быть конечной и положительной");
inline constexpr const char* kInputQuiescent =
    KIVET_TRANSLATE_NOOP("CoreText", "Ток покоя Io должен быть конечным и неотрицательным");
inline constexpr const char* kInputHarmonicAmplitude = KIVET_TRANSLATE_NOOP(
    "CoreText", "Амплитуда гармоники тока I1 должна быть конечной и неотрицательной");
inline constexpr const char* kInputHarmonicFrequency =
    KIVET_TRANSLATE_NOOP("CoreText", "Частота гармоники тока должна быть конечной и положительной");
// The place takes the highest frequency allowed, in hertz.
inline constexpr const char* kInputHarmonicFrequencyTooHigh = KIVET_TRANSLATE_NOOP(
    "CoreText", "Частота гармоники тока слишком высока для моделирования: не более %1 Гц");
inline constexpr const char* kInputStopTime =
    KIVET_TRANSLATE_NOOP("CoreText", "Время моделирования должно быть конечным и положительным");
// The limit follows from the mains frequency: five periods at 50 Hz are 5 / 50 = 0.1 s, at 60 Hz
// about 0.083 s.
inline constexpr const char* kInputStopTimeTooShort = KIVET_TRANSLATE_NOOP(
    "CoreText", "Предел времени слишком мал: не менее %1 с, пяти периодов сети");
inline constexpr const char* kInputRectifierDropPoint = KIVET_TRANSLATE_NOOP(
    "CoreText", "Падение напряжения на вентиле и его ток должны быть положительными");
inline constexpr const char* kInputRectifierDiode =
    KIVET_TRANSLATE_NOOP("CoreText", "Параметры модели диода недопустимы");
// R3 is a part of the total R, not an addition to it, so it cannot exceed R.
inline constexpr const char* kInputRectifierShare =
    KIVET_TRANSLATE_NOOP("CoreText", "Сопротивление выпрямителя R3 должно лежать между 0 и R");
inline constexpr const char* kInputHalfWinding = KIVET_TRANSLATE_NOOP(
    "CoreText",
    "Сопротивление и индуктивность рассеяния полуобмотки должны быть конечными и "
    "неотрицательными");
// R1 is a part of R as well. When the rectifier's model replaces R3, the two share R: with R = 200
// and R3 = 60, R1 can be at most 140.
inline constexpr const char* kInputHalfWindingShare = KIVET_TRANSLATE_NOOP(
    "CoreText",
    "Сопротивление трансформатора R1 по окну дросселя должно лежать между 0 и R "
    "(вместе с R3, если его заменяет модель выпрямителя)");

// Why a run ended without its result, said in the user's words; the library's own lines stay
// in its log.
inline constexpr const char* kRunLibraryUnavailable = KIVET_TRANSLATE_NOOP(
    "CoreText",
    "Библиотека моделирования ngspice недоступна: вероятно, она не установлена (пакет "
    "libngspice0). Подробности — в выводе ngspice");
inline constexpr const char* kRunEngineCrashed = KIVET_TRANSLATE_NOOP(
    "CoreText",
    "ngspice аварийно остановился и будет загружен заново; вероятная причина — крайние значения "
    "данных. Подробности — в выводе ngspice");
// Unlike kSpiceStoppedAt, this one names likely causes for the user; it needs the time in seconds
// as its argument.
inline constexpr const char* kRunSolverStopped = KIVET_TRANSLATE_NOOP(
    "CoreText",
    "ngspice остановил прогон на t = %1 с: решатель не смог сделать следующий шаг. Вероятная "
    "причина — крайние значения данных (очень малое R, очень большие U или Io, очень малые L "
    "или C). Подробности — в выводе ngspice");
inline constexpr const char* kRunMissingVectors =
    KIVET_TRANSLATE_NOOP("CoreText", "Модель не выдала всех нужных величин");

// What the pool of engine processes (supply/engine_pool.h) says of a run its worker did not
// answer.
inline constexpr const char* kWorkerNotStarted =
    KIVET_TRANSLATE_NOOP("CoreText", "Не удалось запустить программу моделирования %1: %2");
// The place takes the signal's number. The text says the other runs go on, which holds only while
// the pool does not give up after losing one process.
inline constexpr const char* kWorkerKilledBySignal = KIVET_TRANSLATE_NOOP(
    "CoreText", "Процесс моделирования аварийно завершился (сигнал %1); остальные прогоны идут");
inline constexpr const char* kWorkerExited = KIVET_TRANSLATE_NOOP(
    "CoreText", "Процесс моделирования завершился с кодом %1, не ответив; остальные прогоны идут");
// The place takes the seconds waited for an answer, which is real time and not the simulated time
// of the run.
inline constexpr const char* kWorkerHung =
    KIVET_TRANSLATE_NOOP("CoreText", "Процесс моделирования не ответил за %1 с и был остановлен");
inline constexpr const char* kWorkerGarbled =
    KIVET_TRANSLATE_NOOP("CoreText", "Процесс моделирования ответил неразборчиво и был остановлен");

// A message of the simulation: what it means, as a form of the texts above with its arguments.
// The window translates the form and puts the arguments into its places %1, %2, ...; an argument
// is either a text of its own (a number formatted by the core's rules, never translated) or
// another form without places (a word that is translated).
enum class SimulationText : unsigned char {
    // Has two uses: as a message's form it means no message, as an argument's word it means that
    // the argument's text is to be used.
    None,
    Verbatim,  // the first argument as it is: a number, or "—"
    // Each form from here on needs a case in simulationSourceText; without one the lookup gives
    // null, as it does for None.
    InputVoltage,
    InputResistance,
    InputResistanceTooSmall,
    InputInductance,
    InputCapacitance,
    InputMains,
    InputQuiescent,
    InputHarmonicAmplitude,
    InputHarmonicFrequency,
    InputHarmonicFrequencyTooHigh,
    InputStopTime,
    InputStopTimeTooShort,
    InputRectifierDropPoint,
    InputRectifierDiode,
    InputRectifierShare,
    InputHalfWinding,
    InputHalfWindingShare,
    RunBusy,
    RunCancelled,
    // The engine's own account, for its log.
    SpiceLibraryNotFound,
    SpiceCopyNotCreated,
    SpiceCopyNotLoaded,
    SpiceCopyFailed,
    SpiceLibraryNotLoaded,
    SpiceUnknownError,
    SpiceNotNgspice,
    SpiceExitCode,
    SpiceThreadNotStarted,
    SpiceCrashed,
    SpiceCircuitRefused,
    SpiceStoppedAt,
    // The accounts meant for the user; the Spice forms above are the engine's shorter ones for the
    // log.
    RunLibraryUnavailable,
    RunEngineCrashed,
    RunSolverStopped,
    RunMissingVectors,
    // Of the five worker forms WorkerGarbled alone has no place; WorkerNotStarted needs two
    // arguments, the program and the cause.
    WorkerNotStarted,
    WorkerKilledBySignal,
    WorkerExited,
    WorkerHung,
    WorkerGarbled,
    // The forms of the report start here: row names, cell words and remarks share one enumeration,
    // so nothing but the text tells which of them take arguments.
    NotApplicable,
    OutputVoltage,
    RipplePeakToPeak,
    RippleRms,
    DcInduction,
    MaxInduction,
    MinInduction,
    Swing,
    CutOff,
    Yes,
    No,
    YesIn,
    YesInBoth,
    AtQuiescent,
    WithHarmonic,
    Agrees,
    Disagrees,
    Transient,
    Aperiodic,
    NonResonant,
    Resonant,
    Overshoot,
    NoOvershoot,
    HighestVoltage,
    ValueAtTime,
    SwitchOnSurge,
    ValvePeak,
    ValveRms,
    LowestChokeQuiescent,
    LowestChokeHarmonic,
    RatingOvershoot,
    RatingPeak,
    ToWorking,
    CapacitorVoltage,
    CapacitorNote,
    SettlingQuiescent,
    SettlingHarmonic,
    SettlingNoLoad,
    SettledIn,
    NotSettledIn,
    RatingKnownIn,
    ChokeCurrentStops,
    VoltageAbove,
    UnsettledNote,
    // Takes the most arguments, eight.
    Inputs,
};

// The Russian text of a form, the source its translation is looked up by (context "CoreText").
// Null for None and Verbatim.
const char* simulationSourceText(SimulationText form);

// One filling for one place of a form. The word is looked at first: when it is not None, the text
// is left unused.
struct SimulationArgument {
    SimulationText word = SimulationText::None;  // a form without places, or None
    std::string text;                            // used when word is None
    // Compares both members, so two arguments with the same word but different unused texts are
    // not equal.
    friend bool operator==(const SimulationArgument&, const SimulationArgument&) = default;
};

// Carries the meaning and not the finished sentence, so it can be made without knowing the user's
// language and translated when shown.
struct SimulationMessage {
    SimulationText form = SimulationText::None;
    // In the order of the places: element 0 goes to %1, element 1 to %2. Nothing here checks their
    // number against the form.
    std::vector<SimulationArgument> arguments;

    // Looks at the form alone: a form without arguments is not empty, nor is a Verbatim whose text
    // is an empty string.
    bool empty() const { return form == SimulationText::None; }
    // Equal means the same form and the same arguments in the same order; numbers are compared as
    // formatted, so "420" and "420.0" differ.
    friend bool operator==(const SimulationMessage&, const SimulationMessage&) = default;
};

// A message with arguments that are texts of their own.
SimulationMessage simulationMessage(SimulationText form, std::vector<std::string> texts = {});
// A number, or another text that is shown as it is.
SimulationMessage verbatim(std::string text);
// A message whose one argument is a word (a form without places).
SimulationMessage simulationMessageWithWord(SimulationText form, SimulationText word);

}  // namespace kivet
