// SPDX-License-Identifier: GPL-3.0-or-later
#include "supply/supply_texts_qt.h"

#include <QCoreApplication>
#include <QFont>
#include <QTableWidget>
#include <cmath>

#include "state/field_text.h"

namespace kivet {

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("SupplyTexts", text);
}

}  // namespace

QString stressKindText(StressKind kind) {
    switch (kind) {
        case StressKind::CapacitorVoltage:
            return tr("Напряжение конденсатора");
        case StressKind::CapacitorRippleCurrent:
            return tr("Ток пульсаций конденсатора");
        case StressKind::ChokeDcCurrent:
            return tr("Постоянный ток дросселя");
        case StressKind::ChokePeakCurrent:
            return tr("Пиковый ток дросселя");
        case StressKind::ResistorDissipation:
            return tr("Мощность резистора");
        case StressKind::AnodeReverseVoltage:
            return tr("Обратное напряжение анода");
        case StressKind::AnodePeakCurrent:
            return tr("Пиковый ток анода");
        case StressKind::AnodeAverageCurrent:
            return tr("Средний ток анода");
        case StressKind::AnodeRmsCurrent:
            return tr("Действующий ток анода");
        case StressKind::TransformerRmsCurrent:
            return tr("Действующий ток полуобмотки");
        case StressKind::TransformerVoltAmperes:
            return tr("Полная мощность трансформатора");
        case StressKind::ColdStartCapacitorVoltage:
            return tr("Напряжение конденсатора при холодном включении");
        case StressKind::RestartCapacitorVoltage:
            return tr("Напряжение конденсатора при повторном включении");
        case StressKind::RestartAnodeSurge:
            return tr("Бросок тока анода при повторном включении");
    }
    return {};
}

QString stressUnitText(StressKind kind) {
    switch (kind) {
        case StressKind::CapacitorVoltage:
        case StressKind::AnodeReverseVoltage:
        case StressKind::ColdStartCapacitorVoltage:
        case StressKind::RestartCapacitorVoltage:
            return tr("В");
        case StressKind::CapacitorRippleCurrent:
        case StressKind::ChokeDcCurrent:
        case StressKind::ChokePeakCurrent:
        case StressKind::AnodePeakCurrent:
        case StressKind::AnodeAverageCurrent:
        case StressKind::AnodeRmsCurrent:
        case StressKind::TransformerRmsCurrent:
        case StressKind::RestartAnodeSurge:
            return tr("А");
        case StressKind::ResistorDissipation:
            return tr("Вт");
        case StressKind::TransformerVoltAmperes:
            return tr("ВА");
    }
    return {};
}

QString cornerText(MainsCorner corner) {
    switch (corner) {
        case MainsCorner::Nominal:
            return tr("Номинал");
        case MainsCorner::Minus15:
            return tr("−15 %");
        case MainsCorner::Minus10:
            return tr("−10 %");
        case MainsCorner::Plus10:
            return tr("+10 %");
    }
    return {};
}

QString verdictText(LimitVerdict verdict) {
    switch (verdict) {
        case LimitVerdict::NotChecked:
            return {};
        case LimitVerdict::Within:
            return tr("в норме");
        case LimitVerdict::Exceeded:
            return tr("превышено");
    }
    return {};
}

QString stressPlaceText(const StressKey& key) {
    if (key.where.empty()) {
        return tr("трансформатор");
    }
    return QString::fromStdString(key.where);
}

QString supplyNumber(double value, int decimals) {
    if (!std::isfinite(value)) {
        return QStringLiteral("—");
    }
    return QString::fromStdString(formatNumber("%." + std::to_string(decimals) + "f", value));
}

// An item replaced while the builder's edit of it is being committed would leave the view
// committing into an item that is gone.
QTableWidgetItem* tableCell(QTableWidget* table, int row, int column, const QString& text,
                            bool editable) {
    QTableWidgetItem* item = table->item(row, column);
    if (item == nullptr) {
        item = new QTableWidgetItem;
        table->setItem(row, column, item);
    }
    // Only what differs is written: every write reaches an open editor of the cell.
    const Qt::ItemFlags flags =
        editable ? item->flags() | Qt::ItemIsEditable : item->flags() & ~Qt::ItemIsEditable;
    if (item->flags() != flags) {
        item->setFlags(flags);
    }
    if (item->text() != text) {
        item->setText(text);
    }
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    item->setData(Qt::BackgroundRole, QVariant());
    item->setData(Qt::ForegroundRole, QVariant());
    item->setData(Qt::ToolTipRole, QVariant());
    QFont font = item->font();
    if (font.bold()) {
        font.setBold(false);
        item->setFont(font);
    }
    return item;
}

}  // namespace kivet
