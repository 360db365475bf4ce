/*
 * Keeps two tables: content names to component types, and types to an entry holding the content
 * name and the operations. Invoke looks the operation up by the component's type, fits the
 * argument to the declared kind and runs the stored call. A missing operation or a kind that does
 * not fit ends in a warning and false, with nothing called.
 */
#include "engine/core/registry.hpp"

#include "engine/core/log.hpp"

namespace ink {

const char* OperationArgKindName(OperationArgKind kind) {
  switch (kind) {
    case OperationArgKind::None:
      return "no argument";
    case OperationArgKind::Float:
      return "a float";
    case OperationArgKind::Int:
      return "an int";
    case OperationArgKind::Bool:
      return "a bool";
    case OperationArgKind::String:
      return "a string";
  }
  return "?";
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

const std::string& ComponentRegistry::NameOf(const ComponentType& type) const {
  auto it = entries_.find(type.type);
  return it == entries_.end() || it->second.name.empty() ? type.className : it->second.name;
}

// Searches the entry of this exact class, so an operation added for a base class is not found
// through a derived one.
const ComponentRegistry::Operation* ComponentRegistry::FindOperation(
    const ComponentType& type, std::string_view operation) const {
  auto entry = entries_.find(type.type);
  if (entry == entries_.end()) return nullptr;
  auto op = entry->second.operations.find(operation);
  return op == entry->second.operations.end() ? nullptr : &op->second;
}

bool ComponentRegistry::HasOperation(const ComponentType& type, std::string_view operation) const {
  return FindOperation(type, operation) != nullptr;
}

bool ComponentRegistry::Invoke(Component& component, std::string_view operation,
                               OperationArg arg) const {
  const ComponentType& type = component.Type();
  const Operation* op = FindOperation(type, operation);
  if (!op) {
    Warn(fmt::format("{} has no operation \"{}\"", NameOf(type), operation));
    return false;
  }
  // Content numbers without a point are ints; a float operation takes them.
  if (op->arg == OperationArgKind::Float && std::holds_alternative<int>(arg))
    arg = static_cast<float>(std::get<int>(arg));
  // The enum lists its kinds in the order of OperationArg's alternatives, so a string, index 4,
  // becomes String. Reordering either one alone would break this check.
  const auto given = static_cast<OperationArgKind>(arg.index());
  if (given != op->arg) {
    Warn(fmt::format("{}.{} takes {}, not {}", NameOf(type), operation,
                     OperationArgKindName(op->arg), OperationArgKindName(given)));
    return false;
  }
  // The stored call reads the argument with std::get, which throws on another alternative; the
  // check above rules that out.
  op->call(component, arg);
  return true;
}

void ComponentRegistry::Warn(const std::string& text) const {
  if (log_)
    log_->Write(LogLevel::Warning, text);
  else
    log::Write(LogLevel::Warning, text);
}

}  // namespace ink
