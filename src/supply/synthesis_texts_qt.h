// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QString>

#include "supply/synthesis_search.h"

namespace kivet {

// The words of the design search's typed problems, verdicts and shortfalls, for the synthesis
// window and the report alike.
class SynthesisTexts {
    Q_DECLARE_TR_FUNCTIONS(SynthesisTexts)
};

QString synthesisProblemText(const SynthesisProblem& problem);
QString checkWord(CheckKind kind);
// A check's value in its own unit, as the builder reads it.
QString valueText(CheckKind kind, double value);
QString shortfallText(const Shortfall& shortfall);
QString cornerWord(MainsCorner corner);
// Four significant digits, the same in every language (QString::number ignores the locale).
QString synthesisNumber(double value);

}  // namespace kivet
