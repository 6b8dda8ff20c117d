// SPDX-License-Identifier: GPL-3.0-or-later
#include "ratings/preset_library_qt.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <iterator>
#include <utility>

#include "ratings/rating_texts_qt.h"

// The data is compiled into the static UI library, where nothing else would keep its
// registration code from being dropped at link time.
static void registerRectifierData() {
    // Q_INIT_RESOURCE cannot be used inside a namespace, so this function has to stand outside
    // kivet. Both loaders call it before they open a ":/" path.
    Q_INIT_RESOURCE(ratings);
}

namespace kivet {
namespace {

// The file's text, or an empty optional when it cannot be read.
std::optional<std::string> readText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    // The length goes with the pointer, so a zero byte in the file does not cut the text short. An
    // empty file gives an empty string, not the empty optional of a file that cannot be opened.
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// `from` is the number of problems the table held before `file` was read, so it must be taken
// before each read. With 2 held and 3 added, indexes 2 to 4 are worded with this file's name.
void describeNewProblems(PresetLibrary& library, std::size_t from, const QString& file) {
    for (std::size_t i = from; i < library.table.problems.size(); ++i) {
        library.problems.append(RatingTexts::presetProblem(library.table.problems[i], file));
    }
}

QString userDataFile(const char* name) {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QString::fromLatin1(name));
}

}  // namespace

QString userPresetFile() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("rectifiers.csv"));
}

QString userModelFile() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("rectifier_spice_models.csv"));
}

QString userTransformerFile() {
    return userDataFile("transformers.csv");
}

QString userChokeFile() {
    return userDataFile("chokes.csv");
}

CatalogueLibrary loadCatalogueLibrary() {
    registerRectifierData();
    CatalogueLibrary library;
    using Reader = void (*)(std::string_view, PresetOrigin, PartCatalogue&);
    // Order matters: the first two entries count as shipped by their index alone (`i < 2` below),
    // so adding a shipped file means changing that number too.
    const std::pair<QString, Reader> files[] = {
        {QStringLiteral(":/kivet/rectifier_data/transformers.csv"), &readTransformers},
        {QStringLiteral(":/kivet/rectifier_data/chokes.csv"), &readChokes},
        {userTransformerFile(), &readTransformers},
        {userChokeFile(), &readChokes},
    };
    for (std::size_t i = 0; i < std::size(files); ++i) {
        const auto& [path, read] = files[i];
        const std::size_t from = library.catalogue.problems.size();
        // A file that cannot be opened adds neither rows nor a problem, so a user without files of
        // their own gets just the shipped data.
        if (const auto text = readText(path)) {
            read(*text, i < 2 ? PresetOrigin::Shipped : PresetOrigin::User, library.catalogue);
        }
        for (std::size_t p = from; p < library.catalogue.problems.size(); ++p) {
            library.problems.append(
                RatingTexts::presetProblem(library.catalogue.problems[p], path));
        }
    }
    return library;
}

PresetLibrary loadPresetLibrary() {
    registerRectifierData();
    PresetLibrary library;
    const QString shippedParts = QStringLiteral(":/kivet/rectifier_data/rectifiers.csv");
    const QString shippedModels =
        QStringLiteral(":/kivet/rectifier_data/rectifier_spice_models.csv");
    std::size_t from = library.table.problems.size();
    if (const auto text = readText(shippedParts)) {
        readRectifierPresets(*text, PresetOrigin::Shipped, library.table);
    }
    describeNewProblems(library, from, shippedParts);
    from = library.table.problems.size();
    if (const auto text = readText(shippedModels)) {
        readModelPresets(*text, library.table);
    }
    describeNewProblems(library, from, shippedModels);
    // The user's parts come after the shipped ones, so that a part of the same name is offered
    // twice, each with its own source, rather than one hiding the other.
    from = library.table.problems.size();
    // Taken after both shipped files and before the user's parts, so that the entries from this
    // index on are the user's.
    const std::size_t shippedCount = library.table.presets.size();
    if (const auto text = readText(userPresetFile())) {
        readRectifierPresets(*text, PresetOrigin::User, library.table);
    }
    describeNewProblems(library, from, userPresetFile());
    from = library.table.problems.size();
    if (const auto text = readText(userModelFile())) {
        // Read into a table of its own, so that these models are matched against the user's parts
        // alone. readModelPresets takes no origin, so it is set by hand below.
        PresetTable models;
        readModelPresets(*text, models);
        for (RectifierPreset& preset : models.presets) {
            preset.origin = PresetOrigin::User;
            // Attach to the user's own part of that name when there is one.
            bool attached = false;
            // With 5 shipped presets the search starts at index 5 and passes over a shipped part
            // of the same name. It also covers presets appended by earlier turns of the outer
            // loop.
            for (std::size_t i = shippedCount; i < library.table.presets.size(); ++i) {
                if (library.table.presets[i].part == preset.part) {
                    for (ModelPreset& model : preset.models) {
                        library.table.presets[i].models.push_back(std::move(model));
                    }
                    attached = true;
                    break;
                }
            }
            if (!attached) {
                library.table.presets.push_back(std::move(preset));
            }
        }
        // describeNewProblems looks only at library.table, so the separate table's problems must
        // be added there before it is called.
        library.table.problems.insert(library.table.problems.end(), models.problems.begin(),
                                      models.problems.end());
    }
    describeNewProblems(library, from, userModelFile());
    return library;
}

}  // namespace kivet
