// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/language_qt.h"

#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStringList>
#include <QTextEdit>
#include <QTranslator>
#include <string_view>

// The compiled translation is a resource of this static library; without a reference from the
// code its registration could be left out at link time.
static void registerTranslationResources() {
    Q_INIT_RESOURCE(kivet_ui_translations);
}

namespace kivet {

namespace {

constexpr const char* kCoreTextContext = "CoreText";

struct LanguageState {
    Language language = Language::Russian;
    QPointer<QTranslator> english;    // the calculator's English texts, once loaded
    QPointer<QTranslator> qtRussian;  // Qt's own Russian texts, once loaded
    bool englishInstalled = false;
    bool qtRussianInstalled = false;
    bool qtRussianMissing = false;  // not installed on this system: not looked for again
};

LanguageState& languageState() {
    static LanguageState state;
    return state;
}

QTranslator* englishTranslator() {
    LanguageState& state = languageState();
    if (state.english.isNull()) {
        static const bool registered = (registerTranslationResources(), true);
        Q_UNUSED(registered);
        auto* translator = new QTranslator(QCoreApplication::instance());
        if (!translator->load(QStringLiteral(":/i18n/kivet_en.qm"))) {
            qWarning("kivet: the English translation is missing from the program");
        }
        state.english = translator;
        state.englishInstalled = false;
    }
    return state.english;
}

// Installs or removes a translator so that it is in place exactly when `wanted`; installing one
// tells every widget that the language changed, so nothing is done when nothing changes.
void keepInstalled(QTranslator* translator, bool& installed, bool wanted) {
    if (translator == nullptr || installed == wanted) {
        return;
    }
    if (wanted) {
        QCoreApplication::installTranslator(translator);
    } else {
        QCoreApplication::removeTranslator(translator);
    }
    installed = wanted;
}

// A text field's own menu is made by Qt, in Qt's words, when the right-click arrives; this
// filter puts Qt's Russian texts in place just before, so that the menu speaks the calculator's
// language without start-up paying for them.
class FieldMenuTexts final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ContextMenu &&
            (qobject_cast<QLineEdit*>(watched) != nullptr ||
             qobject_cast<QAbstractSpinBox*>(watched) != nullptr ||
             qobject_cast<QTextEdit*>(watched) != nullptr ||
             qobject_cast<QPlainTextEdit*>(watched) != nullptr)) {
            useQtDialogTexts();
        }
        return QObject::eventFilter(watched, event);
    }
};

void watchFieldMenus() {
    static QPointer<FieldMenuTexts> filter;
    if (filter.isNull() && QCoreApplication::instance() != nullptr) {
        filter = new FieldMenuTexts(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(filter);
    }
}

}  // namespace

Language systemLanguage() {
    const QStringList preferred = QLocale::system().uiLanguages();
    const QLocale first = preferred.isEmpty() ? QLocale::system() : QLocale(preferred.front());
    return first.language() == QLocale::Russian ? Language::Russian : Language::English;
}

std::optional<Language> languageNamed(const QString& name) {
    if (name.compare(QLatin1String("ru"), Qt::CaseInsensitive) == 0) {
        return Language::Russian;
    }
    if (name.compare(QLatin1String("en"), Qt::CaseInsensitive) == 0) {
        return Language::English;
    }
    return std::nullopt;
}

std::optional<Language> languageOption(int argc, char** argv) {
    const std::string_view option = "--language";
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        std::string_view value;
        if (arg == option && i + 1 < argc) {
            value = argv[i + 1];
        } else if (arg.starts_with(option) && arg.size() > option.size() &&
                   arg[option.size()] == '=') {
            value = arg.substr(option.size() + 1);
        } else {
            continue;
        }
        return languageNamed(
            QString::fromLocal8Bit(value.data(), static_cast<qsizetype>(value.size())));
    }
    return std::nullopt;
}

void useEnglishQtFormats() {
    constexpr const char* kEnglish = "en_US.UTF-8";
    // LC_ALL would outrank every category set below; its locale keeps only the encoding.
    const QByteArray all = qgetenv("LC_ALL");
    if (!all.isEmpty()) {
        if (qEnvironmentVariableIsEmpty("LC_CTYPE")) {
            qputenv("LC_CTYPE", all);
        }
        qunsetenv("LC_ALL");
    }
    for (const char* category : {"LC_NUMERIC", "LC_TIME", "LC_MESSAGES"}) {
        qputenv(category, kEnglish);
    }
    // Qt prefers the first language of this list to the message locale when they differ.
    qputenv("LANGUAGE", "en");
}

void prepareLanguage(int argc, char** argv) {
    if (languageOption(argc, argv) == Language::English) {
        useEnglishQtFormats();
    }
}

void prepareLanguage(Language language) {
    if (language == Language::English) {
        useEnglishQtFormats();
    }
}

void useLanguage(Language language) {
    LanguageState& state = languageState();
    state.language = language;
    const bool english = language == Language::English;
    if (english) {
        keepInstalled(englishTranslator(), state.englishInstalled, true);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    } else {
        keepInstalled(state.english, state.englishInstalled, false);
        QLocale::setDefault(QLocale::system());
    }
    // Qt's Russian texts come back with the next standard dialog or field menu under Russian.
    keepInstalled(state.qtRussian, state.qtRussianInstalled, false);
    watchFieldMenus();
}

Language currentLanguage() {
    return languageState().language;
}

void useQtDialogTexts() {
    LanguageState& state = languageState();
    if (state.language != Language::Russian || state.qtRussianMissing ||
        QCoreApplication::instance() == nullptr) {
        return;
    }
    if (state.qtRussian.isNull()) {
        auto* translator = new QTranslator(QCoreApplication::instance());
        if (!translator->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"),
                              QStringLiteral("_"),
                              QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            // Without the translations package Qt's own texts stay English.
            delete translator;
            state.qtRussianMissing = true;
            return;
        }
        state.qtRussian = translator;
        state.qtRussianInstalled = false;
    }
    keepInstalled(state.qtRussian, state.qtRussianInstalled, true);
}

QString coreWord(const char* source) {
    return QCoreApplication::translate(kCoreTextContext, source);
}

}  // namespace kivet
