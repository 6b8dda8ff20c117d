// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/supply_section_qt.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonValue>
#include <array>
#include <charconv>
#include <string>
#include <system_error>

namespace kivet {

namespace {

class KivetFile {
    Q_DECLARE_TR_FUNCTIONS(KivetFile)
};

// Longer names than any part or node carries are refused.
constexpr qsizetype kNameLimit = 64;
// A source longer than any row of the parts' data cites is refused.
constexpr qsizetype kSourceLimit = 4096;
// A chain longer than any supply is refused before it is read further.
constexpr qsizetype kListLimit = 256;

bool badValue(QString& problem, const QString& key) {
    problem = KivetFile::tr("значение «%1» записано неверно").arg(key);
    return false;
}

bool missingValue(QString& problem, const QString& key) {
    problem = KivetFile::tr("в разделе нет значения «%1»").arg(key);
    return false;
}

QJsonValue numberValue(double value) {
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, static_cast<qsizetype>(written.ptr - buffer));
}

QJsonValue optionalValue(const std::optional<double>& value) {
    return value ? numberValue(*value) : QJsonValue(QJsonValue::Null);
}

// A reader of one object, which names the first key that is missing or wrong, with the path of
// the objects it lies in ("chain/2/value").
class Reader {
public:
    Reader(const QJsonObject& object, QString path, QString& problem)
        : object_(object), path_(std::move(path)), problem_(problem) {}

    QString keyPath(const char* key) const {
        return path_.isEmpty() ? QString::fromLatin1(key)
                               : path_ + QLatin1Char('/') + QString::fromLatin1(key);
    }

    bool value(const char* key, QJsonValue& out) {
        out = object_.value(QString::fromLatin1(key));
        return !out.isUndefined() || missingValue(problem_, keyPath(key));
    }
    bool number(const char* key, double& out) {
        QJsonValue value;
        if (!this->value(key, value)) {
            return false;
        }
        return parse(value, out) || badValue(problem_, keyPath(key));
    }
    bool optionalNumber(const char* key, std::optional<double>& out) {
        QJsonValue value;
        if (!this->value(key, value)) {
            return false;
        }
        if (value.isNull()) {
            out.reset();
            return true;
        }
        double read = 0.0;
        if (!parse(value, read)) {
            return badValue(problem_, keyPath(key));
        }
        out = read;
        return true;
    }
    bool text(const char* key, std::string& out) {
        QJsonValue value;
        if (!this->value(key, value)) {
            return false;
        }
        if (!value.isString() || value.toString().size() > kNameLimit) {
            return badValue(problem_, keyPath(key));
        }
        out = value.toString().toStdString();
        return true;
    }
    // A text that cites a source (a path, an address or several), longer than any name.
    bool longText(const char* key, std::string& out) {
        QJsonValue value;
        if (!this->value(key, value)) {
            return false;
        }
        if (!value.isString() || value.toString().size() > kSourceLimit) {
            return badValue(problem_, keyPath(key));
        }
        out = value.toString().toStdString();
        return true;
    }
    bool boolean(const char* key, bool& out) {
        QJsonValue value;
        if (!this->value(key, value)) {
            return false;
        }
        if (!value.isBool()) {
            return badValue(problem_, keyPath(key));
        }
        out = value.toBool();
        return true;
    }
    template <typename Enum>
    bool named(const char* key, Enum& out, std::optional<Enum> (*byName)(std::string_view)) {
        std::string name;
        if (!text(key, name)) {
            return false;
        }
        const std::optional<Enum> read = byName(name);
        if (!read) {
            return badValue(problem_, keyPath(key));
        }
        out = *read;
        return true;
    }
    bool object(const char* key, QJsonObject& out) {
        QJsonValue value;
        if (!this->value(key, value)) {
            return false;
        }
        if (!value.isObject()) {
            return badValue(problem_, keyPath(key));
        }
        out = value.toObject();
        return true;
    }
    bool array(const char* key, QJsonArray& out) {
        QJsonValue value;
        if (!this->value(key, value)) {
            return false;
        }
        if (!value.isArray() || value.toArray().size() > kListLimit) {
            return badValue(problem_, keyPath(key));
        }
        out = value.toArray();
        return true;
    }
    // The reader of an entry of an array under `key`, which must be an object.
    bool entry(const QJsonArray& list, const char* key, qsizetype index, QJsonObject& out) {
        if (!list.at(index).isObject()) {
            return badValue(problem_, keyPath(key) + QLatin1Char('/') + QString::number(index));
        }
        out = list.at(index).toObject();
        return true;
    }

private:
    static bool parse(const QJsonValue& value, double& out) {
        if (!value.isString()) {
            return false;
        }
        const std::string text = value.toString().toStdString();
        const auto read = std::from_chars(text.data(), text.data() + text.size(), out);
        return read.ec == std::errc{} && read.ptr == text.data() + text.size() && !text.empty();
    }

    const QJsonObject& object_;
    QString path_;
    QString& problem_;
};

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

bool textsFromJson(const QJsonObject& object, const QString& path,
                   std::map<std::string, std::string>& texts, QString& problem) {
    texts.clear();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isString() || it.value().toString().size() > kNameLimit ||
            it.key().size() > kNameLimit) {
            return badValue(problem, path + QLatin1Char('/') + it.key());
        }
        texts[it.key().toStdString()] = it.value().toString().toStdString();
    }
    return true;
}

QJsonObject checksToJson(const SupplyChecks& checks) {
    QJsonObject tolerances;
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

bool checksFromJson(const QJsonObject& object, SupplyChecks& checks, QString& problem) {
    Reader reader(object, QStringLiteral("checks"), problem);
    QJsonObject rejections;
    QJsonObject targets;
    QJsonObject tolerances;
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
    Reader tolerance(tolerances, QStringLiteral("checks/tolerances"), problem);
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

bool ratingsFromJson(const QJsonArray& list, Reader& root, SupplyDesign& design, QString& problem) {
    design.ratings.clear();
    design.ratingOrigins.clear();
    for (qsizetype i = 0; i < list.size(); ++i) {
        QJsonObject entry;
        if (!root.entry(list, "ratings", i, entry)) {
            return false;
        }
        Reader r(entry, QStringLiteral("ratings/%1").arg(i), problem);
        StressKey key;
        std::string text;
        QJsonValue from;
        if (!r.named("stress", key.kind, &stressKindByName) || !r.text("element", key.where) ||
            !r.text("text", text) || !r.value("from", from)) {
            return false;
        }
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
        const QJsonObject fromObject = from.toObject();
        Reader o(fromObject, fromPath, problem);
        RatingOrigin origin;
        if (!o.text("part", origin.part) || !o.boolean("userPart", origin.userPart) ||
            !o.longText("source", origin.source) ||
            !o.optionalNumber("atAnodeVoltage", origin.atAnodeVoltage)) {
            return false;
        }
        design.ratingOrigins[key] = std::move(origin);
    }
    return true;
}

QJsonObject pickToJson(const CataloguePick& pick) {
    return QJsonObject{{QStringLiteral("part"), QString::fromStdString(pick.part)},
                       {QStringLiteral("maker"), QString::fromStdString(pick.maker)}};
}

bool pickFromJson(const QJsonObject& object, const QString& path, CataloguePick& pick,
                  QString& problem) {
    Reader r(object, path, problem);
    return r.text("part", pick.part) && r.text("maker", pick.maker);
}

// The catalogue's rows the transformer and the chokes were taken from.
QJsonObject catalogueToJson(const SupplyDesign& design) {
    QJsonObject chokes;
    for (const auto& [element, pick] : design.chokeParts) {
        chokes.insert(QString::fromStdString(element), pickToJson(pick));
    }
    return QJsonObject{
        {QStringLiteral("transformer"), design.transformerPart
                                            ? QJsonValue(pickToJson(*design.transformerPart))
                                            : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("chokes"), chokes},
    };
}

bool catalogueFromJson(const QJsonObject& object, SupplyDesign& design, QString& problem) {
    Reader r(object, QStringLiteral("catalogue"), problem);
    QJsonValue transformer;
    QJsonObject chokes;
    if (!r.value("transformer", transformer) || !r.object("chokes", chokes)) {
        return false;
    }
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
    if (chokes.size() > kListLimit) {
        return badValue(problem, QStringLiteral("catalogue/chokes"));
    }
    for (auto it = chokes.begin(); it != chokes.end(); ++it) {
        const QString path = QStringLiteral("catalogue/chokes/") + it.key();
        CataloguePick pick;
        if (!it.value().isObject() || it.key().size() > kNameLimit) {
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

bool namesFromJson(const QJsonObject& labels, SupplyDesign& design, QString& problem) {
    design.labels.clear();
    for (auto it = labels.begin(); it != labels.end(); ++it) {
        if (!it.value().isString() || it.value().toString().size() > kNameLimit ||
            it.key().size() > kNameLimit) {
            return badValue(problem, QStringLiteral("labels/") + it.key());
        }
        design.labels[it.key().toStdString()] = it.value().toString().toStdString();
    }
    return true;
}

QJsonObject circuitToJson(const SupplyDesign& design) {
    const SupplyCircuit& circuit = design.circuit;
    const Transformer& transformer = circuit.transformer;
    QJsonArray heaters;
    for (const HeaterWinding& heater : transformer.heaters) {
        heaters.append(QJsonObject{{QStringLiteral("name"), QString::fromStdString(heater.name)},
                                   {QStringLiteral("voltage"), numberValue(heater.voltage)},
                                   {QStringLiteral("current"), numberValue(heater.current)}});
    }
    const RectifierModel& model = circuit.rectifier.model;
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
            {QStringLiteral("harmonicFrequency"), numberValue(loadFrequency(design, load.name))},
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
             {QStringLiteral("part"), QString::fromStdString(design.rectifierPart)},
         }},
        {QStringLiteral("rectifierNode"), QString::fromStdString(circuit.rectifierNode)},
        {QStringLiteral("chain"), chain},
        {QStringLiteral("loads"), loads},
    };
}

bool circuitFromJson(const QJsonObject& object, SupplyDesign& design, QString& problem) {
    SupplyCircuit& circuit = design.circuit;
    Reader root(object, QStringLiteral("circuit"), problem);
    QJsonObject mains;
    QJsonObject transformer;
    QJsonObject rectifier;
    QJsonArray heaters;
    QJsonArray chain;
    QJsonArray loads;
    if (!root.object("mains", mains) || !root.object("transformer", transformer) ||
        !root.object("rectifier", rectifier) ||
        !root.text("rectifierNode", circuit.rectifierNode) || !root.array("chain", chain) ||
        !root.array("loads", loads)) {
        return false;
    }
    Reader m(mains, QStringLiteral("circuit/mains"), problem);
    if (!m.number("halfWindingVoltage", circuit.mains.halfWindingVoltage) ||
        !m.number("frequency", circuit.mains.frequency)) {
        return false;
    }
    Reader t(transformer, QStringLiteral("circuit/transformer"), problem);
    Transformer& tf = circuit.transformer;
    if (!t.optionalNumber("resistance", tf.halfWinding.resistance) ||
        !t.optionalNumber("leakageInductance", tf.halfWinding.leakageInductance) ||
        !t.optionalNumber("ratedRmsCurrent", tf.ratedRmsCurrent) ||
        !t.optionalNumber("ratedVoltAmperes", tf.ratedVoltAmperes) ||
        !t.array("heaters", heaters)) {
        return false;
    }
    tf.heaters.clear();
    for (qsizetype i = 0; i < heaters.size(); ++i) {
        QJsonObject entry;
        if (!t.entry(heaters, "heaters", i, entry)) {
            return false;
        }
        Reader h(entry, QStringLiteral("circuit/transformer/heaters/%1").arg(i), problem);
        HeaterWinding heater;
        if (!h.text("name", heater.name) || !h.number("voltage", heater.voltage) ||
            !h.number("current", heater.current)) {
            return false;
        }
        tf.heaters.push_back(heater);
    }
    Reader r(rectifier, QStringLiteral("circuit/rectifier"), problem);
    RectifierModel& model = circuit.rectifier.model;
    if (!r.named("arrangement", circuit.rectifier.arrangement, &arrangementByName) ||
        !r.named("model", model.kind, &rectifierModelByName) ||
        !r.number("dropVoltage", model.dropVoltage) ||
        !r.number("dropCurrent", model.dropCurrent) ||
        !r.number("saturationCurrent", model.saturationCurrent) ||
        !r.number("emissionCoefficient", model.emissionCoefficient) ||
        !r.number("ohmicResistance", model.ohmicResistance) ||
        !r.number("anodeResistance", circuit.rectifier.anodeResistance) ||
        !r.text("part", design.rectifierPart)) {
        return false;
    }
    circuit.chain.clear();
    for (qsizetype i = 0; i < chain.size(); ++i) {
        QJsonObject entry;
        if (!root.entry(chain, "chain", i, entry)) {
            return false;
        }
        Reader e(entry, QStringLiteral("circuit/chain/%1").arg(i), problem);
        ChainElement element;
        if (!e.named("kind", element.kind, &elementKindByName) || !e.text("name", element.name) ||
            !e.text("node", element.node) || !e.number("value", element.value) ||
            !e.number("resistance", element.resistance)) {
            return false;
        }
        circuit.chain.push_back(element);
    }
    circuit.loads.clear();
    design.loadFrequencies.clear();
    for (qsizetype i = 0; i < loads.size(); ++i) {
        QJsonObject entry;
        if (!root.entry(loads, "loads", i, entry)) {
            return false;
        }
        Reader l(entry, QStringLiteral("circuit/loads/%1").arg(i), problem);
        NodeLoad load;
        double frequency = 0.0;
        if (!l.text("name", load.name) || !l.text("node", load.node) ||
            !l.number("quiescentCurrent", load.quiescentCurrent) ||
            !l.number("harmonicAmplitude", load.harmonicAmplitude) ||
            !l.number("harmonicFrequency", frequency) ||
            !l.optionalNumber("bleeder", load.bleeder) ||
            !l.optionalNumber("onsetVoltage", load.onsetVoltage)) {
            return false;
        }
        design.loadFrequencies[load.name] = frequency;
        circuit.loads.push_back(load);
    }
    return true;
}

}  // namespace

QJsonObject supplyToJson(const SupplyDesign& design) {
    QJsonObject object{
        {QStringLiteral("template"), QString::fromLatin1(supplyTemplateName(design.origin))},
        {QStringLiteral("followsMainWindow"), design.followsMainWindow},
        {QStringLiteral("labels"), namesToJson(design)},
        {QStringLiteral("checks"), checksToJson(design.checks)},
        {QStringLiteral("ratings"), ratingsToJson(design)},
        {QStringLiteral("catalogue"), catalogueToJson(design)},
    };
    if (!design.followsMainWindow) {
        object.insert(QStringLiteral("circuit"), circuitToJson(design));
    }
    return object;
}

bool supplyFromJson(const QJsonObject& object, SupplyDesign& design, QString& problem) {
    Reader root(object, {}, problem);
    QJsonObject labels;
    QJsonObject checks;
    QJsonArray ratings;
    QJsonObject catalogue;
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
        design.loadFrequencies.clear();
        design.rectifierPart.clear();
        return true;
    }
    QJsonObject circuit;
    if (!root.object("circuit", circuit)) {
        return false;
    }
    return circuitFromJson(circuit, design, problem);
}

QJsonObject supplySectionOfOlderFiles() {
    return supplyToJson(SupplyDesign{});
}

}  // namespace kivet
