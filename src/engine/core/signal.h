#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace velmor {

// Keeps a signal connection alive; disconnects when destroyed or when disconnect() is called.
class Connection {
 public:
  Connection() = default;
  explicit Connection(std::function<void()> disconnect) : _disconnect(std::move(disconnect)) {}
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  Connection(Connection&& other) noexcept : _disconnect(std::move(other._disconnect)) {
    other._disconnect = nullptr;
  }
  Connection& operator=(Connection&& other) noexcept {
    if (this != &other) {
      disconnect();
      _disconnect = std::move(other._disconnect);
      other._disconnect = nullptr;
    }
    return *this;
  }
  ~Connection() { disconnect(); }

  void disconnect() {
    if (_disconnect) {
      auto f = std::move(_disconnect);
      _disconnect = nullptr;
      f();
    }
  }
  // Leaves the slot connected for the signal's whole life.
  void release() { _disconnect = nullptr; }
  bool connected() const { return static_cast<bool>(_disconnect); }

 private:
  std::function<void()> _disconnect;
};

// A list of slots called in connection order. Slots may connect or disconnect others (or
// themselves) while the signal is being emitted.
template <typename... Args>
class Signal {
 public:
  using Slot = std::function<void(Args...)>;

  Signal() : _state(std::make_shared<State>()) {}
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;

  [[nodiscard]] Connection connect(Slot slot) {
    auto id = ++_state->next_id;
    _state->slots.push_back({id, std::make_shared<Slot>(std::move(slot))});
    std::weak_ptr<State> weak = _state;
    return Connection([weak, id] {
      if (auto state = weak.lock()) {
        auto& slots = state->slots;
        for (auto it = slots.begin(); it != slots.end(); ++it) {
          if (it->id == id) {
            slots.erase(it);
            break;
          }
        }
      }
    });
  }

  // Connects for the signal's whole life.
  void connect_forever(Slot slot) { connect(std::move(slot)).release(); }

  void emit(Args... args) const {
    auto snapshot = _state->slots;
    auto state = _state;
    for (auto& entry : snapshot) {
      bool still_connected = false;
      for (auto& live : state->slots) {
        if (live.id == entry.id) {
          still_connected = true;
          break;
        }
      }
      if (still_connected) (*entry.slot)(args...);
    }
  }
  void operator()(Args... args) const { emit(args...); }

  size_t connection_count() const { return _state->slots.size(); }
  void disconnect_all() { _state->slots.clear(); }

 private:
  struct Entry {
    unsigned long id;
    std::shared_ptr<Slot> slot;
  };
  struct State {
    std::vector<Entry> slots;
    unsigned long next_id = 0;
  };
  std::shared_ptr<State> _state;
};

}  // namespace velmor
