#pragma once

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/di/DiError.h"
#include "platform/di/TypeName.h"

namespace engine {

class DiContainer;

namespace di_detail {

enum class Scope { Transient, Cached, Single };

// What one Bind<...>() statement says: the types it answers for and how it gets its object.
struct Binding {
  struct Contract {
    std::type_index type;
    void* (*cast)(void*) = nullptr;  // from the concrete object to this type; null until a source is given
  };
  std::vector<Contract> contracts;
  std::string description;  // the bound types, for messages

  // The source. construct makes (or fetches) the object; inject, when set, injects it.
  std::function<std::shared_ptr<void>(DiContainer&)> construct;
  void (*inject)(void*, DiContainer&) = nullptr;
  std::type_index concrete = typeid(void);
  bool fixedInstance = false;    // FromInstance: instance is the answer whatever the scope
  bool createsConcrete = false;  // To<>: AsSingle shares one object per container and concrete type

  Scope scope = Scope::Transient;
  std::shared_ptr<void> instance;        // FromInstance, or the cached object
  std::vector<std::type_index> targets;  // WhenInjectedInto: empty = everywhere
  bool nonLazy = false;
  bool creating = false;
};

template <class Contract, class Concrete>
void* Upcast(void* object) {
  return static_cast<Contract*>(static_cast<Concrete*>(object));
}

template <class Base, class Derived>
inline constexpr bool IsSelfOrBase = std::is_same_v<Base, Derived> || std::is_base_of_v<Base, Derived>;

template <class T>
concept HasConstruct = requires {
  &T::Construct;
};
template <class T>
concept HasInjectMethod = requires {
  &T::Inject;
};

// What a FromMethod method may return: an owned object (shared or unique) or a borrowed pointer.
template <class R>
struct MethodResult;
template <class X>
struct MethodResult<std::shared_ptr<X>> {
  using Concrete = X;
  static std::shared_ptr<void> Share(std::shared_ptr<X> p) { return p; }
};
template <class X, class D>
struct MethodResult<std::unique_ptr<X, D>> {
  using Concrete = X;
  static std::shared_ptr<void> Share(std::unique_ptr<X, D> p) { return std::shared_ptr<X>(std::move(p)); }
};
template <class X>
struct MethodResult<X*> {
  using Concrete = X;
  static std::shared_ptr<void> Share(X* p) {
    return p ? std::shared_ptr<void>(p, [](void*) {}) : nullptr;
  }
};

template <class Method>
decltype(auto) CallMethod(Method& method, DiContainer& container) {
  if constexpr (std::is_invocable_v<Method&, DiContainer&>)
    return method(container);
  else
    return method();
}

// Injects an object the container made; defined after DiContainer.
template <class Concrete>
void InjectMade(void* object, DiContainer& container);

template <class... T>
struct Last;
template <class T>
struct Last<T> {
  using Type = T;
};
template <class T, class... Rest>
struct Last<T, Rest...> {
  using Type = typename Last<Rest...>::Type;
};

}  // namespace di_detail

// Says how one Bind<...>() statement is answered. Made by DiContainer::Bind.
template <class... Contracts>
class BindingBuilder {
  static_assert(sizeof...(Contracts) > 0, "Bind needs at least one type");

 public:
  explicit BindingBuilder(std::shared_ptr<di_detail::Binding> binding) : binding(std::move(binding)) {}

  // The container makes a Concrete (default constructed, then injected) and shares it among
  // every bound type of this statement.
  template <class Concrete>
  BindingBuilder& To() {
    static_assert((di_detail::IsSelfOrBase<Contracts, Concrete> && ...),
                  "To<Concrete>: every bound type must be Concrete or one of its bases");
    static_assert(std::is_default_constructible_v<Concrete>,
                  "To<Concrete>: the container makes Concrete with its default constructor");
    SetConcrete<Concrete>();
    binding->construct = [](DiContainer&) -> std::shared_ptr<void> { return std::make_shared<Concrete>(); };
    binding->inject = &di_detail::InjectMade<Concrete>;
    binding->createsConcrete = true;
    return *this;
  }

  // An existing object, not owned and not injected by the container (a scene component, an asset's value).
  template <class Concrete>
  BindingBuilder& FromInstance(Concrete* instance) {
    return FromInstance(std::shared_ptr<Concrete>(instance, [](Concrete*) {}));
  }

  // An existing object the container keeps alive; it is not injected by the container.
  template <class Concrete>
  BindingBuilder& FromInstance(std::shared_ptr<Concrete> instance) {
    static_assert((di_detail::IsSelfOrBase<Contracts, Concrete> && ...),
                  "FromInstance: every bound type must be the instance's type or one of its bases");
    if (!instance) throw DiError("FromInstance for " + binding->description + " was given no object");
    SetConcrete<Concrete>();
    binding->instance = std::move(instance);
    binding->fixedInstance = true;
    return *this;
  }

  // A method called with the container (or with nothing) that returns std::shared_ptr<X> or
  // std::unique_ptr<X> (owned by the container from then on) or X* (borrowed). Its result is not
  // injected. Transient by default: called at each resolve.
  template <class Method>
  BindingBuilder& FromMethod(Method method) {
    using Result = std::decay_t<decltype(di_detail::CallMethod(method, std::declval<DiContainer&>()))>;
    using Concrete = typename di_detail::MethodResult<Result>::Concrete;
    static_assert((di_detail::IsSelfOrBase<Contracts, Concrete> && ...),
                  "FromMethod: every bound type must be the result's type or one of its bases");
    SetConcrete<Concrete>();
    binding->construct = [method = std::move(method)](DiContainer& container) mutable -> std::shared_ptr<void> {
      return di_detail::MethodResult<Result>::Share(di_detail::CallMethod(method, container));
    };
    return *this;
  }

  // One object per container: To<X>().AsSingle() statements of the same X share it.
  BindingBuilder& AsSingle() { return SetScope(di_detail::Scope::Single); }
  // One object for this statement, made at first use.
  BindingBuilder& AsCached() { return SetScope(di_detail::Scope::Cached); }
  // A new object at each resolve (the default); the container keeps each one alive.
  BindingBuilder& AsTransient() { return SetScope(di_detail::Scope::Transient); }
  // Made when the context runs instead of at first use.
  BindingBuilder& NonLazy() {
    binding->nonLazy = true;
    return *this;
  }

  // This statement only answers when injecting into one of these types; there it wins over
  // a statement without a condition.
  template <class... Targets>
  BindingBuilder& WhenInjectedInto() {
    (binding->targets.emplace_back(typeid(Targets)), ...);
    return *this;
  }

 private:
  template <class Concrete>
  void SetConcrete() {
    std::size_t i = 0;
    ((binding->contracts[i++].cast = &di_detail::Upcast<Contracts, Concrete>), ...);
    binding->concrete = typeid(Concrete);
    binding->construct = nullptr;
    binding->inject = nullptr;
    binding->instance.reset();
    binding->fixedInstance = false;
    binding->createsConcrete = false;
  }

  BindingBuilder& SetScope(di_detail::Scope scope) {
    binding->scope = scope;
    return *this;
  }

  std::shared_ptr<di_detail::Binding> binding;
};

// Holds bindings and answers for them, asking its parent for what it does not know itself
// (the project container is the parent of every scene container). Single-threaded.
class DiContainer {
 public:
  explicit DiContainer(DiContainer* parent = nullptr) : parent(parent) {}
  ~DiContainer();
  DiContainer(const DiContainer&) = delete;
  DiContainer& operator=(const DiContainer&) = delete;

  DiContainer* Parent() const { return parent; }

  // Binds the listed types to one source: Bind<IFoo, IBar, Foo>().To<Foo>().AsSingle() answers
  // IFoo, IBar and Foo with the same Foo. With no source given, a default-constructible last
  // type that derives from all the others is the source (Bind<Foo>() means To<Foo>()).
  template <class... Contracts>
  BindingBuilder<Contracts...> Bind() {
    auto binding = std::make_shared<di_detail::Binding>();
    (binding->contracts.push_back({typeid(Contracts)}), ...);
    binding->description = Describe({TypeName<Contracts>()...});
    Add(binding);
    BindingBuilder<Contracts...> builder(binding);
    using Default = typename di_detail::Last<Contracts...>::Type;
    if constexpr (std::is_default_constructible_v<Default> && (di_detail::IsSelfOrBase<Contracts, Default> && ...))
      builder.template To<Default>();
    return builder;
  }

  // The object bound to T here or in a parent. Throws DiError naming T when nothing is bound,
  // when two bindings match, or when making the object fails.
  template <class T>
  T* Resolve() {
    return static_cast<T*>(ResolveType(typeid(T), nullptr, true));
  }

  // As Resolve, but nullptr when nothing is bound to T.
  template <class T>
  T* TryResolve() {
    return static_cast<T*>(ResolveType(typeid(T), nullptr, false));
  }

  // Every object bound to T in this container (not its parents) without a condition, in binding order.
  template <class T>
  std::vector<T*> ResolveAll() {
    std::vector<T*> all;
    for (void* object : ResolveAllLocal(typeid(T))) all.push_back(static_cast<T*>(object));
    return all;
  }

  // Whether T is bound here or in a parent (with or without a condition).
  template <class T>
  bool HasBinding() const {
    return HasBindingOf(typeid(T));
  }

  // Calls object.Construct(...) and then object.Inject(...), each when T has it, with every
  // parameter (a pointer or reference to a bound type) resolved as seen from T. The methods
  // must be public and not overloaded. Objects without them are left alone.
  template <class T>
  void Inject(T& object) {
    if constexpr (di_detail::HasConstruct<T>) CallInjectMethod(object, &T::Construct);
    if constexpr (di_detail::HasInjectMethod<T>) CallInjectMethod(object, &T::Inject);
  }

  // Makes the objects of every NonLazy() binding of this container, in binding order.
  void ResolveNonLazy();

 private:
  template <class T, class R, class C, class... A>
  void CallInjectMethod(T& object, R (C::*method)(A...)) {
    // A braced list resolves the parameters left to right.
    std::tuple<A...> arguments{ResolveArgument<A>(typeid(T))...};
    std::apply([&](auto&... argument) { (object.*method)(argument...); }, arguments);
  }
  template <class T, class R, class C, class... A>
  void CallInjectMethod(T& object, R (C::*method)(A...) noexcept) {
    std::tuple<A...> arguments{ResolveArgument<A>(typeid(T))...};
    std::apply([&](auto&... argument) { (object.*method)(argument...); }, arguments);
  }

  template <class A>
  A ResolveArgument(const std::type_info& target) {
    static_assert(std::is_pointer_v<A> || std::is_reference_v<A>,
                  "Construct and Inject take their dependencies as pointers or references");
    using Bare = std::remove_cv_t<std::remove_pointer_t<std::remove_reference_t<A>>>;
    Bare* found = static_cast<Bare*>(ResolveType(typeid(Bare), &target, true));
    if constexpr (std::is_pointer_v<A>)
      return found;
    else
      return *found;
  }

  static std::string Describe(std::initializer_list<std::string> names);
  void Add(std::shared_ptr<di_detail::Binding> binding);
  void* ResolveType(const std::type_info& type, const std::type_info* target, bool required);
  std::vector<void*> ResolveAllLocal(const std::type_info& type);
  bool HasBindingOf(const std::type_info& type) const;
  di_detail::Binding* FindMatch(const std::type_info& type, const std::type_info* target);
  void* Provide(di_detail::Binding& binding, const std::type_info& type);
  void* ObjectOf(di_detail::Binding& binding);
  void* Create(di_detail::Binding& binding);

  DiContainer* parent;
  std::vector<std::shared_ptr<di_detail::Binding>> bindings;  // in binding order
  std::unordered_map<std::type_index, std::vector<di_detail::Binding*>> byContract;
  std::unordered_map<std::type_index, std::shared_ptr<void>> singles;  // AsSingle objects by concrete type
  std::vector<std::shared_ptr<void>> made;  // every object made here, in the order its injection finished
};

namespace di_detail {

template <class Concrete>
void InjectMade(void* object, DiContainer& container) {
  container.Inject(*static_cast<Concrete*>(object));
}

}  // namespace di_detail

}  // namespace engine
