#pragma once
#include <memory>

namespace velmor {

// A reference to an object that hands out a life token (a weak pointer that expires when the
// object dies): get() answers nullptr once the object is gone, so a holder can never reach a
// dead object, nor mistake a new one that took its address for it.
template <typename T>
class LifeHandle {
 public:
  LifeHandle() = default;
  explicit LifeHandle(T& object) : _object(&object), _life(object.life_token()) {}

  T* get() const { return _life.expired() ? nullptr : _object; }
  // Whether this handle holds `object` itself, alive.
  bool holds(const T& object) const { return get() == &object; }
  void reset() {
    _object = nullptr;
    _life.reset();
  }

 private:
  T* _object = nullptr;
  std::weak_ptr<void> _life;
};

}  // namespace velmor
