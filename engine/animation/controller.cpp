/*
 * Turns controller JSON into a ControllerAsset whose transitions, blend points and events refer to
 * states, parameters and clips by index instead of by name. LoadController reads the file's text
 * and hands it to ParseController, which runs a Reader over the parsed document. Reader works in
 * order of dependency: parameters, the states of all layers, transitions, then events, since later
 * steps look up names stored by earlier ones. A fault throws ControllerError with the current
 * place, and ParseController turns it into the error line, so the caller gets a complete asset or
 * a message.
 */
#include "engine/animation/controller.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace ink {
namespace {

using Json = nlohmann::ordered_json;

// A fault in the file; `where` is the place it was found ("layer 'Base', state 'Idle'").
struct ControllerError {
  // Empty while the root object itself is being checked; the message then leaves the place out.
  std::string where;
  std::string what;
};

// Needs an asset that starts empty: it appends to the lists and uses their sizes as positions in
// the file.
class Reader {
 public:
  explicit Reader(ControllerAsset& asset) : asset_(asset) {}

  void Read(const Json& root) {
    where_.clear();
    if (!root.is_object()) Fail("the file is not a JSON object");
    for (const auto& [key, value] : root.items())
      if (key != "parameters" && key != "layers" && key != "events")
        Fail("unknown field '" + key + "'");
    if (root.contains("parameters")) ReadParameters(Array(root, "parameters"));
    const Json& layers = Array(root, "layers");
    if (layers.empty()) Fail("field 'layers': at least the base layer is needed");
    // One layer is appended per entry, or the read throws, so layers[i] and asset_.layers[i] stay
    // paired for the second pass.
    for (const Json& layer : layers) ReadLayerStates(layer);
    // Transitions and state events name states, so they come once every state is known.
    for (size_t i = 0; i < layers.size(); ++i) ReadLayerTransitions(layers[i], asset_.layers[i]);
    if (root.contains("events")) ReadEvents(Array(root, "events"));
  }

 private:
  // Reports whatever where_ holds, so the reading methods set it before they check an entry.
  [[noreturn]] void Fail(const std::string& what) const { throw ControllerError{where_, what}; }

  const Json& Field(const Json& object, const char* key) const {
    // Without this test a list or a number would be reported as an object with a missing field.
    if (!object.is_object()) Fail("expected an object");
    const auto it = object.find(key);
    if (it == object.end()) Fail(std::string("missing field '") + key + "'");
    return *it;
  }
  const Json& Array(const Json& object, const char* key) const {
    const Json& v = Field(object, key);
    if (!v.is_array()) Fail(std::string("field '") + key + "': expected a list");
    return v;
  }
  std::string String(const Json& object, const char* key) const {
    const Json& v = Field(object, key);
    // Refusing empty names also lets ReadEvents use an empty layer name to mean "not given".
    if (!v.is_string() || v.get_ref<const std::string&>().empty())
      Fail(std::string("field '") + key + "': expected a name");
    return v.get<std::string>();
  }
  float Number(const Json& object, const char* key, float fallback, bool optional = true) const {
    // With `optional` false a missing key goes on to Field, which fails, so the fallback is not
    // used.
    if (optional && !object.contains(key)) return fallback;
    const Json& v = Field(object, key);
    if (!v.is_number() || !std::isfinite(v.get<double>()))
      Fail(std::string("field '") + key + "': expected a finite number");
    return v.get<float>();
  }
  bool Bool(const Json& object, const char* key, bool fallback) const {
    if (!object.contains(key)) return fallback;
    const Json& v = object.at(key);
    if (!v.is_boolean()) Fail(std::string("field '") + key + "': expected true or false");
    return v.get<bool>();
  }
  // Catches misspelt keys that would otherwise fall back to a default unnoticed: "sped" would
  // leave a state's speed at 1.
  void OnlyFields(const Json& object, std::initializer_list<const char*> known) const {
    if (!object.is_object()) Fail("expected an object");
    for (const auto& item : object.items()) {
      const std::string& key = item.key();
      if (std::none_of(known.begin(), known.end(), [&](const char* k) { return key == k; }))
        Fail("unknown field '" + key + "'");
    }
  }

  // Gives a clip name one index, however many states use it: a new "Walk" after two other clips
  // becomes 2, and a later "Walk" gets 2 again. The list just grows, so indices already handed out
  // stay valid.
  int ClipIndex(const std::string& name) {
    const int found = asset_.FindClip(name);
    if (found >= 0) return found;
    asset_.clips.push_back(name);
    return static_cast<int>(asset_.clips.size()) - 1;
  }

  // Finds only parameters already stored, which is why they are read ahead of the layers and their
  // conditions.
  int ParameterIndex(const Json& object, const char* key) const {
    const std::string name = String(object, key);
    const int p = asset_.FindParameter(name);
    if (p < 0) Fail(std::string("field '") + key + "': no parameter named '" + name + "'");
    return p;
  }

  void ReadParameters(const Json& list) {
    for (const Json& p : list) {
      // The position identifies the entry until its name has been read.
      where_ = "parameter " + std::to_string(asset_.parameters.size());
      ControllerParameter param{.name = String(p, "name")};
      where_ = "parameter '" + param.name + "'";
      OnlyFields(p, {"name", "type", "default"});
      if (asset_.FindParameter(param.name) >= 0) Fail("the name is used twice");
      const std::string type = String(p, "type");
      if (type == "float") {
        param.type = ParameterType::Float;
        param.defaultFloat = Number(p, "default", 0.0f);
      } else if (type == "bool") {
        param.type = ParameterType::Bool;
        param.defaultBool = Bool(p, "default", false);
      } else if (type == "trigger") {
        param.type = ParameterType::Trigger;
        if (p.contains("default")) Fail("field 'default': a trigger starts unset");
      } else {
        Fail("field 'type': '" + type + "' is not float, bool or trigger");
      }
      asset_.parameters.push_back(std::move(param));
    }
  }

  void ReadLayerStates(const Json& l) {
    where_ = "layer " + std::to_string(asset_.layers.size());
    ControllerLayer layer{.name = String(l, "name")};
    // Kept apart from where_, which ReadState extends with the state it is reading.
    layerWhere_ = "layer '" + layer.name + "'";
    where_ = layerWhere_;
    OnlyFields(l, {"name", "weight", "mask", "states", "transitions", "defaultState"});
    for (const ControllerLayer& other : asset_.layers)
      if (other.name == layer.name) Fail("the name is used twice");
    layer.weight = Number(l, "weight", 1.0f);
    if (layer.weight < 0.0f || layer.weight > 1.0f) Fail("field 'weight': expected 0..1");
    if (l.contains("mask")) {
      for (const Json& bone : Array(l, "mask")) {
        if (!bone.is_string()) Fail("field 'mask': expected bone names");
        layer.mask.push_back(bone.get<std::string>());
      }
    }
    const Json& states = Array(l, "states");
    if (states.empty()) Fail("field 'states': a layer needs at least one state");
    // ReadState sees the layer with the states read so far, which gives it the position and the
    // names already taken.
    for (const Json& s : states) layer.states.push_back(ReadState(s, layer));
    // The last state read is still in where_, but a bad default state is a fault of the layer.
    where_ = layerWhere_;
    const std::string initial =
        l.contains("defaultState") ? String(l, "defaultState") : layer.states.front().name;
    // Looked up once all states are in, so the default may be any of them; without the field it is
    // the first, index 0.
    layer.defaultState = layer.FindState(initial);
    if (layer.defaultState < 0) Fail("field 'defaultState': no state named '" + initial + "'");
    asset_.layers.push_back(std::move(layer));
  }

  ControllerStateDef ReadState(const Json& s, const ControllerLayer& layer) {
    where_ = layerWhere_ + ", state " + std::to_string(layer.states.size());
    ControllerStateDef state{.name = String(s, "name")};
    where_ = layerWhere_ + ", state '" + state.name + "'";
    OnlyFields(s, {"name", "clip", "blend", "speed", "loop"});
    if (layer.FindState(state.name) >= 0) Fail("the name is used twice");
    state.speed = Number(s, "speed", 1.0f);
    state.loop = Bool(s, "loop", true);
    // Equal means both or neither is present, and either case is refused.
    if (s.contains("clip") == s.contains("blend")) Fail("give either 'clip' or 'blend'");
    if (s.contains("clip")) {
      state.clip = ClipIndex(String(s, "clip"));
      // A single-clip state keeps blendParameter at -1 and an empty blend list.
      return state;
    }
    const Json& blend = Field(s, "blend");
    OnlyFields(blend, {"parameter", "clips"});
    state.blendParameter = ParameterIndex(blend, "parameter");
    if (asset_.parameters[static_cast<size_t>(state.blendParameter)].type != ParameterType::Float)
      Fail("field 'parameter': a blend tree follows a float parameter");
    const Json& clips = Array(blend, "clips");
    if (clips.empty()) Fail("field 'clips': a blend tree needs at least one clip");
    for (const Json& c : clips) {
      OnlyFields(c, {"clip", "threshold"});
      BlendPoint point{.clip = ClipIndex(String(c, "clip")),
                       .threshold = Number(c, "threshold", 0.0f, false)};
      // Strictly ascending, so two neighbouring points never share a threshold: 0 then 1 passes, 0
      // then 0 does not.
      if (!state.blend.empty() && point.threshold <= state.blend.back().threshold)
        Fail("field 'threshold': thresholds must ascend");
      state.blend.push_back(point);
    }
    return state;
  }

  void ReadLayerTransitions(const Json& l, ControllerLayer& layer) {
    // Set again because the first pass over the layers left the last layer's name here.
    layerWhere_ = "layer '" + layer.name + "'";
    if (!l.contains("transitions")) return;
    where_ = layerWhere_;
    const Json& list = Array(l, "transitions");
    for (size_t i = 0; i < list.size(); ++i) {
      const Json& t = list[i];
      where_ = layerWhere_ + ", transition " + std::to_string(i);
      OnlyFields(t, {"from", "to", "conditions", "exitTime", "duration"});
      ControllerTransition tr;
      const std::string from = String(t, "from"), to = String(t, "to");
      where_ = layerWhere_ + ", transition " + std::to_string(i) + " (" + from + " -> " + to + ")";
      // kAnyState is -1, the same value FindState gives for an unknown name, so the check below
      // must look at the text as well. A state itself named "*" cannot be picked as a source.
      tr.from = from == "*" ? kAnyState : layer.FindState(from);
      if (from != "*" && tr.from < 0) Fail("field 'from': no state named '" + from + "'");
      tr.to = layer.FindState(to);
      if (tr.to < 0) Fail("field 'to': no state named '" + to + "'");
      tr.duration = Number(t, "duration", 0.0f);
      if (tr.duration < 0.0f) Fail("field 'duration': expected 0 or more seconds");
      // Left unset when absent, which stays distinct from an exit time of 0. Values above 1 are
      // accepted.
      if (t.contains("exitTime")) {
        tr.exitTime = Number(t, "exitTime", 0.0f, false);
        if (*tr.exitTime < 0.0f) Fail("field 'exitTime': expected 0 or more");
      }
      if (t.contains("conditions"))
        for (const Json& c : Array(t, "conditions")) tr.conditions.push_back(ReadCondition(c));
      layer.transitions.push_back(std::move(tr));
    }
  }

  // The parameter's type decides which keys are allowed. The size tests count "parameter" itself,
  // so a trigger has one key and the others two. For a float "Speed", {"parameter": "Speed",
  // "above": 0.1} becomes kind Above with threshold 0.1.
  TransitionCondition ReadCondition(const Json& c) const {
    OnlyFields(c, {"parameter", "is", "above", "below"});
    TransitionCondition cond{.parameter = ParameterIndex(c, "parameter")};
    const ControllerParameter& p = asset_.parameters[static_cast<size_t>(cond.parameter)];
    switch (p.type) {
      case ParameterType::Trigger:
        if (c.size() != 1) Fail("condition on trigger '" + p.name + "' takes no value");
        cond.kind = ConditionKind::Trigger;
        break;
      case ParameterType::Bool:
        if (!c.contains("is") || c.size() != 2)
          Fail("condition on bool '" + p.name + "' needs 'is': true or false");
        cond.kind = Bool(c, "is", true) ? ConditionKind::IsTrue : ConditionKind::IsFalse;
        break;
      case ParameterType::Float:
        // Two keys, one of them "parameter", leave room for a single bound: giving both "above"
        // and "below" makes three and fails, and "is" fails for lack of either.
        if (c.size() != 2 || !(c.contains("above") || c.contains("below")))
          Fail("condition on float '" + p.name + "' needs one of 'above' or 'below'");
        cond.kind = c.contains("above") ? ConditionKind::Above : ConditionKind::Below;
        cond.threshold = Number(c, c.contains("above") ? "above" : "below", 0.0f, false);
        break;
    }
    return cond;
  }

  void ReadEvents(const Json& list) {
    for (size_t i = 0; i < list.size(); ++i) {
      const Json& e = list[i];
      where_ = "event " + std::to_string(i);
      OnlyFields(e, {"state", "layer", "clip", "time", "operation", "argument"});
      ClipEvent event;
      if (e.contains("state") == e.contains("clip")) Fail("give either 'state' or 'clip'");
      if (e.contains("state")) {
        const std::string state = String(e, "state");
        // A state name is looked up in the named layer, or in the first layer that has it.
        const std::string layerName = e.contains("layer") ? String(e, "layer") : "";
        // Stops at the first layer that has the state. If "Throw" exists in layer 1 alone, layer 0
        // yields -1, layer 1 yields its index and event.layer stays 1. With no match event.layer
        // holds the last layer tried, but the check below throws.
        for (size_t l = 0; l < asset_.layers.size() && event.state < 0; ++l) {
          if (!layerName.empty() && asset_.layers[l].name != layerName) continue;
          event.layer = static_cast<int>(l);
          event.state = asset_.layers[l].FindState(state);
        }
        if (event.state < 0) Fail("field 'state': no state named '" + state + "'");
      } else {
        if (e.contains("layer")) Fail("field 'layer' goes with 'state', not 'clip'");
        const std::string clip = String(e, "clip");
        // FindClip and not ClipIndex: an event must not add a clip that no state plays.
        event.clip = asset_.FindClip(clip);
        if (event.clip < 0) Fail("field 'clip': no state plays a clip named '" + clip + "'");
      }
      // Required, unlike most numbers here, so an event without a time is refused instead of
      // firing at 0.
      event.time = Number(e, "time", 0.0f, false);
      if (event.time < 0.0f || event.time > 1.0f) Fail("field 'time': expected 0..1");
      event.operation = String(e, "operation");
      if (e.contains("argument")) {
        const Json& a = e.at("argument");
        if (a.is_string())
          event.argument = a.get<std::string>();
        else if (a.is_number() || a.is_boolean())
          event.argument = a.dump();
        else
          Fail("field 'argument': expected a text, number or true/false");
      }
      asset_.events.push_back(std::move(event));
    }
  }

  // Held by reference, so the asset must outlive the reader.
  ControllerAsset& asset_;
  std::string where_;
  std::string layerWhere_;
};

}  // namespace

// Returns the first match, or -1, which the reader uses both to report unknown names and to
// confirm that a new name is free.
int ControllerLayer::FindState(std::string_view wanted) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == wanted) return static_cast<int>(i);
  return -1;
}

int ControllerAsset::FindParameter(std::string_view wanted) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == wanted) return static_cast<int>(i);
  return -1;
}

int ControllerAsset::FindClip(std::string_view wanted) const {
  for (size_t i = 0; i < clips.size(); ++i)
    if (clips[i] == wanted) return static_cast<int>(i);
  return -1;
}

ControllerLoadResult ParseController(std::string_view text, const std::string& source) {
  ControllerLoadResult result;
  // With exceptions turned off, bad syntax comes back as a discarded value instead of a throw.
  const Json root = Json::parse(text, nullptr, false);
  if (root.is_discarded()) {
    result.error = source + ": not valid JSON";
    return result;
  }
  ControllerAsset asset;
  // The asset is named after the file without folder or extension: "content/Animators/Guard.json"
  // gives "Guard".
  asset.name = std::filesystem::path(source).stem().string();
  try {
    // Fills a local asset that is moved into the result after the read succeeds, so a failed load
    // leaves result.asset unset.
    Reader(asset).Read(root);
  } catch (const ControllerError& e) {
    result.error = source + ": " + (e.where.empty() ? "" : e.where + ": ") + e.what;
    return result;
  } catch (const Json::exception& e) {
    result.error = source + ": " + e.what();
    return result;
  }
  result.asset = std::move(asset);
  return result;
}

ControllerLoadResult LoadController(const std::filesystem::path& file) {
  // Opened as binary so the parser gets the bytes without line-end translation.
  std::ifstream in(file, std::ios::binary);
  if (!in) return {std::nullopt, file.string() + ": cannot be read"};
  std::stringstream text;
  // An empty file yields empty text, which ParseController reports as not valid JSON.
  text << in.rdbuf();
  return ParseController(text.str(), file.string());
}

}  // namespace ink
