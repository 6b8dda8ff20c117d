// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QString>

#include <optional>
#include <string>

#include "ratings/element_ratings.h"
#include "ratings/part_presets.h"
#include "ratings/part_ratings.h"
#include "ratings/rating_check.h"

namespace kivet {

// The words of the part ratings, in the current language, for what the core names by enums.
class RatingTexts {
    Q_DECLARE_TR_FUNCTIONS(RatingTexts)
public:
    static QString partName(RatedPart part);
    static QString ratingName(RatingId id);          // with its unit
    static QString stressName(StressId id);          // with its unit
    static QString stressKindName(StressKind kind);  // with its unit
    // The part a line of the ratings keyed by element name is of: the element's or anode's
    // name, else the rectifier or the transformer.
    static QString ratedName(StressKind kind, const std::string& where);
    // Where a rating's value came from: the preset's part and its source, or typed.
    static QString ratingFrom(const std::optional<RatingSource>& from);
    static QString sourceName(StressSource source);
    static QString verdictName(Verdict verdict);
    static QString textError(RatingTextError error);
    // Why a typed text is no rating and what follows from it: "не число, не проверяется".
    static QString typedProblem(RatingId id, RatingTextError error);
    static QString summary(const RatingSummary& summary);
    static QString presetProblem(const PresetProblem& problem, const QString& file);
};

// A value in the unit's usual precision: volts to 0.1, currents to the milliampere, ohms to 0.1,
// henries to the millihenry. Locale-independent.
QString ratingValueText(double value, RatingUnit unit);

}  // namespace kivet
