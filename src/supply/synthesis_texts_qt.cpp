// SPDX-License-Identifier: GPL-3.0-or-later
#include "supply/synthesis_texts_qt.h"

namespace kivet {

namespace {

// Turns the enum values and figures of the design search into phrases for the reader, all passed
// through SynthesisTexts::tr so that free functions share one translation context. The functions
// keep no state, and a phrase is looked up at each call. Figures go through synthesisNumber, for
// which num is a short local name, and valueText adds the unit that belongs to the kind of check.
// shortfallText builds its sentence from checkWord and valueText, while synthesisProblemText joins
// a field's name to what is wrong with it.
QString num(double value) {
    return synthesisNumber(value);
}

}  // namespace

// The 'g' format drops trailing zeros and turns to exponent form once four digits can't hold the
// whole part: 250.0 gives "250", 312.46 gives "312.5", but 12346 gives "1.235e+04". Anything that
// shows these figures has to expect both forms. The text is for reading only, since the digits
// past the fourth are lost.
QString synthesisNumber(double value) {
    return QString::number(value, 'g', 4);
}

QString cornerWord(MainsCorner corner) {
    switch (corner) {
        case MainsCorner::Nominal:
            return SynthesisTexts::tr("номинал");
        case MainsCorner::Minus15:
            return SynthesisTexts::tr("−15 %");
        case MainsCorner::Minus10:
            return SynthesisTexts::tr("−10 %");
        case MainsCorner::Plus10:
            return SynthesisTexts::tr("+10 %");
    }
    // Reached only by a value that matches no case above; the caller then gets a null string,
    // which prints as nothing.
    return {};
}

// Values come in base units and are scaled here, just before rounding, so callers must not scale
// them first. A ripple or hum of 0.0025 V is multiplied by 1e3 and reads "2.5 мВ"; an input
// capacitance of 0.000047 F is multiplied by 1e6 and reads "47 мкФ". The other kinds are printed
// as they come, with the unit alone added.
QString valueText(CheckKind kind, double value) {
    // There is no default case, so a compiler that checks switches over enums can point out a kind
    // that was added without a unit.
    switch (kind) {
        case CheckKind::NodeVoltageLow:
        case CheckKind::NodeVoltageHigh:
        case CheckKind::CapacitorVoltage:
        case CheckKind::AnodeReverseVoltage:
            return SynthesisTexts::tr("%1 В").arg(num(value));
        case CheckKind::NodeRipple:
        case CheckKind::NodeHum:
            return SynthesisTexts::tr("%1 мВ").arg(num(value * 1e3));
        case CheckKind::ResonanceClear:
            return SynthesisTexts::tr("%1 Гц").arg(num(value));
        case CheckKind::ResistorDissipation:
            return SynthesisTexts::tr("%1 Вт").arg(num(value));
        case CheckKind::ChokeCurrent:
        case CheckKind::AnodePeakCurrent:
        case CheckKind::RectifierDcCurrent:
        case CheckKind::TransformerCurrent:
            return SynthesisTexts::tr("%1 А").arg(num(value));
        case CheckKind::CriticalInductance:
            return SynthesisTexts::tr("%1 Гн").arg(num(value));
        case CheckKind::InputCapacitance:
            return SynthesisTexts::tr("%1 мкФ").arg(num(value * 1e6));
        case CheckKind::SupplyResistance:
            return SynthesisTexts::tr("%1 Ом").arg(num(value));
        case CheckKind::TransformerVoltAmperes:
            return SynthesisTexts::tr("%1 В·А").arg(num(value));
    }
    // A kind without a case still shows its figure, only without a unit.
    return num(value);
}

// Gives the name of the check without any figure, so that it can open a sentence; shortfallText
// puts the part's name and the values after it. A new kind needs a case both here and in
// valueText, or its sentence would begin with nothing.
QString checkWord(CheckKind kind) {
    switch (kind) {
        case CheckKind::NodeVoltageLow:
            return SynthesisTexts::tr("напряжение не ниже");
        case CheckKind::NodeVoltageHigh:
            return SynthesisTexts::tr("напряжение не выше");
        case CheckKind::NodeRipple:
            return SynthesisTexts::tr("пульсации");
        case CheckKind::NodeHum:
            return SynthesisTexts::tr("фон в громкоговорителе");
        case CheckKind::ResonanceClear:
            return SynthesisTexts::tr("резонанс вне частот нагрузки");
        case CheckKind::CapacitorVoltage:
            return SynthesisTexts::tr("напряжение конденсатора");
        case CheckKind::ResistorDissipation:
            return SynthesisTexts::tr("мощность резистора");
        case CheckKind::ChokeCurrent:
            return SynthesisTexts::tr("ток дросселя");
        case CheckKind::CriticalInductance:
            return SynthesisTexts::tr("критическая индуктивность");
        case CheckKind::AnodeReverseVoltage:
            return SynthesisTexts::tr("обратное напряжение анода");
        case CheckKind::AnodePeakCurrent:
            return SynthesisTexts::tr("импульсный ток анода");
        case CheckKind::RectifierDcCurrent:
            return SynthesisTexts::tr("выпрямленный ток кенотрона");
        case CheckKind::InputCapacitance:
            return SynthesisTexts::tr("первая ёмкость");
        case CheckKind::SupplyResistance:
            return SynthesisTexts::tr("сопротивление в цепи анода");
        case CheckKind::TransformerCurrent:
            return SynthesisTexts::tr("ток обмотки");
        case CheckKind::TransformerVoltAmperes:
            return SynthesisTexts::tr("мощность трансформатора");
    }
    return {};
}

// Builds one line from the check that failed, the part it failed at, the bound, the best value
// reached and the input to change. The optional tails are then appended in a fixed order, each
// with its own leading punctuation, so the line reads properly whichever of them are present.
QString shortfallText(const Shortfall& s) {
    // An empty name is not printed as empty quotes: it is shown as the winding made to order.
    const QString where =
        s.where.empty() ? SynthesisTexts::tr("обмотка на заказ") : QString::fromStdString(s.where);
    // Stays empty if the input matches no case below, and the sentence then ends after its last
    // colon.
    QString input;
    switch (s.input) {
        case SynthesisInput::Transformers:
            input = SynthesisTexts::tr("напряжение обмотки");
            break;
        case SynthesisInput::Rectifiers:
            input = SynthesisTexts::tr("кенотрон");
            break;
        case SynthesisInput::Capacitors:
            input = SynthesisTexts::tr("диапазон ёмкостей");
            break;
        case SynthesisInput::CapacitorVoltages:
            input = SynthesisTexts::tr("ряд напряжений конденсаторов");
            break;
        case SynthesisInput::Resistors:
            input = SynthesisTexts::tr("диапазон сопротивлений");
            break;
        case SynthesisInput::ResistorPowers:
            input = SynthesisTexts::tr("ряд мощностей резисторов");
            break;
        case SynthesisInput::Chokes:
            input = SynthesisTexts::tr("дроссели");
            break;
    }
    // All five texts go into a single arg call, which fills the places in one pass. A part name
    // that itself holds something like %3 is therefore left as it stands, which a chain of
    // separate arg calls would not ensure. Numbered places also let a translation change their
    // order.
    QString text = SynthesisTexts::tr("%1 «%2»: граница %3, лучшее достигнутое %4; менять: %5")
                       .arg(checkWord(s.kind), where, valueText(s.kind, s.bound),
                            valueText(s.kind, s.best), input);
    // The winding's figures are half-winding volts; a rating's are the check's own unit.
    const auto inputValue = [&s](double v) {
        // A needed winding figure of 300 reads "2×300 В"; with another input, a needed 2 for
        // resistor dissipation reads "2 Вт".
        return s.input == SynthesisInput::Transformers ? SynthesisTexts::tr("2×%1 В").arg(num(v))
                                                       : valueText(s.kind, v);
    };
    // The value is optional and is read only after this test, as dereferencing an empty optional
    // is undefined.
    if (s.needed) {
        text += SynthesisTexts::tr(" — нужно %1").arg(inputValue(*s.needed));
    }
    // Tested apart from the needed value, so either can appear without the other. The leading
    // comma lets it follow the needed value directly.
    if (s.allowed) {
        text += SynthesisTexts::tr(", наибольшее разрешённое %1").arg(inputValue(*s.allowed));
    }
    // Tells the reader that the bound can be met alone and fails only in combination with the
    // rest, so the figures above should not be taken as impossible in themselves.
    if (s.jointly) {
        text += SynthesisTexts::tr(" (по отдельности выполнимо, но не вместе с остальным)");
    }
    return text;
}

// Picks two independent phrases, one for the field and one for what is wrong, and joins them with
// a colon. Any field can thus be paired with any kind without a text for each pair, so a phrase
// must make sense beside all the others.
QString synthesisProblemText(const SynthesisProblem& p) {
    QString field;
    switch (p.field) {
        case SynthesisField::Nodes:
            field = SynthesisTexts::tr("узлы");
            break;
        case SynthesisField::NodeName:
            field = SynthesisTexts::tr("имя узла");
            break;
        case SynthesisField::Voltage:
            field = SynthesisTexts::tr("напряжение");
            break;
        case SynthesisField::Current:
            field = SynthesisTexts::tr("ток");
            break;
        case SynthesisField::Tolerance:
            field = SynthesisTexts::tr("допуск");
            break;
        case SynthesisField::Ripple:
            field = SynthesisTexts::tr("пульсации");
            break;
        case SynthesisField::Hum:
            field = SynthesisTexts::tr("фон");
            break;
        case SynthesisField::Rejection:
            field = SynthesisTexts::tr("подавление");
            break;
        case SynthesisField::ClearOf:
            field = SynthesisTexts::tr("частоты нагрузки");
            break;
        case SynthesisField::Optional:
            field = SynthesisTexts::tr("необязательное звено");
            break;
        case SynthesisField::MainsFrequency:
            field = SynthesisTexts::tr("частота сети");
            break;
        case SynthesisField::Rectifiers:
            field = SynthesisTexts::tr("кенотроны");
            break;
        case SynthesisField::CapacitorRange:
            field = SynthesisTexts::tr("диапазон ёмкостей");
            break;
        case SynthesisField::CapacitorVoltages:
            field = SynthesisTexts::tr("напряжения конденсаторов");
            break;
        case SynthesisField::ResistorRange:
            field = SynthesisTexts::tr("диапазон сопротивлений");
            break;
        case SynthesisField::ResistorPowers:
            field = SynthesisTexts::tr("мощности резисторов");
            break;
        case SynthesisField::ChokeParts:
            field = SynthesisTexts::tr("дроссели");
            break;
        case SynthesisField::FreeChokeRange:
            field = SynthesisTexts::tr("дроссели на заказ");
            break;
        case SynthesisField::Transformers:
            field = SynthesisTexts::tr("трансформаторы");
            break;
        case SynthesisField::FreeWindingRange:
            field = SynthesisTexts::tr("обмотка на заказ");
            break;
        case SynthesisField::Margins:
            field = SynthesisTexts::tr("запасы");
            break;
        case SynthesisField::Measures:
            field = SynthesisTexts::tr("мера");
            break;
    }
    // Like the field's phrase, this stays empty for a value without a case; the line is still
    // built around it.
    QString kind;
    switch (p.kind) {
        case SynthesisProblemKind::NotFinite:
            kind = SynthesisTexts::tr("не число или вне допустимого");
            break;
        case SynthesisProblemKind::EmptyRange:
            kind = SynthesisTexts::tr("в диапазоне нет ни одного значения");
            break;
        case SynthesisProblemKind::AbovePrevious:
            kind =
                SynthesisTexts::tr("выше узла перед ним, а между ними только пассивные элементы");
            break;
        case SynthesisProblemKind::DuplicateName:
            kind = SynthesisTexts::tr("такое имя уже есть");
            break;
        case SynthesisProblemKind::NoneAllowed:
            kind = SynthesisTexts::tr("ничего не выбрано");
            break;
        case SynthesisProblemKind::CannotBeLeftOut:
            kind = SynthesisTexts::tr("это звено нельзя опустить");
            break;
        case SynthesisProblemKind::NotOffered:
            kind = SynthesisTexts::tr("нет в файлах деталей");
            break;
    }
    // A problem with a target names it first: a repeated node name B2 gives "«B2», имя узла: такое
    // имя уже есть". Without a target the line starts at the field, as in "узлы: ничего не
    // выбрано".
    return p.target.empty() ? SynthesisTexts::tr("%1: %2").arg(field, kind)
                            : SynthesisTexts::tr("«%1», %2: %3")
                                  .arg(QString::fromStdString(p.target), field, kind);
}

}  // namespace kivet
