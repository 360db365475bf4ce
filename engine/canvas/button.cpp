#include "engine/canvas/button.hpp"

#include <cmath>

#include "engine/canvas/canvas_group.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

namespace ink {

bool Button::IsInteractable() const {
  return interactable && IsActiveAndEnabled() && GroupsAllowInteraction(GetGameObject());
}

void Button::Click() {
  onClick.Invoke();
  // Copied: a call may change this button or load another scene.
  const std::vector<ButtonCall> calls = onClickCalls;
  for (const ButtonCall& call : calls) Call(call);
}

namespace {

// The argument as the operation takes it; false when it cannot be.
bool Convert(const OperationArg& given, OperationArgKind kind, OperationArg& out) {
  switch (kind) {
    case OperationArgKind::None:
      out = std::monostate{};
      return true;
    case OperationArgKind::Float:
      if (const float* f = std::get_if<float>(&given)) out = *f;
      return std::holds_alternative<float>(given);
    case OperationArgKind::Int:
      if (const float* f = std::get_if<float>(&given);
          f && std::floor(*f) == *f && std::abs(*f) < 2.1e9f) {
        out = static_cast<int>(*f);
        return true;
      }
      return false;
    case OperationArgKind::Bool:
      out = given;
      return std::holds_alternative<bool>(given);
    case OperationArgKind::String:
      out = given;
      return std::holds_alternative<std::string>(given);
  }
  return false;
}

}  // namespace

void Button::Call(const ButtonCall& call) {
  Log& log = GetEngine().GetLog();
  GameObject* target = call.target.Get();
  if (!target) {
    log.Warning("button \"{}\": the target of \"{}\" is gone", GetGameObject().Name(),
                call.operation);
    return;
  }
  const ComponentRegistry& registry = GetEngine().Registry();
  bool handled = false;
  const std::vector<std::shared_ptr<Component>> components = target->Components();
  for (const auto& c : components) {
    const ComponentRegistry::Operation* op = registry.FindOperation(c->Type(), call.operation);
    if (!op) continue;
    handled = true;
    OperationArg argument;
    if (!Convert(call.argument, op->arg, argument)) {
      log.Warning("button \"{}\": \"{}\" takes {}, which the call's argument is not",
                  GetGameObject().Name(), call.operation, OperationArgKindName(op->arg));
      continue;
    }
    registry.Invoke(*c, call.operation, argument);
  }
  if (!handled)
    log.Warning("button \"{}\": no component of \"{}\" has the operation \"{}\"",
                GetGameObject().Name(), target->Name(), call.operation);
}

}  // namespace ink

namespace ink {

void FieldTraits<ButtonCall>::Read(ButtonCall& f, const FieldValue& v, LoadContext& ctx) {
  if (!v.IsObject()) throw ContentError("expected a call object {\"target\", \"operation\"}");
  v.ForEachMember([&](std::string_view key, const FieldValue& value) {
    try {
      if (key == "target") {
        FieldTraits<Ref<GameObject>>::Read(f.target, value, ctx);
      } else if (key == "operation") {
        if (!value.IsString()) throw ContentError("expected an operation name");
        f.operation = value.String();
      } else if (key == "argument") {
        if (value.IsNull())
          f.argument = std::monostate{};
        else if (value.IsBool())
          f.argument = value.Bool();
        else if (value.IsNumber())
          f.argument = value.Float();
        else if (value.IsString())
          f.argument = value.String();
        else
          throw ContentError("expected a number, a flag or a text");
      } else {
        throw ContentError("unknown key");
      }
    } catch (const ContentError& e) {
      throw ContentError("\"" + std::string(key) + "\": " + e.what());
    }
  });
  if (f.operation.empty()) throw ContentError("a call needs an \"operation\"");
}

void FieldTraits<ButtonCall>::Copy(ButtonCall& dst, const ButtonCall& src, CopyContext& ctx) {
  FieldTraits<Ref<GameObject>>::Copy(dst.target, src.target, ctx);
  dst.operation = src.operation;
  dst.argument = src.argument;
}

}  // namespace ink
