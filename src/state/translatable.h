// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// The core writes its texts in Russian, the language the calculator was drawn in, and knows
// nothing of translations. A text that a window shows translated is written through this macro:
// here it is the text itself, and lupdate reads it as QT_TRANSLATE_NOOP (the alias is given in
// scripts/update-translations.sh), so that the text lands in translations/kivet_en.ts under
// `context`. The core hands out what it means (an enum, a number); the window that shows it picks
// the word's source text and looks it up there (coreWord in ui/language_qt.h).
//
// Every text the core produces for a window uses the one context "CoreText", since the window
// that shows it cannot tell which part of the core it came from.
#define KIVET_TRANSLATE_NOOP(context, text) text

namespace kivet {

// A message with variable parts is written as a form with the places %1 to %9, so that the Qt
// layer can recognise the form in the finished message and translate it (the variable parts are
// not words of the program: a file name, a number, the library's own text). Each place is
// replaced by its argument in one pass, as QString::arg does; a place without an argument, and
// any other %, stays as it is.
std::string fillTextForm(std::string_view form, std::initializer_list<std::string_view> arguments);

}  // namespace kivet
