// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/supply_section_qt.h"

#include <QJsonArray>
#include <QJsonValue>
#include <array>
#include <string>

#include "project/section_values_qt.h"

namespace kivet {

namespace {

// The names the file gives the tolerances' entries, in SupplyChecks::tolerances order.
constexpr std::array<const char*, 5> kToleranceKeys{"electrolytic", "film", "resistor", "choke",
                                                    "mains"};

QJsonObject textsToJson(const std::map<std::string, std::string>& texts) {
    QJsonObject object;
    for (const auto& [key, text] : texts) {
        object.insert(QString::fromStdString(key), QString::fromStdString(text));
    }
    return object;
}

// Replaces the whole map, so an empty object leaves it empty. Both the key and its text are held
// to kSectionNameLimit, and the message names the offending key under `path`. After a refusal the
// map holds just the entries that came before the bad one.
bool textsFromJson(const QJsonObject& object, const QString& path,
                   std::map<std::string, std::string>& texts, QString& problem) {
    texts.clear();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isString() || it.value().toString().size() > kSectionNameLimit ||
            it.key().size() > kSectionNameLimit) {
            return badValue(problem, path + QLatin1Char('/') + it.key());
        }
        texts[it.key().toStdString()] = it.value().toString().toStdString();
    }
    return true;
}

// The checks are kept as texts, not numbers, so what was entered comes back character for
// character. Nothing here parses them, and checksFromJson does not either.
QJsonObject checksToJson(const SupplyChecks& checks) {
    QJsonObject tolerances;
    // The index ties the two arrays together: tolerances[2] is written under "resistor". A change
    // of order in one array must be made in the other, or a file would load its tolerances into
    // the wrong entries.
    for (std::size_t i = 0; i < kToleranceKeys.size(); ++i) {
        tolerances.insert(QString::fromLatin1(kToleranceKeys[i]),
                          QString::fromStdString(checks.tolerances[i]));
    }
    const auto text = [](const std::string& value) { return QString::fromStdString(value); };
    return QJsonObject{
        {QStringLiteral("ratedPower"), text(checks.ratedPower)},
        {QStringLiteral("loadImpedance"), text(checks.loadImpedance)},
        {QStringLiteral("rejections"), textsToJson(checks.rejections)},
        {QStringLiteral("nodeTargets"), textsToJson(checks.nodeTargets)},
        {QStringLiteral("tolerances"), tolerances},
        {QStringLiteral("samples"), text(checks.samples)},
        {QStringLiteral("seed"), text(checks.seed)},
        {QStringLiteral("rectifierWarmup"), text(checks.rectifierWarmup)},
        {QStringLiteral("amplifierWarmup"), text(checks.amplifierWarmup)},
        {QStringLiteral("offTime"), text(checks.offTime)},
    };
}

// Reads straight into `checks`, so after false some of its fields are already replaced and the
// caller must not use the result. A text passes if it is a string within the name limit; whether
// it reads as a number is not asked here.
bool checksFromJson(const QJsonObject& object, SupplyChecks& checks, QString& problem) {
    SectionReader reader(object, QStringLiteral("checks"), problem);
    QJsonObject rejections;
    QJsonObject targets;
    QJsonObject tolerances;
    // The order inside the condition matters: each reader.object call fills the local that the
    // textsFromJson after it reads, and || stops at the first failure, so `problem` keeps the
    // message of the first fault.
    if (!reader.text("ratedPower", checks.ratedPower) ||
        !reader.text("loadImpedance", checks.loadImpedance) ||
        !reader.object("rejections", rejections) ||
        !textsFromJson(rejections, QStringLiteral("checks/rejections"), checks.rejections,
                       problem) ||
        !reader.object("nodeTargets", targets) ||
        !textsFromJson(targets, QStringLiteral("checks/nodeTargets"), checks.nodeTargets,
                       problem) ||
        !reader.object("tolerances", tolerances) || !reader.text("samples", checks.samples) ||
        !reader.text("seed", checks.seed) ||
        !reader.text("rectifierWarmup", checks.rectifierWarmup) ||
        !reader.text("amplifierWarmup", checks.amplifierWarmup) ||
        !reader.text("offTime", checks.offTime)) {
        return false;
    }
    // A second reader with its own path, so a bad entry is reported as "checks/tolerances/film"
    // rather than by its bare key. It keeps a reference to `tolerances`, which must therefore stay
    // alive through the loop.
    SectionReader tolerance(tolerances, QStringLiteral("checks/tolerances"), problem);
    for (std::size_t i = 0; i < kToleranceKeys.size(); ++i) {
        if (!tolerance.text(kToleranceKeys[i], checks.tolerances[i])) {
            return false;
        }
    }
    return true;
}

// Each rating as typed, by the stress kind's stable name and the element's (or anode's) name.
QJsonArray ratingsToJson(const SupplyDesign& design) {
    QJsonArray ratings;
    for (const auto& [key, text] : design.ratings) {
        // A rating with no recorded origin still gets its "from" key, holding null, because
        // ratingsFromJson refuses an entry without that key. Only origins whose key also has a
        // rating are reached by this loop and written.
        QJsonValue from(QJsonValue::Null);
        if (const auto origin = design.ratingOrigins.find(key);
            origin != design.ratingOrigins.end()) {
            from = QJsonObject{
                {QStringLiteral("part"), QString::fromStdString(origin->second.part)},
                {QStringLiteral("userPart"), origin->second.userPart},
                {QStringLiteral("source"), QString::fromStdString(origin->second.source)},
                {QStringLiteral("atAnodeVoltage"), optionalValue(origin->second.atAnodeVoltage)},
            };
        }
        ratings.append(QJsonObject{
            {QStringLiteral("stress"), QString::fromLatin1(stressKindName(key.kind))},
            {QStringLiteral("element"), QString::fromStdString(key.where)},
            {QStringLiteral("text"), QString::fromStdString(text)},
            {QStringLiteral("from"), from},
        });
    }
    return ratings;
}

// Rebuilds both maps from the list. Faults in an entry's type are reported through `root`, the
// others through `problem`; supplyFromJson passes the same string behind both, so one message
// comes out whichever finds the fault.
bool ratingsFromJson(const QJsonArray& list, SectionReader& root, SupplyDesign& design,
                     QString& problem) {
    design.ratings.clear();
    design.ratingOrigins.clear();
    for (qsizetype i = 0; i < list.size(); ++i) {
        QJsonObject entry;
        if (!root.entry(list, "ratings", i, entry)) {
            return false;
        }
        SectionReader r(entry, QStringLiteral("ratings/%1").arg(i), problem);
        StressKey key;
        std::string text;
        QJsonValue from;
        if (!r.named("stress", key.kind, &stressKindByName) || !r.text("element", key.where) ||
            !r.text("text", text) || !r.value("from", from)) {
            return false;
        }
        // emplace does not overwrite, so a second entry with the same stress and element is
        // refused instead of silently replacing the first. The key is copied, not moved, because
        // the origin below is stored under it as well.
        if (!design.ratings.emplace(key, std::move(text)).second) {
            return badValue(problem, QStringLiteral("ratings/%1").arg(i));
        }
        if (from.isNull()) {
            continue;
        }
        const QString fromPath = QStringLiteral("ratings/%1/from").arg(i);
        if (!from.isObject()) {
            return badValue(problem, fromPath);
        }
        // Kept in a named local because SectionReader stores a reference to its object: a
        // temporary passed to the constructor would be gone before the first read.
        const QJsonObject fromObject = from.toObject();
        SectionReader o(fromObject, fromPath, problem);
        RatingOrigin origin;
        if (!o.text("part", origin.part) || !o.boolean("userPart", origin.userPart) ||
            !o.longText("source", origin.source) ||
            !o.optionalNumber("atAnodeVoltage", origin.atAnodeVoltage)) {
            return false;
        }
        // Stored only after every field of the origin has been read, so the map never gets a
        // half-filled origin, and each key in it also has a rating.
        design.ratingOrigins[key] = std::move(origin);
    }
    return true;
}

QJsonObject pickToJson(const CataloguePick& pick) {
    return QJsonObject{{QStringLiteral("part"), QString::fromStdString(pick.part)},
                       {QStringLiteral("maker"), QString::fromStdString(pick.maker)}};
}

// Both texts are required, though either may be empty. The object may be a temporary of the
// caller's, since the reader that refers to it lives only within this call.
bool pickFromJson(const QJsonObject& object, const QString& path, CataloguePick& pick,
                  QString& problem) {
    SectionReader r(object, path, problem);
    return r.text("part", pick.part) && r.text("maker", pick.maker);
}

// The catalogue's rows the transformer and the chokes were taken from.
QJsonObject catalogueToJson(const SupplyDesign& design) {
    QJsonObject chokes;
    for (const auto& [element, pick] : design.chokeParts) {
        chokes.insert(QString::fromStdString(element), pickToJson(pick));
    }
    // "transformer" is written as null when nothing was picked, which keeps the key present for
    // catalogueFromJson. Both branches are wrapped in QJsonValue because the conditional needs one
    // common type.
    return QJsonObject{
        {QStringLiteral("transformer"), design.transformerPart
                                            ? QJsonValue(pickToJson(*design.transformerPart))
                                            : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("chokes"), chokes},
    };
}

// "transformer" may be null, meaning no pick, but must not be absent; "chokes" must be an object,
// possibly an empty one. Both are fetched before the design is touched, so a missing key leaves
// its earlier picks in place.
bool catalogueFromJson(const QJsonObject& object, SupplyDesign& design, QString& problem) {
    SectionReader r(object, QStringLiteral("catalogue"), problem);
    QJsonValue transformer;
    QJsonObject chokes;
    if (!r.value("transformer", transformer) || !r.object("chokes", chokes)) {
        return false;
    }
    // Cleared before the null test, so a null in the file removes a pick the design held before.
    design.transformerPart.reset();
    if (!transformer.isNull()) {
        CataloguePick pick;
        if (!transformer.isObject()) {
            return badValue(problem, QStringLiteral("catalogue/transformer"));
        }
        if (!pickFromJson(transformer.toObject(), QStringLiteral("catalogue/transformer"), pick,
                          problem)) {
            return false;
        }
        design.transformerPart = pick;
    }
    design.chokeParts.clear();
    // SectionReader::array limits the length of lists, but "chokes" is an object keyed by element
    // name, so the same limit of 256 has to be applied by hand.
    if (chokes.size() > kSectionListLimit) {
        return badValue(problem, QStringLiteral("catalogue/chokes"));
    }
    for (auto it = chokes.begin(); it != chokes.end(); ++it) {
        const QString path = QStringLiteral("catalogue/chokes/") + it.key();
        CataloguePick pick;
        if (!it.value().isObject() || it.key().size() > kSectionNameLimit) {
            return badValue(problem, path);
        }
        if (!pickFromJson(it.value().toObject(), path, pick, problem)) {
            return false;
        }
        design.chokeParts[it.key().toStdString()] = pick;
    }
    return true;
}

QJsonObject namesToJson(const SupplyDesign& design) {
    QJsonObject labels;
    for (const auto& [node, label] : design.labels) {
        labels.insert(QString::fromStdString(node), QString::fromStdString(label));
    }
    return labels;
}

// Node names are the keys and labels the values, each within the name limit. The map is emptied
// first, so labels the file does not mention do not survive a load.
bool namesFromJson(const QJsonObject& labels, SupplyDesign& design, QString& problem) {
    design.labels.clear();
    for (auto it = labels.begin(); it != labels.end(); ++it) {
        if (!it.value().isString() || it.value().toString().size() > kSectionNameLimit ||
            it.key().size() > kSectionNameLimit) {
            return badValue(problem, QStringLiteral("labels/") + it.key());
        }
        design.labels[it.key().toStdString()] = it.value().toString().toStdString();
    }
    return true;
}

// Joins a reader's path, a key and a zero-based index: a reader at "circuit" with key "loads" and
// index 1 gives "circuit/loads/1", the same form SectionReader uses in its own messages.
QString itemPath(const SectionReader& reader, const char* key, qsizetype index) {
    return reader.keyPath(key) + QLatin1Char('/') + QString::number(index);
}

// What the supply design keeps beside the circuit itself: the preset the rectifier's law came
// from and each load's harmonic frequency, in the objects they belong to.
QJsonObject supplyCircuitToJson(const SupplyDesign& design) {
    QJsonObject object = circuitToJson(design.circuit);
    QJsonObject rectifier = object.value(QStringLiteral("rectifier")).toObject();
    rectifier.insert(QStringLiteral("part"), QString::fromStdString(design.rectifierPart));
    // QJsonObject::value returned a copy, so the changed rectifier must be put back under its key
    // or the part would be lost. The loads below are written back for the same reason.
    object.insert(QStringLiteral("rectifier"), rectifier);
    QJsonArray loads = object.value(QStringLiteral("loads")).toArray();
    for (qsizetype i = 0; i < loads.size(); ++i) {
        QJsonObject load = loads.at(i).toObject();
        // circuitToJson writes one entry per load in the order of the vector, so index i means the
        // same load in the array and in the design. Skipping or sorting loads there would attach
        // frequencies to the wrong ones.
        const std::string& name = design.circuit.loads[static_cast<std::size_t>(i)].name;
        load.insert(QStringLiteral("harmonicFrequency"), numberValue(loadFrequency(design, name)));
        loads.replace(i, load);
    }
    object.insert(QStringLiteral("loads"), loads);
    return object;
}

// circuitFromJson must come first. It proves that "rectifier" is an object and each entry of
// "loads" is one too, and it fills design.circuit.loads; the unchecked conversions and the
// indexing further down rely on all of that.
bool supplyCircuitFromJson(const QJsonObject& object, SupplyDesign& design, QString& problem) {
    const QString path = QStringLiteral("circuit");
    const SectionReader root(object, path, problem);
    if (!circuitFromJson(object, path, design.circuit, problem)) {
        return false;
    }
    const QJsonObject rectifier = object.value(QStringLiteral("rectifier")).toObject();
    // The reader exists just for this expression, while `rectifier` is a named local that outlives
    // it. A missing part is reported as "circuit/rectifier/part".
    if (!SectionReader(rectifier, root.keyPath("rectifier"), problem)
             .text("part", design.rectifierPart)) {
        return false;
    }
    design.loadFrequencies.clear();
    const QJsonArray loads = object.value(QStringLiteral("loads")).toArray();
    for (qsizetype i = 0; i < loads.size(); ++i) {
        const QJsonObject load = loads.at(i).toObject();
        double frequency = 0.0;
        if (!SectionReader(load, itemPath(root, "loads", i), problem)
                 .number("harmonicFrequency", frequency)) {
            return false;
        }
        // The frequency is stored under the load's name as just read into the circuit, not under
        // its index, which matches how supplyCircuitToJson looks it up.
        design.loadFrequencies[design.circuit.loads[static_cast<std::size_t>(i)].name] = frequency;
    }
    return true;
}

}  // namespace

// Writes every key even where the value is unset, as null, because circuitFromJson refuses an
// absent key. Kinds go out by name rather than by number, so enumerators can be reordered without
// changing what a file means, but a renamed kind would no longer be recognised.
QJsonObject circuitToJson(const SupplyCircuit& circuit) {
    const Transformer& transformer = circuit.transformer;
    QJsonArray heaters;
    for (const HeaterWinding& heater : transformer.heaters) {
        heaters.append(QJsonObject{{QStringLiteral("name"), QString::fromStdString(heater.name)},
                                   {QStringLiteral("voltage"), numberValue(heater.voltage)},
                                   {QStringLiteral("current"), numberValue(heater.current)}});
    }
    const RectifierModel& model = circuit.rectifier.model;
    // An array and not an object keyed by name: QJsonObject sorts its keys, which would lose the
    // order of the elements along the chain.
    QJsonArray chain;
    for (const ChainElement& element : circuit.chain) {
        chain.append(QJsonObject{
            {QStringLiteral("kind"), QString::fromLatin1(elementKindName(element.kind))},
            {QStringLiteral("name"), QString::fromStdString(element.name)},
            {QStringLiteral("node"), QString::fromStdString(element.node)},
            {QStringLiteral("value"), numberValue(element.value)},
            {QStringLiteral("resistance"), numberValue(element.resistance)},
        });
    }
    QJsonArray loads;
    for (const NodeLoad& load : circuit.loads) {
        loads.append(QJsonObject{
            {QStringLiteral("name"), QString::fromStdString(load.name)},
            {QStringLiteral("node"), QString::fromStdString(load.node)},
            {QStringLiteral("quiescentCurrent"), numberValue(load.quiescentCurrent)},
            {QStringLiteral("harmonicAmplitude"), numberValue(load.harmonicAmplitude)},
            {QStringLiteral("bleeder"), optionalValue(load.bleeder)},
            {QStringLiteral("onsetVoltage"), optionalValue(load.onsetVoltage)},
        });
    }
    return QJsonObject{
        {QStringLiteral("mains"),
         QJsonObject{
             {QStringLiteral("halfWindingVoltage"), numberValue(circuit.mains.halfWindingVoltage)},
             {QStringLiteral("frequency"), numberValue(circuit.mains.frequency)}}},
        {QStringLiteral("transformer"),
         QJsonObject{
             {QStringLiteral("resistance"), optionalValue(transformer.halfWinding.resistance)},
             {QStringLiteral("leakageInductance"),
              optionalValue(transformer.halfWinding.leakageInductance)},
             {QStringLiteral("ratedRmsCurrent"), optionalValue(transformer.ratedRmsCurrent)},
             {QStringLiteral("ratedVoltAmperes"), optionalValue(transformer.ratedVoltAmperes)},
             {QStringLiteral("heaters"), heaters},
         }},
        {QStringLiteral("rectifier"),
         QJsonObject{
             {QStringLiteral("arrangement"),
              QString::fromLatin1(arrangementName(circuit.rectifier.arrangement))},
             {QStringLiteral("model"), QString::fromLatin1(rectifierModelName(model.kind))},
             {QStringLiteral("dropVoltage"), numberValue(model.dropVoltage)},
             {QStringLiteral("dropCurrent"), numberValue(model.dropCurrent)},
             {QStringLiteral("saturationCurrent"), numberValue(model.saturationCurrent)},
             {QStringLiteral("emissionCoefficient"), numberValue(model.emissionCoefficient)},
             {QStringLiteral("ohmicResistance"), numberValue(model.ohmicResistance)},
             {QStringLiteral("anodeResistance"), numberValue(circuit.rectifier.anodeResistance)},
         }},
        {QStringLiteral("rectifierNode"), QString::fromStdString(circuit.rectifierNode)},
        {QStringLiteral("chain"), chain},
        {QStringLiteral("loads"), loads},
    };
}

// Fills `circuit` as it goes, so a false return can leave it partly new and partly old, and the
// caller must discard it. Only form is checked: a frequency of "-50" is a number and loads as -50.
// Keys it does not know are ignored, which lets supplyCircuitToJson add "part" and
// "harmonicFrequency" to the same objects.
bool circuitFromJson(const QJsonObject& object, const QString& path, SupplyCircuit& circuit,
                     QString& problem) {
    SectionReader root(object, path, problem);
    QJsonObject mains;
    QJsonObject transformer;
    QJsonObject rectifier;
    QJsonArray heaters;
    QJsonArray chain;
    QJsonArray loads;
    // The outer objects and lists are all fetched before any number is read, so a file without
    // "loads" is refused before the mains or transformer values change. Only rectifierNode may
    // have been replaced by then.
    if (!root.object("mains", mains) || !root.object("transformer", transformer) ||
        !root.object("rectifier", rectifier) ||
        !root.text("rectifierNode", circuit.rectifierNode) || !root.array("chain", chain) ||
        !root.array("loads", loads)) {
        return false;
    }
    SectionReader m(mains, root.keyPath("mains"), problem);
    if (!m.number("halfWindingVoltage", circuit.mains.halfWindingVoltage) ||
        !m.number("frequency", circuit.mains.frequency)) {
        return false;
    }
    SectionReader t(transformer, root.keyPath("transformer"), problem);
    Transformer& tf = circuit.transformer;
    // These four may be null, which empties the optional; a null under a key read with `number` is
    // refused instead.
    if (!t.optionalNumber("resistance", tf.halfWinding.resistance) ||
        !t.optionalNumber("leakageInductance", tf.halfWinding.leakageInductance) ||
        !t.optionalNumber("ratedRmsCurrent", tf.ratedRmsCurrent) ||
        !t.optionalNumber("ratedVoltAmperes", tf.ratedVoltAmperes) ||
        !t.array("heaters", heaters)) {
        return false;
    }
    // Entries are appended below, so without this the heaters of the circuit passed in would stay
    // ahead of those from the file. The chain and the loads are cleared for the same reason.
    tf.heaters.clear();
    for (qsizetype i = 0; i < heaters.size(); ++i) {
        QJsonObject entry;
        if (!t.entry(heaters, "heaters", i, entry)) {
            return false;
        }
        // Built from the path of `t`, not of `root`, so a fault in the first heater reads
        // "circuit/transformer/heaters/0/voltage" when `path` is "circuit".
        SectionReader h(entry, itemPath(t, "heaters", i), problem);
        HeaterWinding heater;
        if (!h.text("name", heater.name) || !h.number("voltage", heater.voltage) ||
            !h.number("current", heater.current)) {
            return false;
        }
        tf.heaters.push_back(heater);
    }
    SectionReader r(rectifier, root.keyPath("rectifier"), problem);
    RectifierModel& model = circuit.rectifier.model;
    // `named` reads the text and passes it to the lookup function; a name the lookup does not know
    // is refused like a value of the wrong type. The lookups must accept exactly what
    // circuitToJson writes.
    if (!r.named("arrangement", circuit.rectifier.arrangement, &arrangementByName) ||
        !r.named("model", model.kind, &rectifierModelByName) ||
        !r.number("dropVoltage", model.dropVoltage) ||
        !r.number("dropCurrent", model.dropCurrent) ||
        !r.number("saturationCurrent", model.saturationCurrent) ||
        !r.number("emissionCoefficient", model.emissionCoefficient) ||
        !r.number("ohmicResistance", model.ohmicResistance) ||
        !r.number("anodeResistance", circuit.rectifier.anodeResistance)) {
        return false;
    }
    circuit.chain.clear();
    for (qsizetype i = 0; i < chain.size(); ++i) {
        QJsonObject entry;
        if (!root.entry(chain, "chain", i, entry)) {
            return false;
        }
        SectionReader e(entry, itemPath(root, "chain", i), problem);
        ChainElement element;
        if (!e.named("kind", element.kind, &elementKindByName) || !e.text("name", element.name) ||
            !e.text("node", element.node) || !e.number("value", element.value) ||
            !e.number("resistance", element.resistance)) {
            return false;
        }
        // Appended only once all five values are read, and in file order, so the chain holds whole
        // elements even after a failure. SectionReader::array has already capped the list at 256.
        circuit.chain.push_back(element);
    }
    circuit.loads.clear();
    for (qsizetype i = 0; i < loads.size(); ++i) {
        QJsonObject entry;
        if (!root.entry(loads, "loads", i, entry)) {
            return false;
        }
        SectionReader l(entry, itemPath(root, "loads", i), problem);
        // A new load for each entry, so nothing carries over from the one before.
        NodeLoad load;
        if (!l.text("name", load.name) || !l.text("node", load.node) ||
            !l.number("quiescentCurrent", load.quiescentCurrent) ||
            !l.number("harmonicAmplitude", load.harmonicAmplitude) ||
            !l.optionalNumber("bleeder", load.bleeder) ||
            !l.optionalNumber("onsetVoltage", load.onsetVoltage)) {
            return false;
        }
        circuit.loads.push_back(load);
    }
    return true;
}

QJsonObject supplyToJson(const SupplyDesign& design) {
    QJsonObject object{
        {QStringLiteral("template"), QString::fromLatin1(supplyTemplateName(design.origin))},
        {QStringLiteral("followsMainWindow"), design.followsMainWindow},
        {QStringLiteral("labels"), namesToJson(design)},
        {QStringLiteral("checks"), checksToJson(design.checks)},
        {QStringLiteral("ratings"), ratingsToJson(design)},
        {QStringLiteral("catalogue"), catalogueToJson(design)},
    };
    // A design that follows the main window has its circuit left out, since supplyFromJson would
    // drop it anyway; the labels, checks, ratings and catalogue picks are written in both cases.
    if (!design.followsMainWindow) {
        object.insert(QStringLiteral("circuit"), supplyCircuitToJson(design));
    }
    return object;
}

// The root reader has an empty path, so messages start at the section's own keys, such as
// "labels/..." or "ratings/3", matching the paths the helpers spell out themselves. The design is
// changed along the way, so on false the caller must throw it away.
bool supplyFromJson(const QJsonObject& object, SupplyDesign& design, QString& problem) {
    SectionReader root(object, {}, problem);
    QJsonObject labels;
    QJsonObject checks;
    QJsonArray ratings;
    QJsonObject catalogue;
    // Each container is fetched right before the helper that reads it, and || keeps that order.
    // followsMainWindow is read here because it decides below whether "circuit" is required.
    if (!root.named("template", design.origin, &supplyTemplateByName) ||
        !root.boolean("followsMainWindow", design.followsMainWindow) ||
        !root.object("labels", labels) || !namesFromJson(labels, design, problem) ||
        !root.object("checks", checks) || !checksFromJson(checks, design.checks, problem) ||
        !root.array("ratings", ratings) || !ratingsFromJson(ratings, root, design, problem) ||
        !root.object("catalogue", catalogue) || !catalogueFromJson(catalogue, design, problem)) {
        return false;
    }
    if (design.followsMainWindow) {
        // The chain is the record's; what the window builds from it replaces this.
        design.circuit = {};
        // The frequencies and the rectifier's part describe the circuit just emptied, so they are
        // cleared with it. A "circuit" key in such a file is not looked at.
        design.loadFrequencies.clear();
        design.rectifierPart.clear();
        return true;
    }
    QJsonObject circuit;
    // Required only on this path: a design that does not follow the main window and has no
    // "circuit" is refused.
    if (!root.object("circuit", circuit)) {
        return false;
    }
    return supplyCircuitFromJson(circuit, design, problem);
}

// The section of a default-built design, in the same form supplyToJson gives any other, so
// supplyFromJson can read it. Changing the defaults of SupplyDesign therefore changes what this
// returns.
QJsonObject supplySectionOfOlderFiles() {
    return supplyToJson(SupplyDesign{});
}

}  // namespace kivet
