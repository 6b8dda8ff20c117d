// SPDX-License-Identifier: GPL-3.0-or-later
// coreText, kept only for the simulation window, which still shows the simulation's messages as
// Russian texts filled in from forms. It goes once that window translates the simulation's typed
// messages itself; nothing else may call it.

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <vector>

#include "ui/language_qt.h"

namespace kivet {

namespace {

constexpr const char* kCoreTextContext = "CoreText";

constexpr const char* kCapacitorNoteForm =
    "Без нагрузки конденсатор заряжается до %1 В, намного выше рабочего Uo: его номинальное "
    "напряжение должно быть не ниже этого.";
constexpr const char* kDangerousNoteForm =
    "Bmax и Bmin расчёта относятся к гармонике на наиболее опасной частоте (%1 Гц), моделирования "
    "— к гармонике на f = %2 Гц.";

// The simulation's forms with places, as its sources write them.
constexpr const char* kFilledForms[] = {
    "Не найдена библиотека моделирования %1",
    "Не удалось загрузить копию библиотеки моделирования: %1",
    "Не удалось загрузить библиотеку моделирования %1: %2",
    "Библиотека %1 не похожа на ngspice: в ней нет его функций",
    "выход с кодом %1",
    "Моделирование остановилось на t = %1 с",
    "Время моделирования слишком велико для этих частот: не более %1 с",
    "%1:\n%2",
    "Амплитуда Uo на f = %1 Гц, В",
    "да: %1",
    "да: %1, %2",
    "выброс Uo на %1 %",
    "%1 при t = %2 с",
    "%1 (выброс при t = %2 с)",
    "%1 (амплитуда U√2)",
    "%1 к рабочему Uo",
    kCapacitorNoteForm,
    "за %1 с",
    "не установился за %1 с",
    "%1 Uo выше расчётного на %2 %.",
    kDangerousNoteForm,
    "U = %1 В, R = %2 Ом, L = %3 Гн, C = %4 мкФ, сеть %5 Гц, Io = %6 мА, I1 = %7 мА на f = %8 Гц",
};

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
        for (const char* form : kFilledForms) {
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

QString translateCoreText(const QString& text) {
    const QByteArray source = text.toUtf8();
    QString exact = QCoreApplication::translate(kCoreTextContext, source.constData());
    if (exact != text) {
        return exact;
    }
    for (const TextForm& form : textForms()) {
        const QRegularExpressionMatch match = form.pattern.match(text);
        if (!match.hasMatch()) {
            continue;
        }
        QStringList arguments;
        for (int i = 1; i <= match.lastCapturedIndex(); ++i) {
            arguments.append(translateCoreText(match.captured(i)));
        }
        return fillPlaces(QCoreApplication::translate(kCoreTextContext, form.form), arguments);
    }
    // Lines put together, each of which may be a text of the core.
    if (text.contains(QLatin1Char('\n'))) {
        QStringList lines = text.split(QLatin1Char('\n'));
        for (QString& line : lines) {
            line = translateCoreText(line);
        }
        return lines.join(QLatin1Char('\n'));
    }
    return text;
}

}  // namespace

QString coreText(std::string_view russian) {
    QString text = QString::fromUtf8(russian.data(), static_cast<qsizetype>(russian.size()));
    if (currentLanguage() == Language::Russian) {
        return text;
    }
    return translateCoreText(text);
}

}  // namespace kivet
