#pragma once
// Every scene object and component is an Object with an id: a slot index plus a generation.
// A Ref<T> holds only the id, so it reads as none once its target has been destroyed, even
// across scene reloads, and can never dangle.

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace eng {

struct ObjectId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0 means none

  bool IsNone() const { return generation == 0; }
  friend bool operator==(ObjectId a, ObjectId b) {
    return a.index == b.index && a.generation == b.generation;
  }
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId Id() const { return id_; }

  // The live object with this id, or nullptr once it has been destroyed.
  static Object* Resolve(ObjectId id);
  // How many objects are alive (tests and leak checks).
  static std::size_t LiveCount();

 private:
  ObjectId id_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : id_(target ? static_cast<const Object*>(target)->Id() : ObjectId{}) {}
  Ref(T& target) : id_(static_cast<const Object&>(target).Id()) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}

  // The target, or nullptr when none was set or it has been destroyed.
  T* Get() const { return static_cast<T*>(Object::Resolve(id_)); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  ObjectId Id() const { return id_; }
  void Reset() { id_ = {}; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.id_ == b.id_; }

 private:
  ObjectId id_;
};

}  // namespace eng
