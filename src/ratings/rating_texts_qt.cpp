// SPDX-License-Identifier: GPL-3.0-or-later
#include "ratings/rating_texts_qt.h"

#include "state/field_text.h"

namespace kivet {

// Turns the enums and records of the ratings code into translated text for the window. The
// functions are static and keep no state, so they can be called in any order, and the text follows
// the translation installed at the time of the call. The naming functions are switches without a
// default whose last case breaks out to the return below, so a value outside the enum still gets
// an answer. The longer sentences are put together from these names with numbered placeholders,
// and ratingValueText formats the numbers that stand beside them.
QString RatingTexts::partName(RatedPart part) {
    switch (part) {
        case RatedPart::Rectifier:
            return tr("Выпрямитель (на один анод)");
        case RatedPart::Transformer:
            return tr("Трансформатор (на полуобмотку)");
        case RatedPart::Capacitor:
            return tr("Конденсатор");
        case RatedPart::Resistor:
            return tr("Резистор");
        case RatedPart::Choke:
            break;
    }
    return tr("Дроссель");
}

// Names the limit, not the stress, and often leaves out the part: the capacitor's is just "rated
// voltage". Such a name is clear only beside the part's own name. The unit is inside the
// translated text, so a translation must keep it.
QString RatingTexts::ratingName(RatingId id) {
    switch (id) {
        case RatingId::PeakInverseVoltage:
            return tr("Обратное напряжение (амплитуда), В");
        case RatingId::PeakAnodeCurrent:
            return tr("Повторяющийся пиковый ток анода, А");
        case RatingId::SurgeCurrent:
            return tr("Бросок тока при включении, А");
        case RatingId::DcOutputCurrent:
            return tr("Выпрямленный ток (вход дросселем), А");
        case RatingId::AnodeAcVoltage:
            return tr("Переменное напряжение на анод (вход дросселем), В");
        case RatingId::SecondaryRmsCurrent:
            return tr("Номинальный действующий ток, А");
        case RatingId::SecondaryResistance:
            return tr("Сопротивление постоянному току, Ом");
        case RatingId::LeakageInductance:
            return tr("Индуктивность рассеяния, Гн");
        case RatingId::CapacitorVoltage:
            return tr("Номинальное напряжение, В");
        case RatingId::CapacitorRippleCurrent:
            return tr("Допустимый ток пульсаций (действующий), А");
        case RatingId::ChokeDcCurrent:
            break;
    }
    return tr("Номинальный постоянный ток, А");
}

// These names say which part is meant (valve, choke, capacitor), because a row of the seed's
// window carries no element name of its own.
QString RatingTexts::stressName(StressId id) {
    switch (id) {
        case StressId::ReverseVoltage:
            return tr("Обратное напряжение вентиля, В");
        case StressId::ReverseVoltageA:
            return tr("Обратное напряжение вентиля A, В");
        case StressId::ReverseVoltageB:
            return tr("Обратное напряжение вентиля B, В");
        case StressId::PeakAnodeCurrent:
            return tr("Пиковый ток анода, А");
        case StressId::SurgeCurrent:
            return tr("Ток анода при включении, А");
        case StressId::DcOutputCurrent:
            return tr("Выпрямленный ток, А");
        case StressId::AnodeAcVoltage:
            return tr("Переменное напряжение на анод, В");
        case StressId::SecondaryRmsCurrent:
            return tr("Действующий ток полуобмотки, А");
        case StressId::CapacitorVoltage:
            return tr("Наибольшее напряжение конденсатора, В");
        case StressId::CapacitorRippleCurrent:
            return tr("Ток пульсаций конденсатора, А");
        case StressId::ChokeDcCurrent:
            return tr("Постоянный ток дросселя, А");
        case StressId::ChokePeakCurrent:
            break;
    }
    return tr("Пиковый ток дросселя, А");
}

// For capacitors, chokes and resistors the part is left out, since the circuit can hold several
// and ratedName gives the element's name. Anode and transformer kinds do name theirs.
QString RatingTexts::stressKindName(StressKind kind) {
    switch (kind) {
        case StressKind::CapacitorVoltage:
            return tr("Наибольшее напряжение, В");
        case StressKind::CapacitorRippleCurrent:
            return tr("Ток пульсаций (действующий), А");
        case StressKind::ChokeDcCurrent:
            return tr("Постоянный ток, А");
        case StressKind::ChokePeakCurrent:
            return tr("Пиковый ток, А");
        case StressKind::ResistorDissipation:
            return tr("Рассеиваемая мощность, Вт");
        case StressKind::AnodeReverseVoltage:
            return tr("Обратное напряжение анода, В");
        case StressKind::AnodePeakCurrent:
            return tr("Пиковый ток анода, А");
        case StressKind::AnodeAverageCurrent:
            return tr("Средний ток анода, А");
        case StressKind::AnodeRmsCurrent:
            return tr("Действующий ток анода, А");
        case StressKind::AnodeSurgeCurrent:
            return tr("Ток анода при включении, А");
        case StressKind::RectifierDcCurrent:
            return tr("Выпрямленный ток, А");
        case StressKind::AnodeAcVoltage:
            return tr("Переменное напряжение на анод, В");
        // Named in microfarads, so the value shown beside it must be in microfarads too, not in
        // farads.
        case StressKind::InputCapacitance:
            return tr("Первый конденсатор, мкФ");
        // The name says "not less than" because this limit is a lower bound, unlike the maximum
        // ratings around it.
        case StressKind::AnodeSupplyResistance:
            return tr("Сопротивление в цепи анода (не меньше), Ом");
        case StressKind::TransformerRmsCurrent:
            return tr("Действующий ток полуобмотки, А");
        case StressKind::ColdStartCapacitorVoltage:
            return tr("Напряжение при холодном включении, В");
        case StressKind::RestartCapacitorVoltage:
            return tr("Напряжение при повторном включении, В");
        case StressKind::RestartAnodeSurge:
            return tr("Бросок тока анода при повторном включении, А");
        case StressKind::TransformerVoltAmperes:
            break;
    }
    return tr("Полная мощность, ВА");
}

QString RatingTexts::ratedName(StressKind kind, const std::string& where) {
    if (!where.empty()) {
        const QString name = QString::fromStdString(where);
        // An anode's name may be a bare letter, so "A" becomes "анод A"; an element's name is
        // shown as it stands.
        return stressKindInfo(kind).part == RatedPart::Rectifier ? tr("анод %1").arg(name) : name;
    }
    // Without a name, whatever is not the transformer's is called the rectifier. A kind that
    // belongs to a capacitor, choke or resistor must therefore come with its element's name, or it
    // is worded wrongly.
    return stressKindInfo(kind).part == RatedPart::Transformer ? tr("трансформатор")
                                                               : tr("выпрямитель");
}

QString RatingTexts::ratingFrom(const std::optional<RatingSource>& from) {
    if (!from) {
        // No source means the value was typed, and the empty string lets the caller show nothing.
        return {};
    }
    // A shipped part and the user's own may have the same name, so the user's is marked. Part "X1"
    // with source "p. 3" from the user's file reads "X1 (свой файл) — p. 3".
    const QString part = from->origin == PresetOrigin::User
                             ? tr("%1 (свой файл)").arg(QString::fromStdString(from->part))
                             : QString::fromStdString(from->part);
    // Both texts go into a single arg call, which replaces the markers in one pass. With two
    // chained calls, a "%2" inside a part's name would be taken for the second marker.
    QString text = tr("%1 — %2").arg(part, QString::fromStdString(from->source));
    // Set when the rating holds only at a certain anode voltage; the voltage is then added after
    // the source.
    if (from->atAnodeVoltage) {
        return tr("%1 (при %2 В на анод)")
            .arg(text, QString::fromStdString(ratingText(*from->atAnodeVoltage)));
    }
    return text;
}

QString RatingTexts::sourceName(StressSource source) {
    return source == StressSource::Formula ? tr("расчёт") : tr("моделирование");
}

QString RatingTexts::verdictName(Verdict verdict) {
    switch (verdict) {
        case Verdict::Within:
            return tr("в пределах");
        case Verdict::Close:
            return tr("близко к пределу");
        case Verdict::Exceeded:
            return tr("превышено");
        case Verdict::NotChecked:
            break;
    }
    return tr("не проверяется");
}

// The phrases start in lower case because typedProblem sets them at the head of a longer sentence.
QString RatingTexts::textError(RatingTextError error) {
    switch (error) {
        case RatingTextError::NotNumber:
            return tr("не число");
        case RatingTextError::NotFinite:
            return tr("не конечное число");
        case RatingTextError::Negative:
            return tr("отрицательное значение");
        case RatingTextError::Zero:
            return tr("нулевое значение");
        case RatingTextError::None:
            break;
    }
    return {};
}

// Expects a real error: for None the phrase is empty and the result would begin with a comma. The
// ending depends on whether the id is a limit, so the same "не число" is followed by "not checked"
// for a voltage rating and "not used in the simulation" for the leakage inductance.
QString RatingTexts::typedProblem(RatingId id, RatingTextError error) {
    // The transformer's description is not checked but simulated.
    return ratingInfo(id).limit ? tr("%1, не проверяется").arg(textError(error))
                                : tr("%1, в моделировании не учитывается").arg(textError(error));
}

QString RatingTexts::summary(const RatingSummary& summary) {
    QString verdict;
    switch (summary.worst) {
        case Verdict::Exceeded:
            verdict = tr("Допустимые значения превышены.");
            break;
        case Verdict::Close:
            // The 10 % here and in the next case is plain text. The threshold is applied where the
            // verdict is given, so a change there has to be made in both sentences and their
            // translations.
            verdict = tr("Превышений нет, но запас местами меньше 10 %.");
            break;
        case Verdict::Within:
            verdict = tr("Все проверенные значения в пределах с запасом не меньше 10 %.");
            break;
        // The worst verdict stays NotChecked only when no line at all could be checked, hence the
        // request to enter ratings.
        case Verdict::NotChecked:
            verdict = tr("Ничего не проверено: введите допустимые значения.");
            break;
    }
    // The calls fill %1 to %5 in turn, so they follow the sentence, worst first, and not the order
    // of the struct's fields. The "10 %." inside the verdict is left alone, since a marker needs a
    // digit after the percent sign. Counts of 1, 2, 4 and 3 read "Превышено: 1, близко к пределу:
    // 2, в пределах: 4, не проверяется: 3."
    return tr("%1 Превышено: %2, близко к пределу: %3, в пределах: %4, не проверяется: %5.")
        .arg(verdict)
        .arg(summary.exceeded)
        .arg(summary.close)
        .arg(summary.within)
        .arg(summary.notChecked);
}

QString RatingTexts::presetProblem(const PresetProblem& problem, const QString& file) {
    switch (problem.kind) {
        case PresetProblemKind::Unreadable:
            // The three messages differ in how much was lost: here everything from the reported
            // line on, for a missing part column the whole file, and for a bad number that one
            // value.
            return tr("%1, строка %2: незакрытые или лишние кавычки, дальше файл не прочитан")
                .arg(file)
                .arg(problem.line);
        case PresetProblemKind::NoPartColumn:
            // No line number is given, as the fault lies in the header and not in a row.
            return tr("%1: нет столбца «part», файл не прочитан").arg(file);
        case PresetProblemKind::BadNumber:
            break;
    }
    return tr("%1, строка %2, столбец %3: не число, значение пропущено")
        .arg(file)
        .arg(problem.line)
        .arg(QString::fromStdString(problem.column));
}

QString ratingValueText(double value, RatingUnit unit) {
    const char* format = "%.1f";
    switch (unit) {
        case RatingUnit::Ampere:
        case RatingUnit::Henry:
        case RatingUnit::Watt:
            // Currents here are often a few dozen milliamperes: 0.0314 A shows as 0.031, where one
            // decimal would leave 0.0.
            format = "%.3f";
            break;
        case RatingUnit::Volt:
        case RatingUnit::Ohm:
        case RatingUnit::Microfarad:
        // These units keep the one decimal set above, so 424.26 V shows as 424.3. A unit added to
        // the enum without a case here would get the same.
        case RatingUnit::VoltAmpere:
            break;
    }
    return QString::fromStdString(formatNumber(format, value));
}

}  // namespace kivet
