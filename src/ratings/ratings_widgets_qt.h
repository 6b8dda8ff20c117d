// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <optional>
#include <string>

#include "ratings/part_ratings.h"
#include "state/field_text.h"

// Small pieces the part ratings window's files share.
namespace kivet::ratings_widgets {

// The shortest text that reads back to the same value: what a preset gives, as it gives it.
inline QString numberText(double value) {
    return QString::fromStdString(ratingText(value));
}

inline QString fixed(double value, int decimals) {
    return QString::fromStdString(formatNumber("%." + std::to_string(decimals) + "f", value));
}

// A field's text read as a number; empty for no number at all.
inline std::optional<double> fieldValue(const QLineEdit* edit) {
    return parseRating(edit->text().toStdString()).value;
}

// Enter in a field runs the simulation; no other button takes it.
inline QPushButton* pushButton(const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setAutoDefault(false);
    return button;
}

inline QLabel* wrappingLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

}  // namespace kivet::ratings_widgets
