// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <cstddef>
#include <functional>
#include <vector>

namespace kivet {

// `object` with the value at `path` (keys and array indices) changed by `change`; a value made
// undefined is removed. The sections' tests damage a good file with it, one value at a time.
inline QJsonObject edit(const QJsonObject& object, const std::vector<QString>& path,
                        const std::function<void(QJsonValueRef)>& change) {
    std::function<QJsonValue(const QJsonValue&, std::size_t)> walk = [&](const QJsonValue& value,
                                                                         std::size_t depth) {
        if (depth == path.size()) {
            QJsonArray holder{value};
            change(holder[0]);
            return holder.at(0);
        }
        bool isIndex = false;
        const int index = path[depth].toInt(&isIndex);
        if (isIndex) {
            QJsonArray array = value.toArray();
            array.replace(index, walk(array.at(index), depth + 1));
            return QJsonValue(array);
        }
        QJsonObject inner = value.toObject();
        const QJsonValue next = walk(inner.value(path[depth]), depth + 1);
        if (next.isUndefined()) {
            inner.remove(path[depth]);
        } else {
            inner.insert(path[depth], next);
        }
        return QJsonValue(inner);
    };
    return walk(object, 0).toObject();
}

}  // namespace kivet
