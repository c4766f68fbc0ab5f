/*
 * Pins down how the container resolves and injects: binding forms and lifetimes, bindings chosen
 * by target, fallback to a parent, errors, cycles and destruction order. Each test fills its own
 * containers with small local types and looks at the pointers that come back: equal addresses mean
 * one shared object, and Id tells which implementation was chosen. A missing binding makes Resolve
 * throw DiError, while TryResolve answers null. The construction count and the destruction log are
 * static, so the tests that use them reset them first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/di/DiContainer.h"

namespace ditest {

using engine::DiContainer;
using engine::DiError;

struct IService {
  virtual ~IService() = default;
  virtual int Id() const = 0;
};
struct IOther {
  virtual ~IOther() = default;
  int padding = 0;  // puts IOther at a different address inside Service
};
struct Service : IOther, IService {
  int Id() const override { return 1; }
};
struct OtherService : IService {
  int Id() const override { return 2; }
};
struct Missing {};

// Resolves IService twice and tells what came back.
struct Resolved {
  IService* first;
  IService* second;
};

// Braced initialization evaluates from left to right, so first really holds the earlier result.
Resolved ResolveTwice(DiContainer& container) { return {container.Resolve<IService>(), container.Resolve<IService>()}; }

TEST(DiContainerTest, BindingForms) {
  Service instance;
  auto shared = std::make_shared<OtherService>();
  // One row of the table: how to bind, whether two resolves give the same object, the Id expected,
  // and the exact address where the test itself supplies the object. A null address means that the
  // container or a factory makes it.
  struct Case {
    std::string name;
    std::function<void(DiContainer&)> bind;
    bool same;
    int id;
    IService* exactly;
  };
  // Scope decides whether an object is reused, except where the source always yields the same one.
  // FromInstance stays shared even when marked transient, and the borrowed factory has no scope
  // yet gives equal pointers because it returns the address of the same local each time.
  const std::vector<Case> cases = {
      {"To, transient by default", [](DiContainer& c) { c.Bind<IService>().To<Service>(); }, false, 1, nullptr},
      {"To AsTransient", [](DiContainer& c) { c.Bind<IService>().To<Service>().AsTransient(); }, false, 1, nullptr},
      {"To AsSingle", [](DiContainer& c) { c.Bind<IService>().To<OtherService>().AsSingle(); }, true, 2, nullptr},
      {"To AsCached", [](DiContainer& c) { c.Bind<IService>().To<Service>().AsCached(); }, true, 1, nullptr},
      {"FromInstance pointer", [&](DiContainer& c) { c.Bind<IService>().FromInstance(&instance); }, true, 1, &instance},
      {"FromInstance shared", [&](DiContainer& c) { c.Bind<IService>().FromInstance(shared); }, true, 2, shared.get()},
      {"FromInstance ignores scope", [&](DiContainer& c) { c.Bind<IService>().FromInstance(&instance).AsTransient(); },
       true, 1, &instance},
      {"FromMethod owned",
       [](DiContainer& c) { c.Bind<IService>().FromMethod([] { return std::make_unique<Service>(); }); }, false, 1,
       nullptr},
      {"FromMethod cached",
       [](DiContainer& c) {
         // A factory may take the container or nothing. AsCached keeps its first result, so the
         // second resolve does not get another object.
         c.Bind<IService>().FromMethod([](DiContainer&) { return std::make_shared<OtherService>(); }).AsCached();
       },
       true, 2, nullptr},
      {"FromMethod borrowed", [&](DiContainer& c) { c.Bind<IService>().FromMethod([&] { return &instance; }); }, true,
       1, &instance},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // A new container for each row, since a second binding of IService would make the lookup
    // ambiguous.
    DiContainer container;
    test.bind(container);
    const Resolved got = ResolveTwice(container);
    ASSERT_NE(got.first, nullptr);
    // The call goes through a raw pointer, so it relies on the container holding on to the
    // transient objects it made.
    EXPECT_EQ(got.first->Id(), test.id);
    EXPECT_EQ(got.first == got.second, test.same);
    if (test.exactly) {
      EXPECT_EQ(got.first, test.exactly);
    }
  }
}

TEST(DiContainerTest, SelfBindingMakesTheTypeItself) {
  DiContainer container;
  // Without To, the bound type is also the type that gets made.
  container.Bind<Service>().AsSingle();
  Service* service = container.Resolve<Service>();
  ASSERT_NE(service, nullptr);
  EXPECT_EQ(service, container.Resolve<Service>());
  EXPECT_EQ(container.TryResolve<IService>(), nullptr);  // a self binding answers for itself only
}

TEST(DiContainerTest, OneStatementSharesOneObjectAmongAllItsTypes) {
  DiContainer container;
  container.Bind<IService, IOther, Service>().To<Service>().AsSingle();
  Service* service = container.Resolve<Service>();
  IOther* other = container.Resolve<IOther>();
  IService* asService = container.Resolve<IService>();
  // The static_cast works out where the base lies inside this very Service, so equality shows both
  // that the object is shared and that the container converted the pointer properly.
  EXPECT_EQ(static_cast<IOther*>(service), other);
  EXPECT_EQ(static_cast<IService*>(service), asService);
  EXPECT_NE(static_cast<void*>(other), static_cast<void*>(asService));  // the casts really adjusted
  EXPECT_EQ(asService->Id(), 1);
}

TEST(DiContainerTest, AsSingleSharesAcrossStatementsAsCachedDoesNot) {
  DiContainer single;
  single.Bind<IService>().To<Service>().AsSingle();
  single.Bind<IOther>().To<Service>().AsSingle();
  // IOther and IService are unrelated, so the comparison has to go down to Service and up again.
  // AsSingle shares by the concrete type within a container, whichever statement asked for it.
  EXPECT_EQ(static_cast<IService*>(static_cast<Service*>(single.Resolve<IOther>())), single.Resolve<IService>());

  DiContainer cached;
  cached.Bind<IService>().To<Service>().AsCached();
  cached.Bind<IOther>().To<Service>().AsCached();
  // AsCached shares only within its own statement, so two statements make two Service objects.
  EXPECT_NE(static_cast<IService*>(static_cast<Service*>(cached.Resolve<IOther>())), cached.Resolve<IService>());
}

struct FirstUser {
  IService* service = nullptr;
  void Construct(IService* s) { service = s; }
};
struct SecondUser {
  IService* service = nullptr;
  void Construct(IService& s) { service = &s; }
};

TEST(DiContainerTest, WhenInjectedIntoChoosesTheBindingByTarget) {
  DiContainer container;
  container.Bind<IService>().To<Service>().AsSingle();
  // Both bindings fit SecondUser, yet this is no ambiguity: the one that names the target wins
  // over the one without a condition.
  container.Bind<IService>().To<OtherService>().AsSingle().WhenInjectedInto<SecondUser>();
  FirstUser first;
  SecondUser second;
  container.Inject(first);
  container.Inject(second);
  EXPECT_EQ(first.service->Id(), 1);
  EXPECT_EQ(second.service->Id(), 2);
  // A direct Resolve has no target, so only the binding without a condition can answer.
  EXPECT_EQ(container.Resolve<IService>()->Id(), 1);
}

TEST(DiContainerTest, ConditionalBindingAloneAnswersOnlyItsTargets) {
  DiContainer container;
  container.Bind<IService>().To<OtherService>().AsSingle().WhenInjectedInto<FirstUser, SecondUser>();
  FirstUser first;
  container.Inject(first);
  EXPECT_EQ(first.service->Id(), 2);
  // With no target given, the condition cannot hold, and the type counts as not bound.
  EXPECT_EQ(container.TryResolve<IService>(), nullptr);
  EXPECT_THROW(container.Resolve<IService>(), DiError);
}

TEST(DiContainerTest, ParentFallback) {
  DiContainer project;
  project.Bind<IService>().To<Service>().AsSingle();
  project.Bind<IOther>().To<Service>().AsSingle();
  // Declared after its parent and therefore destroyed before it, as the pointer to the parent
  // requires.
  DiContainer scene(&project);
  scene.Bind<IOther>().To<Service>().AsSingle();

  EXPECT_EQ(scene.Resolve<IService>(), project.Resolve<IService>());  // from the parent
  // Both containers bind the same concrete type as single, but each keeps its own object: sharing
  // ends at the container.
  EXPECT_NE(scene.Resolve<IOther>(), project.Resolve<IOther>());      // the scene's own wins
  // HasBinding searches the parent too; the scene itself binds only IOther.
  EXPECT_TRUE(scene.HasBinding<IService>());

  DiContainer lonely;
  DiContainer child(&lonely);
  child.Bind<Service>();
  EXPECT_EQ(lonely.TryResolve<Service>(), nullptr);  // a parent never sees its children
  EXPECT_FALSE(lonely.HasBinding<Service>());
}

TEST(DiContainerTest, UnresolvedErrorNamesTheType) {
  DiContainer container;
  try {
    container.Resolve<Missing>();
    FAIL() << "no error";
  } catch (const DiError& error) {
    EXPECT_NE(std::string(error.what()).find("ditest::Missing"), std::string::npos) << error.what();
  }
  EXPECT_EQ(container.TryResolve<Missing>(), nullptr);
}

struct NeedsMissing {
  void Construct(Missing&) {}
};

TEST(DiContainerTest, InjectionErrorNamesTheTypeAndItsUser) {
  DiContainer container;
  NeedsMissing user;
  try {
    container.Inject(user);
    FAIL() << "no error";
  } catch (const DiError& error) {
    const std::string text = error.what();
    EXPECT_NE(text.find("ditest::Missing"), std::string::npos) << text;
    EXPECT_NE(text.find("ditest::NeedsMissing"), std::string::npos) << text;
  }
}

TEST(DiContainerTest, TwoMatchingBindingsAreAnError) {
  DiContainer container;
  container.Bind<IService>().To<Service>();
  container.Bind<IService>().To<OtherService>();
  // The clash shows up when the type is resolved. The two Bind statements above go through without
  // complaint.
  EXPECT_THROW(container.Resolve<IService>(), DiError);
}

struct Settings {
  int value = 0;
};

struct ManyParameters {
  IService* service = nullptr;
  IOther* other = nullptr;
  const Settings* settings = nullptr;
  Service* concrete = nullptr;
  std::vector<std::string> calls;
  void Construct(IService* s, IOther& o, const Settings& set, Service* c) {
    service = s;
    other = &o;
    settings = &set;
    concrete = c;
    calls.push_back("Construct");
  }
  // A second hook, run after Construct. It compares against the pointer Construct stored, so the
  // reverse order would meet a null there and fail.
  void Inject(const Settings& set) {
    EXPECT_EQ(&set, settings);
    calls.push_back("Inject");
  }
};

TEST(DiContainerTest, ConstructGetsEveryParameterThenInjectRuns) {
  DiContainer container;
  Settings settings{7};
  container.Bind<IService, IOther, Service>().To<Service>().AsSingle();
  container.Bind<Settings>().FromInstance(&settings);
  ManyParameters user;
  container.Inject(user);
  EXPECT_EQ(user.settings, &settings);
  // Three parameters come from one binding statement, so after the casts they must all point into
  // the same Service.
  EXPECT_EQ(user.service, static_cast<IService*>(user.concrete));
  EXPECT_EQ(user.other, static_cast<IOther*>(user.concrete));
  EXPECT_EQ(user.calls, (std::vector<std::string>{"Construct", "Inject"}));
}

// Has neither Construct nor Inject, so injecting it must compile and change nothing.
struct Untouched {
  int value = 42;
  std::string text = "as it was";
};

TEST(DiContainerTest, ObjectWithoutConstructIsLeftAlone) {
  DiContainer container;
  container.Bind<Settings>();
  Untouched plain;
  container.Inject(plain);
  EXPECT_EQ(plain.value, 42);
  EXPECT_EQ(plain.text, "as it was");
}

struct Consumer {
  IService* service = nullptr;
  Settings* settings = nullptr;
  void Construct(IService* s, Settings& set) {
    service = s;
    settings = &set;
  }
};

TEST(DiContainerTest, MadeObjectsAreInjectedAndGivenObjectsAreNot) {
  DiContainer container;
  container.Bind<IService>().To<OtherService>().AsSingle();
  container.Bind<Settings>().AsSingle();
  container.Bind<Consumer>().AsSingle();
  // Resolving the Consumer makes it and then fills its Construct parameters from the same
  // container.
  Consumer* made = container.Resolve<Consumer>();
  EXPECT_EQ(made->service->Id(), 2);
  EXPECT_EQ(made->settings, container.Resolve<Settings>());

  DiContainer other;
  other.Bind<IService>().To<Service>();
  Consumer given;
  other.Bind<Consumer>().FromInstance(&given);
  // An instance handed in is returned as it is. Settings is not bound in this container, so an
  // attempt to inject it would have thrown instead of leaving service null.
  EXPECT_EQ(other.Resolve<Consumer>()->service, nullptr);  // whoever owns it injects it
}

// Declared ahead because LoopA's members name LoopB before it is defined.
struct LoopB;
struct LoopA {
  LoopB* b = nullptr;
  void Construct(LoopB* other) { b = other; }
};
struct LoopB {
  LoopA* a = nullptr;
  void Construct(LoopA* other) { a = other; }
};

TEST(DiContainerTest, KeptObjectsMayNeedEachOtherTransientCyclesAreErrors) {
  DiContainer kept;
  kept.Bind<LoopA>().AsSingle();
  kept.Bind<LoopB>().AsSingle();
  LoopA* a = kept.Resolve<LoopA>();
  // This works only if a kept object is on record before its Construct is called: LoopA asks for
  // LoopB, and LoopB then gets the LoopA already under way.
  EXPECT_EQ(a->b->a, a);

  DiContainer transient;
  // Transient objects are never reused, so LoopA needs a new LoopB, which needs a new LoopA, and
  // so on without end. The container has to notice this and throw.
  transient.Bind<LoopA>();
  transient.Bind<LoopB>();
  try {
    transient.Resolve<LoopA>();
    FAIL() << "no error";
  } catch (const DiError& error) {
    EXPECT_NE(std::string(error.what()).find("cycle"), std::string::npos) << error.what();
  }
}

struct Counted {
  static inline int made = 0;
  Counted() { ++made; }
};

TEST(DiContainerTest, NonLazyObjectsAreMadeByResolveNonLazy) {
  Counted::made = 0;
  DiContainer container;
  container.Bind<Counted>().AsSingle().NonLazy();
  container.Bind<Service>().AsSingle();
  // NonLazy only marks the binding; nothing is made while binding.
  EXPECT_EQ(Counted::made, 0);
  container.ResolveNonLazy();
  EXPECT_EQ(Counted::made, 1);
  container.Resolve<Counted>();
  // ResolveNonLazy made the kept object, so the later Resolve finds it and the count stays at 1.
  EXPECT_EQ(Counted::made, 1);
}

// The log of destructions, and whether the dependency was still alive when its user went.
struct Journal {
  // Static, so that destructors can reach it after the container has begun to go.
  static inline std::vector<std::string> lines;
};
struct Dependency {
  bool alive = true;
  ~Dependency() {
    alive = false;
    Journal::lines.push_back("Dependency");
  }
};
struct User {
  Dependency* dependency = nullptr;
  void Construct(Dependency* d) { dependency = d; }
  ~User() {
    Journal::lines.push_back(dependency && dependency->alive ? "User (dependency alive)" : "User (dependency gone)");
  }
};

TEST(DiContainerTest, ObjectsGoBeforeWhatTheyDependOn) {
  // Static lines outlast a test, so whatever is left of an earlier one is dropped.
  Journal::lines.clear();
  {
    // Lives in an inner block, so that its destructor has run before the log is compared.
    DiContainer container;
    // User is bound and asked for before Dependency, so going simply by the reverse of that order
    // would destroy Dependency first. The expected order follows who depends on whom.
    container.Bind<User>().AsSingle();
    container.Bind<Dependency>().AsSingle();
    container.Resolve<User>();
  }
  EXPECT_EQ(Journal::lines, (std::vector<std::string>{"User (dependency alive)", "Dependency"}));
}

TEST(DiContainerTest, BindingWithoutSourceIsAnError) {
  DiContainer container;
  // IService is abstract and cannot be made from itself. The statement is still accepted, and the
  // error comes with the first resolve.
  container.Bind<IService>();
  EXPECT_THROW(container.Resolve<IService>(), DiError);
  // A null instance is refused at once, without waiting for a resolve.
  EXPECT_THROW(container.Bind<IService>().FromInstance(static_cast<Service*>(nullptr)), DiError);
}

}  // namespace ditest
