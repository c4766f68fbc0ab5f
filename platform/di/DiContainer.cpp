/*
 * Turns a requested type into an object. ResolveType walks from this container up through the
 * parents, FindMatch picks a binding, and Provide casts what ObjectOf reuses or Create makes.
 * Injection inside Create calls back into ResolveType, so one request can make a whole graph of
 * objects. An object is made by the container that holds its binding, so its own dependencies are
 * looked up from there, not from the child that asked.
 */
#include "platform/di/DiContainer.h"

#include <algorithm>

namespace engine {

using di_detail::Binding;
using di_detail::Scope;

namespace {

std::string Needer(const std::type_info* target) {
  return target ? " (needed when injecting into " + TypeName(*target) + ")" : "";
}

// Marks a binding as being made, so that a cycle of transients is reported instead of recursing.
class CreatingMark {
 public:
  explicit CreatingMark(Binding& binding) : binding(binding) { binding.creating = true; }
  // Also runs when making the object throws, so a later attempt is not mistaken for a cycle.
  ~CreatingMark() { binding.creating = false; }
  CreatingMark(const CreatingMark&) = delete;
  CreatingMark& operator=(const CreatingMark&) = delete;

 private:
  Binding& binding;
};

}  // namespace

DiContainer::~DiContainer() {
  // Objects that others depend on finished their injection first, so they go last.
  byContract.clear();
  // The bindings and singles hold references to kept objects too. Dropping those first lets the
  // loop over made decide the order of destruction.
  bindings.clear();
  singles.clear();
  while (!made.empty()) made.pop_back();
}

std::string DiContainer::Describe(std::initializer_list<std::string> names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

void DiContainer::Add(std::shared_ptr<Binding> binding) {
  // The index holds plain pointers. They stay valid when bindings grows, because each Binding sits
  // in its own shared allocation.
  for (const Binding::Contract& contract : binding->contracts) byContract[contract.type].push_back(binding.get());
  bindings.push_back(std::move(binding));
}

// True does not promise that TryResolve finds an object: a type bound only with WhenInjectedInto
// counts here, but a resolve without a target skips it.
bool DiContainer::HasBindingOf(const std::type_info& type) const {
  for (const DiContainer* container = this; container; container = container->parent)
    if (container->byContract.count(type) != 0) return true;
  return false;
}

void* DiContainer::ResolveType(const std::type_info& type, const std::type_info* target, bool required) {
  // The nearest container with a match wins, even if a parent has a conditional binding for this
  // target. An ambiguous match throws from FindMatch even when required is false.
  for (DiContainer* container = this; container; container = container->parent)
    if (Binding* match = container->FindMatch(type, target)) return container->Provide(*match, type);
  if (!required) return nullptr;
  throw DiError("nothing is bound to " + TypeName(type) + Needer(target));
}

std::vector<void*> DiContainer::ResolveAllLocal(const std::type_info& type) {
  std::vector<void*> all;
  const auto found = byContract.find(type);
  if (found == byContract.end()) return all;
  const std::vector<Binding*> matches = found->second;  // making objects may add bindings
  for (Binding* binding : matches)
    if (binding->targets.empty()) all.push_back(Provide(*binding, type));
  return all;
}

Binding* DiContainer::FindMatch(const std::type_info& type, const std::type_info* target) {
  const auto found = byContract.find(type);
  if (found == byContract.end()) return nullptr;
  Binding* conditional = nullptr;
  Binding* plain = nullptr;
  int conditionalCount = 0;
  int plainCount = 0;
  for (Binding* binding : found->second) {
    if (binding->targets.empty()) {
      plain = binding;
      ++plainCount;
    } else if (target && std::find(binding->targets.begin(), binding->targets.end(), std::type_index(*target)) !=
                             binding->targets.end()) {
      conditional = binding;
      ++conditionalCount;
    }
  }
  if (conditionalCount > 1)
    throw DiError("more than one binding of " + TypeName(type) + " applies when injecting into " + TypeName(*target));
  // A conditional match hides the plain ones: with one conditional and two plain bindings, the
  // conditional is returned and the plain ambiguity is not reported.
  if (conditional) return conditional;
  if (plainCount > 1) throw DiError("more than one binding of " + TypeName(type) + Needer(target));
  return plain;
}

void* DiContainer::Provide(Binding& binding, const std::type_info& type) {
  void* object = ObjectOf(binding);
  // The object is a void pointer to the concrete type, and a base may lie at another address
  // inside it, so each contract needs its own cast.
  for (const Binding::Contract& contract : binding.contracts)
    if (contract.type == type) return contract.cast(object);
  throw DiError("internal: binding of " + binding.description + " does not answer " + TypeName(type));
}

void* DiContainer::ObjectOf(Binding& binding) {
  if (!binding.construct && !binding.fixedInstance)
    throw DiError("the binding of " + binding.description + " has no source; give it To, FromInstance or FromMethod");
  if (binding.fixedInstance) return binding.instance.get();
  // Bind<IFoo>().To<Foo>().AsSingle() and Bind<IBar>().To<Foo>().AsSingle() meet here: the first
  // resolve stores Foo in singles, the second finds it. A single FromMethod result is kept in its
  // own binding instead.
  if (binding.scope == Scope::Single && binding.createsConcrete) {
    const auto found = singles.find(binding.concrete);
    if (found != singles.end()) return found->second.get();
  } else if (binding.scope != Scope::Transient && binding.instance) {
    return binding.instance.get();
  }
  return Create(binding);
}

void* DiContainer::Create(Binding& binding) {
  // If transient A needs B and B needs A, the second request for A arrives while its mark is still
  // set and throws. Kept objects already stored are returned by ObjectOf before reaching this
  // check.
  if (binding.creating)
    throw DiError("dependency cycle: making " + TypeName(binding.concrete) + " (bound to " + binding.description +
                  ") needs itself");
  CreatingMark mark(binding);
  std::shared_ptr<void> object = binding.construct(*this);
  if (!object) throw DiError("the method bound to " + binding.description + " gave no object");

  // A kept object is stored before its injection, so that two kept objects may need each other.
  const bool shared = binding.scope == Scope::Single && binding.createsConcrete;
  const bool kept = binding.scope != Scope::Transient;
  if (shared)
    singles[binding.concrete] = object;
  else if (kept)
    binding.instance = object;
  try {
    if (binding.inject) binding.inject(object.get(), *this);
  } catch (...) {
    // Withdraws the half-injected object, so the next resolve makes a new one instead of returning
    // it.
    if (shared) singles.erase(binding.concrete);
    if (kept && !shared) binding.instance.reset();
    throw;
  }
  // If A needs B, B finishes inside A's injection and is added first, so A is destroyed before B.
  // Transients are kept here too, since callers receive only plain pointers.
  made.push_back(object);
  return object.get();
}

void DiContainer::ResolveNonLazy() {
  const std::vector<std::shared_ptr<Binding>> current = bindings;  // making objects may add bindings
  for (const std::shared_ptr<Binding>& binding : current)
    if (binding->nonLazy) ObjectOf(*binding);
}

}  // namespace engine
