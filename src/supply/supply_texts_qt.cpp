// SPDX-License-Identifier: GPL-3.0-or-later
#include "supply/supply_texts_qt.h"

#include <QCoreApplication>
#include <QFont>
#include <QTableWidget>
#include <cmath>

#include "state/field_text.h"

namespace kivet {

namespace {

// The texts are marked with their context for lupdate, which takes no free function for tr().
QString words(const char* text) {
    return QCoreApplication::translate("SupplyTexts", text);
}

}  // namespace

QString cornerText(MainsCorner corner) {
    switch (corner) {
        case MainsCorner::Nominal:
            return words(QT_TRANSLATE_NOOP("SupplyTexts", "Номинал"));
        case MainsCorner::Minus15:
            return words(QT_TRANSLATE_NOOP("SupplyTexts", "−15 %"));
        case MainsCorner::Minus10:
            return words(QT_TRANSLATE_NOOP("SupplyTexts", "−10 %"));
        case MainsCorner::Plus10:
            return words(QT_TRANSLATE_NOOP("SupplyTexts", "+10 %"));
    }
    return {};
}

QString nodeText(const std::map<std::string, std::string>& labels, const std::string& node) {
    const auto found = labels.find(node);
    return QString::fromStdString(found == labels.end() ? node : found->second);
}

QString verdictText(LimitVerdict verdict) {
    switch (verdict) {
        case LimitVerdict::NotChecked:
            return {};
        case LimitVerdict::Within:
            return words(QT_TRANSLATE_NOOP("SupplyTexts", "в норме"));
        case LimitVerdict::Exceeded:
            return words(QT_TRANSLATE_NOOP("SupplyTexts", "превышено"));
    }
    return {};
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
