// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/language_qt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QRegularExpression>
#include <QStringList>
#include <QTranslator>
#include <algorithm>
#include <string_view>
#include <vector>

#include "simulation/simulation_texts.h"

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

// A form with places, recognised in a finished message by its literal parts.
struct TextForm {
    const char* form;
    QRegularExpression pattern;
    qsizetype literalLength;
};

const std::vector<TextForm>& textForms() {
    static const std::vector<TextForm> forms = [] {
        std::vector<TextForm> list;
        static const QRegularExpression place(QStringLiteral("%[1-9]"));
        for (const char* form : kSimulationTextForms) {
            const QString text = QString::fromUtf8(form);
            QString pattern = QStringLiteral("^");
            qsizetype literal = 0;
            qsizetype from = 0;
            for (QRegularExpressionMatchIterator it = place.globalMatch(text); it.hasNext();) {
                const QRegularExpressionMatch match = it.next();
                const QString part = text.mid(from, match.capturedStart() - from);
                pattern += QRegularExpression::escape(part) + QStringLiteral("(.*?)");
                literal += part.size();
                from = match.capturedEnd();
            }
            pattern += QRegularExpression::escape(text.mid(from)) + QStringLiteral("$");
            literal += text.size() - from;
            list.push_back(
                {form, QRegularExpression(pattern, QRegularExpression::DotMatchesEverythingOption),
                 literal});
        }
        // The form with the most words of its own is the most particular: it is tried first, so
        // that a message is not taken apart by a more general form that also fits it.
        std::stable_sort(list.begin(), list.end(), [](const TextForm& a, const TextForm& b) {
            return a.literalLength > b.literalLength;
        });
        return list;
    }();
    return forms;
}

// Puts the arguments into the places of a form, in one pass.
QString fillPlaces(const QString& form, const QStringList& arguments) {
    QString text;
    text.reserve(form.size());
    for (qsizetype i = 0; i < form.size(); ++i) {
        const QChar c = form.at(i);
        if (c == QLatin1Char('%') && i + 1 < form.size()) {
            const int place = form.at(i + 1).digitValue() - 1;
            if (place >= 0 && place < arguments.size()) {
                text += arguments.at(place);
                ++i;
                continue;
            }
        }
        text += c;
    }
    return text;
}

QString translateCoreText(const QTranslator& english, const QString& text) {
    const QByteArray source = text.toUtf8();
    QString exact = english.translate(kCoreTextContext, source.constData());
    if (!exact.isNull()) {
        return exact;
    }
    for (const TextForm& form : textForms()) {
        const QRegularExpressionMatch match = form.pattern.match(text);
        if (!match.hasMatch()) {
            continue;
        }
        QStringList arguments;
        for (int i = 1; i <= match.lastCapturedIndex(); ++i) {
            arguments.append(translateCoreText(english, match.captured(i)));
        }
        QString translatedForm = english.translate(kCoreTextContext, form.form);
        if (translatedForm.isNull()) {
            translatedForm = QString::fromUtf8(form.form);
        }
        return fillPlaces(translatedForm, arguments);
    }
    // Lines put together, each of which may be a text of the core.
    if (text.contains(QLatin1Char('\n'))) {
        QStringList lines = text.split(QLatin1Char('\n'));
        for (QString& line : lines) {
            line = translateCoreText(english, line);
        }
        return lines.join(QLatin1Char('\n'));
    }
    return text;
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
    // Qt's Russian texts come back with the next standard dialog under Russian.
    keepInstalled(state.qtRussian, state.qtRussianInstalled, false);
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

QString coreText(std::string_view russian) {
    QString text = QString::fromUtf8(russian.data(), static_cast<qsizetype>(russian.size()));
    const LanguageState& state = languageState();
    if (!state.englishInstalled || state.english.isNull()) {
        return text;
    }
    return translateCoreText(*state.english, text);
}

}  // namespace kivet
