#pragma once

#include "state/translatable.h"

namespace kivet {

// The simulation engine's messages for the user. Those with places are filled with
// fillTextForm: %1 and %2 stand for a library name, a time or the library's own words.
inline constexpr const char* kSpiceLibraryNotFound =
    KIVET_TRANSLATE_NOOP("CoreText", "Не найдена библиотека моделирования %1");
inline constexpr const char* kSpiceCopyNotCreated = KIVET_TRANSLATE_NOOP(
    "CoreText", "Не удалось создать копию библиотеки моделирования во временной папке");
inline constexpr const char* kSpiceCopyNotLoaded =
    KIVET_TRANSLATE_NOOP("CoreText", "Не удалось загрузить копию библиотеки моделирования: %1");
inline constexpr const char* kSpiceCopyFailed =
    KIVET_TRANSLATE_NOOP("CoreText", "не удалось скопировать файл");
inline constexpr const char* kSpiceLibraryNotLoaded =
    KIVET_TRANSLATE_NOOP("CoreText", "Не удалось загрузить библиотеку моделирования %1: %2");
inline constexpr const char* kSpiceUnknownError =
    KIVET_TRANSLATE_NOOP("CoreText", "неизвестная ошибка");
inline constexpr const char* kSpiceNotNgspice =
    KIVET_TRANSLATE_NOOP("CoreText", "Библиотека %1 не похожа на ngspice: в ней нет его функций");
inline constexpr const char* kSpiceExitCode = KIVET_TRANSLATE_NOOP("CoreText", "выход с кодом %1");
inline constexpr const char* kSpiceThreadNotStarted =
    KIVET_TRANSLATE_NOOP("CoreText", "не удалось запустить поток моделирования");
inline constexpr const char* kSpiceBusy = KIVET_TRANSLATE_NOOP(
    "CoreText", "Моделирование уже идёт: дождитесь его окончания или прервите его");
inline constexpr const char* kSpiceCancelled =
    KIVET_TRANSLATE_NOOP("CoreText", "Моделирование прервано");
inline constexpr const char* kSpiceCrashed =
    KIVET_TRANSLATE_NOOP("CoreText", "Модель аварийно остановилась и будет загружена заново");
inline constexpr const char* kSpiceCircuitRefused =
    KIVET_TRANSLATE_NOOP("CoreText", "Модель не приняла схему");
inline constexpr const char* kSpiceStoppedAt =
    KIVET_TRANSLATE_NOOP("CoreText", "Моделирование остановилось на t = %1 с");
// A message followed by the lines the library wrote about it; nothing here to translate.
inline constexpr const char* kSpiceMessageWithLines = "%1:\n%2";

// Every form with places, for recognising a filled one.
inline constexpr const char* kSimulationTextForms[] = {
    kSpiceLibraryNotFound, kSpiceCopyNotLoaded, kSpiceLibraryNotLoaded, kSpiceNotNgspice,
    kSpiceExitCode,        kSpiceStoppedAt,     kSpiceMessageWithLines,
};

}  // namespace kivet
