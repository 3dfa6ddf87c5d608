#include "domain/game_session_pickups.h"

#include <algorithm>

#include "domain/map_performance.h"
#include "domain/session_values.h"

namespace velmor {

namespace {

std::string num(int64_t value) { return std::to_string(value); }

}  // namespace

int64_t VelmorSessionPickups::trap_hash(std::string_view text) {
  int64_t hash = 7;
  for (unsigned char byte : text) hash = (hash * 31 + byte) & 2147483647;
  return hash;
}

std::string VelmorSessionPickups::trap_effect_for(int pickup_index) const {
  const Json& pickups = json::get_array(level, "pickups");
  if (pickup_index < 0 || static_cast<size_t>(pickup_index) >= pickups.size()) return "fuel";
  const Json& entry = pickups[static_cast<size_t>(pickup_index)];
  std::string authored = json::get_text(entry, "effect");
  for (std::string_view effect : TRAP_EFFECTS) {
    if (authored == effect) return authored;
  }
  std::string id = "map";
  if (auto it = level.find("id"); it != level.end()) {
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

int64_t VelmorSessionPickups::take_trap_penalty() {
  int64_t lost = std::min(score, TRAP_SCORE_PENALTY);
  score = std::max<int64_t>(0, score - TRAP_SCORE_PENALTY);
  return std::max<int64_t>(0, lost);
}

std::string VelmorSessionPickups::award_score_item(const Pickup& pickup) {
  const int64_t target = _initial_score;
  const int64_t items = std::max(1, collectible_total);
  int64_t found = ++collectibles_found;
  // The first items taken absorb the remainder, so all of them together are worth the target.
  int64_t award = target / items + (found <= target % items ? 1 : 0);
  bool boosted = multiplier_seconds > 0.0;
  _merit_item_bonus += MapPerformance::item_bonus(pickup.kind, award, boosted);
  if (boosted) {
    award *= 2;
    multiplier_seconds = 0.0;
  }
  int64_t cap = used_ir_continue ? target - IR_CONTINUE_COST : target;
  score = std::min(score + award, cap);
  return "Item " + num(found) + "/" + num(collectible_total) + " · +" + num(award) + " pontos.";
}

void VelmorSessionPickups::take_pickup_at(GridCell cell) {
  int index = -1;
  for (int i : pickups_on(cell)) {
    if (!collected.count(i)) {
      index = i;
      break;
    }
  }
  if (index < 0) return;
  collected.insert(index);
  const Pickup& pickup = _pickups[static_cast<size_t>(index)];
  const int64_t v = pickup.value;
  std::string type = "pickup";
  bool ends_attempt = false;

  switch (pickup.id) {
    case PickupKind::FUEL: {
      int64_t amount = v > 0 ? v : session_values::int_field(level, "fuel_value", 1);
      fuel += amount;
      feedback = "Bombona coletada · +" + num(amount) + " galão(ões), mais 4 movimentos cada.";
      break;
    }
    case PickupKind::COLLECTIBLE:
    case PickupKind::COINS:
      feedback = award_score_item(pickup);
      break;
    case PickupKind::EXTRA_RUN:
      if (!_oneshot) ++orders_left;
      feedback = award_score_item(pickup) + (_oneshot ? " · No OneShot, este item vale só pontos."
                                                      : " · Ordem extra: +1 ordem IR.");
      break;
    case PickupKind::CLOCK: {
      int64_t amount = v > 0 ? v : 4;
      seconds_left += static_cast<double>(amount);
      feedback = "Relógio coletado · reforço: +" + num(amount) + " segundos.";
      break;
    }
    case PickupKind::SHIELD:
      ++shield_charges;
      feedback = "Escudo coletado · reforço adquirido: bloqueia uma colisão.";
      break;
    case PickupKind::MULTIPLIER: {
      int64_t duration = v > 0 ? v : 8;
      multiplier_seconds = std::max(multiplier_seconds, static_cast<double>(duration));
      feedback = "Bônus ativo · dobra os pontos do próximo item por " + num(duration) + " s.";
      break;
    }
    case PickupKind::OBSTACLE_PASS:
      ++obstacle_pass_charges;
      feedback = "Passe coletado · reforço adquirido: atravesse um obstáculo.";
      break;
    case PickupKind::SCORE_PENALTY: {
      int64_t amount = v > 0 ? v : 120;
      score = std::max<int64_t>(0, score - amount);
      feedback = "Item negativo coletado · penalidade: −" + num(amount) + " pontos.";
      break;
    }
    case PickupKind::HOLE:
      type = "hazard";
      if (queue.empty()) {
        feedback = "Buraco: não havia próxima seta na fila.";
      } else {
        queue.erase(queue.begin());
        feedback = "Buraco: a próxima seta foi perdida.";
      }
      break;
    case PickupKind::BARRICADE:
      type = "hazard";
      // An absorbed barricade leaves only the shield's own event.
      if (absorb_impact("barricada", cell)) return;
      lives = std::max(0, lives - 1);
      ++collision_count;
      collision_cell = cell;
      collision_kind = "barricada";
      if (lives > 0) {
        feedback = "Barricada: você perdeu uma vida, mas continuou.";
      } else {
        feedback = "A van ficou sem vidas na barricada.";
        ends_attempt = true;
      }
      break;
    case PickupKind::OIL:
      type = "hazard";
      forced_slide_direction = GridCell{0, 0} - heading;
      heading = forced_slide_direction;
      feedback = "Óleo: a van derrapou e voltou uma casa.";
      break;
    case PickupKind::FUEL_DRAIN: {
      int64_t amount = v > 0 ? v : 1;
      fuel = std::max<int64_t>(0, fuel - amount);
      feedback = "Vazamento no depósito · você perdeu " + num(amount) + " galão(ões).";
      break;
    }
    case PickupKind::TIME_PENALTY: {
      int64_t amount = v > 0 ? v : 4;
      seconds_left = std::max(0.0, seconds_left - static_cast<double>(amount));
      feedback = "Atraso coletado · penalidade: −" + num(amount) + " segundos.";
      break;
    }
    case PickupKind::MOVE_LIMIT: {
      int64_t amount = v > 0 ? v : 3;
      next_order_limit = amount;
      feedback = "Limite coletado · próxima ordem: " + num(amount) + " setas.";
      break;
    }
    case PickupKind::TRAP: {
      type = "trap";
      std::string effect = trap_effect_for(index);
      if (effect == "fuel" && fuel > 1) {
        --fuel;
        feedback = "Armadilha! Você perdeu 1 galão.";
      } else if (effect == "fuel") {
        // A trap never empties the tank: with one gallon or none it takes points instead.
        feedback =
            "Armadilha! Pouco combustível: você perdeu " + num(take_trap_penalty()) + " pontos.";
      } else if (effect == "score") {
        feedback = "Armadilha! Você perdeu " + num(take_trap_penalty()) + " pontos.";
      } else {
        next_order_limit = next_order_limit < 0 ? 2 : std::min<int64_t>(next_order_limit, 2);
        feedback = "Armadilha! A próxima ordem fica limitada a 2 movimentos.";
      }
      break;
    }
    case PickupKind::OTHER:
      break;
  }

  record_event(type, pickup.kind, feedback);
  if (ends_attempt) end_attempt(false, feedback);
}

}  // namespace velmor
