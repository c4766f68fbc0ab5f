#include "platform/core/Object.h"

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>

#include "platform/core/Engine.h"

namespace engine {
namespace {
int lastInstanceId = 0;
int NextInstanceId() { return ++lastInstanceId; }

// Every object and component has a handle, shared with the references to it, and a round's reload
// frees thousands of them and makes thousands again, more than the general heap keeps at hand for
// blocks of a size. The blocks of freed handles wait on a list of the thread's for the next ones.
// The list has no destructor (handles held by statics go after the threads' data at exit) and holds
// at most kKept blocks; the main thread's are still reachable at exit. Under AddressSanitizer the
// heap is asked each time, so that a handle used after it went is still caught.
struct HandleBlocks {
  struct Node {
    Node* next;
  };
  static constexpr std::size_t kSize = 32;
  static constexpr std::size_t kKept = std::size_t{1} << 15;
  Node* first = nullptr;
  std::size_t kept = 0;
};
static_assert(std::is_trivially_destructible_v<HandleBlocks>);
thread_local HandleBlocks handleBlocks;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeepHandleBlocks = false;
#else
constexpr bool kKeepHandleBlocks = true;
#endif

template <class T>
struct HandleAllocator {
  using value_type = T;
  static constexpr bool kPooled =
      kKeepHandleBlocks && sizeof(T) <= HandleBlocks::kSize && alignof(T) <= alignof(std::max_align_t);

  HandleAllocator() = default;
  template <class U>
  HandleAllocator(const HandleAllocator<U>&) {}

  T* allocate(std::size_t n) {
    HandleBlocks& blocks = handleBlocks;
    if (kPooled && n == 1 && blocks.first) {
      HandleBlocks::Node* node = blocks.first;
      blocks.first = node->next;
      --blocks.kept;
      return reinterpret_cast<T*>(node);
    }
    // A block that may go on the list is made whole, so that any handle can take it later.
    const std::size_t bytes = (kPooled && n == 1) ? HandleBlocks::kSize : n * sizeof(T);
    return static_cast<T*>(::operator new(bytes));
  }
  void deallocate(T* p, std::size_t n) {
    HandleBlocks& blocks = handleBlocks;
    if (kPooled && n == 1 && blocks.kept < HandleBlocks::kKept) {
      auto* node = reinterpret_cast<HandleBlocks::Node*>(p);
      node->next = blocks.first;
      blocks.first = node;
      ++blocks.kept;
      return;
    }
    ::operator delete(p);
  }
  template <class U>
  bool operator==(const HandleAllocator<U>&) const {
    return true;
  }
};

}  // namespace

void Object::RestartInstanceIds() { lastInstanceId = 0; }

Object::Object()
    : handle_(std::allocate_shared<ObjectHandle>(HandleAllocator<ObjectHandle>())), instanceId_(NextInstanceId()) {
  handle_->object = this;
}

Object::~Object() { handle_->object = nullptr; }

void Object::Destroy(Object* object, float delay) {
  if (object && Engine::Current()) Engine::Current()->Destroy(object, delay);
}

void Object::DestroyImmediate(Object* object) {
  if (object && Engine::Current()) Engine::Current()->DestroyImmediate(object);
}

void Object::DontDestroyOnLoad(Object* object) {
  if (!object || !Engine::Current()) return;
  if (auto* go = dynamic_cast<GameObject*>(object))
    Engine::Current()->DontDestroyOnLoad(go);
  else if (auto* c = dynamic_cast<Component*>(object))
    Engine::Current()->DontDestroyOnLoad(c->gameObject());
}

}  // namespace engine
