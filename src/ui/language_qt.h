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

// The language a --language option of the command line names ("--language en" or
// "--language=en"), or nothing when there is no such option or its value names no language. Needs
// no application object.
std::optional<Language> languageOption(int argc, char** argv);

// Qt's own formats (the sizes and dates of the file dialog) come from the system's locale, which
// Qt reads from the environment once, when it is first asked; under an English chosen on a
// Russian system they would stay Russian. This sets the environment's numeric, time and message
// locales to English, and so must run before the application object exists. The character
// encoding stays the system's.
void useEnglishQtFormats();

// What the program does about its language before the application object exists: English Qt
// formats when the command line chooses English, or when `language` is English.
void prepareLanguage(int argc, char** argv);
void prepareLanguage(Language language);

// The windows created from now on, the texts of the core they show, and Qt's own dialogs speak
// `language`, and so do the formats of QLocale() (English under English, the system's under
// Russian). Under Russian no translator of the calculator's is installed at all, so every text
// is exactly the one the sources hold; the English translator is loaded on first use. Needs the
// application object. Until it is first called the language is Russian. From then on the menu a
// right-click opens in a text field speaks the language too (Qt's Russian texts are loaded as it
// first opens, as for the dialogs below).
void useLanguage(Language language);
Language currentLanguage();

// Qt's own dialogs (file dialogs, message-box buttons) speak the calculator's language, whatever
// the system's is: under Russian, Qt's Russian translation is installed here, on the first use of
// such a dialog rather than at start-up, where loading it would cost a sixth of the time to the
// first picture; under English Qt's own texts are already English.
void useQtDialogTexts();

// A word of the core, named by its Russian source text (marked for translation in the context
// "CoreText", state/translatable.h), in the current language: the source text itself under
// Russian. The core names the word; what it means, the window knows from the core's enums.
QString coreWord(const char* source);

}  // namespace kivet
