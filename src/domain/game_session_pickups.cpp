/*
 * Applies whatever lies on the cell the van has reached, changing the score, fuel, clock, lives,
 * orders and queue held by the base session. A call takes at most one pickup, marks it as taken
 * and applies its effect before the event is recorded, so the event's snapshot shows the state
 * after the effect. Score items divide the map's initial score among themselves. A trap without a
 * valid authored effect gets one from a hash, so the same map id and cell give the same trap in
 * every attempt.
 */
#include "domain/game_session_pickups.h"

#include <algorithm>

#include "domain/map_performance.h"
#include "domain/session_values.h"

namespace velmor {

namespace {

std::string num(int64_t value) { return std::to_string(value); }

}  // namespace

// Starts at 7, then multiplies by 31 and adds each byte, so "a" gives 7 * 31 + 97 = 314. The mask
// keeps the value below 2^31 after each byte, so the product cannot overflow 64 bits. Bytes are
// read as unsigned because accented letters would otherwise hash differently where char is signed.
// Any change here alters traps that have no authored effect.
int64_t VelmorSessionPickups::trap_hash(std::string_view text) {
  int64_t hash = 7;
  for (unsigned char byte : text) hash = (hash * 31 + byte) & 2147483647;
  return hash;
}

// An authored effect wins if it is one of the known names; anything else falls through to the hash
// of "id:row:col". A missing id becomes "map" and an unreadable cell becomes 0:0, so there is
// still a key to hash.
std::string VelmorSessionPickups::trap_effect_for(int pickup_index) const {
  const Json& pickups = json::get_array(*_level, "pickups");
  if (pickup_index < 0 || static_cast<size_t>(pickup_index) >= pickups.size()) return "fuel";
  const Json& entry = pickups[static_cast<size_t>(pickup_index)];
  std::string authored = json::get_text(entry, "effect");
  for (std::string_view effect : TRAP_EFFECTS) {
    if (authored == effect) return authored;
  }
  std::string id = "map";
  if (auto it = _level->find("id"); it != _level->end()) {
    if (it->is_string()) {
      id = it->get<std::string>();
    } else if (it->is_number_integer()) {
      id = num(session_values::int_value(*it, 0));
    }
  }
  GridCell at{0, 0};
  if (entry.is_object()) {
    if (auto it = entry.find("at"); it != entry.end()) {
      if (auto cell = session_values::cell_value(*it)) at = *cell;
    }
  }
  std::string key = id + ":" + num(at.row) + ":" + num(at.col);
  return std::string(TRAP_EFFECTS[static_cast<size_t>(trap_hash(key) % 3)]);
}

// Reports the real loss for the feedback: a score of 100 drops to 0 and returns 100, not 150.
int64_t VelmorSessionPickups::take_trap_penalty() {
  int64_t lost = std::min(_score, TRAP_SCORE_PENALTY);
  _score = std::max<int64_t>(0, _score - TRAP_SCORE_PENALTY);
  return std::max<int64_t>(0, lost);
}

// Splits the initial score by order of collection, not by item. With 1000 points and 3 items the
// awards are 334, 333 and 333. The divisor is at least 1, so a count of zero cannot divide by
// zero.
std::string VelmorSessionPickups::award_score_item(const Pickup& pickup) {
  const int64_t target = _initial_score;
  const int64_t items = std::max(1, _collectible_total);
  int64_t found = ++_collectibles_found;
  // The first items taken absorb the remainder, so all of them together are worth the target.
  int64_t award = target / items + (found <= target % items ? 1 : 0);
  bool boosted = _multiplier_seconds > 0.0;
  // The merit bonus gets the award before doubling, with the boost passed as a separate flag, so
  // this call must stay above the doubling.
  _merit_item_bonus += MapPerformance::item_bonus(pickup.kind, award, boosted);
  if (boosted) {
    award *= 2;
    _multiplier_seconds = 0.0;
  }
  // Doubled awards could exceed the target, so the total is capped. After the extra order is used
  // the cap drops by its cost, for example from 1000 to 850, so later items cannot win those
  // points back.
  int64_t cap = _used_ir_continue ? target - IR_CONTINUE_COST : target;
  _score = std::min(_score + award, cap);
  return "Item " + num(found) + "/" + num(_collectible_total) + " · +" + num(award) + " pontos.";
}

void VelmorSessionPickups::take_pickup_at(GridCell cell) {
  int index = -1;
  // Indices come in record order, so of two pickups on one cell the lower index is taken now and
  // the other waits for a later call.
  for (int i : pickups_on(cell)) {
    if (!_collected.count(i)) {
      index = i;
      break;
    }
  }
  if (index < 0) return;
  // Marked before the effect runs, so a barricade absorbed by a shield, which returns early, is
  // still used up.
  _collected.insert(index);
  const Pickup& pickup = _pickups[static_cast<size_t>(index)];
  const int64_t v = pickup.value;
  std::string type = "pickup";
  bool ends_attempt = false;

  switch (pickup.id) {
    case PickupKind::FUEL: {
      // A value of zero or less means "not set" and falls back to the level's fuel value, which
      // the constructor has already turned into gallons.
      int64_t amount = v > 0 ? v : session_values::int_field(*_level, "fuel_value", 1);
      _fuel += amount;
      _feedback = "Bombona coletada · +" + num(amount) + " galão(ões), mais 4 movimentos cada.";
      break;
    }
    case PickupKind::COLLECTIBLE:
    case PickupKind::COINS:
      _feedback = award_score_item(pickup);
      break;
    case PickupKind::EXTRA_RUN:
      if (!_oneshot) ++_orders_left;
      _feedback = award_score_item(pickup) + (_oneshot ? " · No OneShot, este item vale só pontos."
                                                       : " · Ordem extra: +1 ordem IR.");
      break;
    case PickupKind::CLOCK: {
      int64_t amount = v > 0 ? v : 4;
      _seconds_left += static_cast<double>(amount);
      _feedback = "Relógio coletado · reforço: +" + num(amount) + " segundos.";
      break;
    }
    case PickupKind::SHIELD:
      ++_shield_charges;
      _feedback = "Escudo coletado · reforço adquirido: bloqueia uma colisão.";
      break;
    case PickupKind::MULTIPLIER: {
      int64_t duration = v > 0 ? v : 8;
      // Boosts do not add up: with 5 seconds left, an 8-second item gives 8, and a shorter one
      // never cuts the remaining time.
      _multiplier_seconds = std::max(_multiplier_seconds, static_cast<double>(duration));
      _feedback = "Bônus ativo · dobra os pontos do próximo item por " + num(duration) + " s.";
      break;
    }
    case PickupKind::OBSTACLE_PASS:
      ++_obstacle_pass_charges;
      _feedback = "Passe coletado · reforço adquirido: atravesse um obstáculo.";
      break;
    case PickupKind::SCORE_PENALTY: {
      int64_t amount = v > 0 ? v : 120;
      _score = std::max<int64_t>(0, _score - amount);
      _feedback = "Item negativo coletado · penalidade: −" + num(amount) + " pontos.";
      break;
    }
    case PickupKind::HOLE:
      type = "hazard";
      if (_queue.empty()) {
        _feedback = "Buraco: não havia próxima seta na fila.";
      } else {
        _queue.erase(_queue.begin());
        _feedback = "Buraco: a próxima seta foi perdida.";
      }
      break;
    case PickupKind::BARRICADE:
      type = "hazard";
      // An absorbed barricade leaves only the shield's own event.
      if (absorb_impact("barricada", cell)) return;
      _lives = std::max(0, _lives - 1);
      ++_collision_count;
      _collision_cell = cell;
      _collision_kind = "barricada";
      if (_lives > 0) {
        _feedback = "Barricada: você perdeu uma vida, mas continuou.";
      } else {
        _feedback = "A van ficou sem vidas na barricada.";
        ends_attempt = true;
      }
      break;
    case PickupKind::OIL:
      type = "hazard";
      // Subtracting from zero reverses the heading: (0, 1) becomes (0, -1). Only the direction is
      // set here; the position does not change.
      _forced_slide_direction = GridCell{0, 0} - _heading;
      _heading = _forced_slide_direction;
      _feedback = "Óleo: a van derrapou e voltou uma casa.";
      break;
    case PickupKind::FUEL_DRAIN: {
      int64_t amount = v > 0 ? v : 1;
      _fuel = std::max<int64_t>(0, _fuel - amount);
      _feedback = "Vazamento no depósito · você perdeu " + num(amount) + " galão(ões).";
      break;
    }
    case PickupKind::TIME_PENALTY: {
      int64_t amount = v > 0 ? v : 4;
      _seconds_left = std::max(0.0, _seconds_left - static_cast<double>(amount));
      _feedback = "Atraso coletado · penalidade: −" + num(amount) + " segundos.";
      break;
    }
    case PickupKind::MOVE_LIMIT: {
      int64_t amount = v > 0 ? v : 3;
      // Replaces a pending limit, even a tighter one, unlike the trap below.
      _next_order_limit = amount;
      _feedback = "Limite coletado · próxima ordem: " + num(amount) + " setas.";
      break;
    }
    case PickupKind::TRAP: {
      type = "trap";
      std::string effect = trap_effect_for(index);
      if (effect == "fuel" && _fuel > 1) {
        --_fuel;
        _feedback = "Armadilha! Você perdeu 1 galão.";
      } else if (effect == "fuel") {
        // A trap never empties the tank: with one gallon or none it takes points instead.
        _feedback =
            "Armadilha! Pouco combustível: você perdeu " + num(take_trap_penalty()) + " pontos.";
      } else if (effect == "score") {
        _feedback = "Armadilha! Você perdeu " + num(take_trap_penalty()) + " pontos.";
      } else {
        // A negative limit means none is pending. The trap only tightens: none or 3 becomes 2,
        // while 1 stays 1.
        _next_order_limit = _next_order_limit < 0 ? 2 : std::min<int64_t>(_next_order_limit, 2);
        _feedback = "Armadilha! A próxima ordem fica limitada a 2 movimentos.";
      }
      break;
    }
    case PickupKind::OTHER:
      break;
  }

  // The event goes out before the attempt ends, so listeners of the final signals already find the
  // fatal barricade recorded.
  record_event(type, pickup.kind, _feedback);
  if (ends_attempt) end_attempt(false, _feedback);
}

}  // namespace velmor
