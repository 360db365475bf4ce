// Reading and copying the named operations that content binds to events.

#include <string>
#include <vector>

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"

namespace ink {

namespace {

// Integers are tested before other numbers, so 3 gives an int and 3.0 a float; ReadCall relies on
// that difference.
OperationArg ReadArgument(const FieldValue& v) {
  if (v.IsBool()) return v.Bool();
  if (v.IsInteger()) {
    const int64_t n = v.Integer();
    // Checked before the cast, which would otherwise change the value: 3000000000 is refused.
    if (n < INT32_MIN || n > INT32_MAX) throw ContentError("\"argument\": out of the int range");
    return static_cast<int>(n);
  }
  if (v.IsNumber()) return v.Float();
  if (v.IsString()) return v.String();
  throw ContentError("\"argument\": expected a number, a bool or a string");
}

std::string RequiredString(const FieldValue& call, const char* key) {
  const std::optional<FieldValue> v = call.Find(key);
  if (!v || !v->IsString()) throw ContentError(std::string("needs \"") + key + "\" as a string");
  return v->String();
}

ContentCall ReadCall(const FieldValue& call, LoadContext& ctx) {
  if (!call.IsObject()) throw ContentError("expected { \"target\", \"component\", \"operation\" }");
  // Unknown keys are refused first, so a misspelled "argument" is named as such and not taken for
  // a call without one.
  call.ForEachMember([](std::string_view key, const FieldValue&) {
    if (key != "target" && key != "component" && key != "operation" && key != "argument")
      throw ContentError("unknown key \"" + std::string(key) + "\"");
  });
  const std::string target = RequiredString(call, "target");
  const std::string component = RequiredString(call, "component");
  const std::string operation = RequiredString(call, "operation");
  // rfind from position 0 tests just the prefix: "#door" passes and the id looked up is "door".
  if (target.rfind('#', 0) != 0) throw ContentError("\"target\": expected \"#id\"");
  // Ids resolve only for objects read so far, which is why calls are read in the field pass, after
  // the object tree exists.
  GameObject* object = ctx.FindObject(target.substr(1));
  if (!object) throw ContentError("no object with id \"" + target.substr(1) + "\"");
  const ComponentRegistry* registry = ctx.Registry();
  if (!registry) throw ContentError("events cannot be bound here");
  const ComponentType* type = registry->Find(component);
  if (!type) throw ContentError("unknown component type \"" + component + "\"");
  Component* found = nullptr;
  // There is no early exit, so of several components with this type the last one is bound.
  for (const auto& c : object->Components())
    if (&c->Type() == type) found = c.get();
  if (!found) throw ContentError("object \"" + target.substr(1) + "\" has no " + component);
  const ComponentRegistry::Operation* op = registry->FindOperation(*type, operation);
  if (!op) throw ContentError(component + " has no operation \"" + operation + "\"");

  // Without an "argument" key the variant keeps its first alternative, and that kind is compared
  // with the operation's.
  OperationArg argument;
  if (const std::optional<FieldValue> a = call.Find("argument")) argument = ReadArgument(*a);
  // Content numbers without a point are ints; a float operation takes them.
  if (op->arg == OperationArgKind::Float && std::holds_alternative<int>(argument))
    argument = static_cast<float>(std::get<int>(argument));
  // The cast needs the OperationArgKind values to follow the order of the variant's alternatives.
  // With the conversion above, 3 fits a float operation, while 2.5 for an int operation is
  // refused.
  const auto given = static_cast<OperationArgKind>(argument.index());
  if (given != op->arg)
    throw ContentError(component + "." + operation + " takes " + OperationArgKindName(op->arg) +
                       ", not " + OperationArgKindName(given));
  return {found, operation, std::move(argument)};
}

}  // namespace

void ReadContentCalls(EventBase& event, const FieldValue& v, LoadContext& ctx) {
  if (!v.IsArray()) throw ContentError("expected a list of operation calls");
  std::vector<ContentCall> calls;
  calls.reserve(v.Size());
  for (size_t i = 0; i < v.Size(); ++i) {
    try {
      calls.push_back(ReadCall(v[i], ctx));
    } catch (const ContentError& e) {
      // The index counts from zero, so an error in the third call starts with "[2]: ".
      throw ContentError("[" + std::to_string(i) + "]: " + e.what());
    }
  }
  // Reached only when every call was read, so one bad entry leaves the event's earlier calls in
  // place.
  event.SetContentCalls(std::move(calls));
}

void CopyContentCalls(EventBase& dst, const EventBase& src, CopyContext& ctx) {
  // Works on its own copy of the list, so src is unchanged. Operation names and arguments carry
  // over as they are; targets go through Remap, except those whose Get gives null, which are left
  // alone.
  std::vector<ContentCall> calls = src.ContentCalls();
  for (ContentCall& call : calls)
    if (Object* target = call.target.Get()) call.target.Reset(ctx.Remap(target));
  dst.SetContentCalls(std::move(calls));
}

}  // namespace ink
