// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>
#include <string_view>

namespace kivet {

// The languages the calculator speaks. Its texts are written in Russian; English comes from
// translations/kivet_en.ts, compiled into the program.
enum class Language { Russian, English };

// The language of the system's user interface as the calculator speaks it: Russian for Russian,
// English for any other.
Language systemLanguage();

// The language a --language value names ("ru" or "en", in any case), or nothing.
std::optional<Language> languageNamed(const QString& name);

// The windows created from now on, the texts of the core they show, and Qt's own dialogs speak
// `language`. Under Russian no translator of the calculator's is installed at all, so every text
// is exactly the one the sources hold; the English translator is loaded on first use. Needs the
// application object. Until it is first called the language is Russian.
void useLanguage(Language language);
Language currentLanguage();

// Qt's own dialogs (file dialogs, message-box buttons) speak the calculator's language, whatever
// the system's is: under Russian, Qt's Russian translation is installed here, on the first use of
// such a dialog rather than at start-up, where loading it would cost a sixth of the time to the
// first picture; under English Qt's own texts are already English.
void useQtDialogTexts();

// A text made by the core (see state/translatable.h), as the window shows it: the text itself
// under Russian; under English its translation, also for a message filled in from a form with
// places (a simulation message naming a file), whose variable parts are kept and, where they are
// texts of the core too, translated in turn. A text with no translation, a number say, is shown
// as it is.
QString coreText(std::string_view russian);

}  // namespace kivet
