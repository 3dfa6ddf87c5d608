/*
 * Works out a score, deliveries, time and stars for each name by modular arithmetic on its index
 * and a hash of the board, sorts all rows by the metric and cuts out the requested page. Ranks and
 * the player's own record come from the full sorted list, so they do not depend on the page.
 */
#include "presentation/competition/competition_demo.h"

#include <algorithm>
#include <vector>

#include "engine/core/hash32.h"

namespace velmor {

// Shorter periods use the names from the front. The week takes 26, so PLAYER_INDEX 22 is in every
// period.
const std::array<std::string_view, 32> CompetitionDemo::NAMES = {
    "Marisa Lobo",   "Tião Ventura",  "Clara Nunes",     "Dudu Farol",    "Iara Campos",
    "Beto Rampa",    "Lia Marés",     "Juca Sereno",     "Nina Brisa",    "Caio Trilha",
    "Rosa Quintal",  "Davi Ladeira",  "Bia Correnteza",  "Teo Avenida",   "Luma Neblina",
    "Zeca Garoa",    "Malu Ribeira",  "Vini Atalho",     "Gabi Farolete", "Rafa Esquina",
    "Duda Maré",     "Pipo Calçada",  "Piloto de Teste", "Ana Sinaleira", "Lelo Rotatória",
    "Kika Travessa", "Nando Viaduto", "Sol Alameda",     "Olga Cais",     "Vavá Estrada",
    "Mel Baldeação", "Otto Vielas",
};

Json CompetitionDemo::standings(const std::string& board, const std::string& metric,
                                const std::string& period, int64_t limit, int64_t offset) {
  int count = period == "week" ? 26 : period == "month" ? 29 : 32;
  int shift = period == "all" ? 0 : period == "week" ? 13 : 7;
  // Between 0 and 30; the period's shift gives the same board another order in each period.
  int variation = static_cast<int>((static_cast<uint64_t>(hash32(board)) + shift) % 31);
  bool endless = board == "endless";

  struct Row {
    std::string_view name;
    int64_t score, deliveries, ticks, stars;
    size_t index;
  };
  std::vector<Row> rows;
  for (int i = 0; i < count; ++i) {
    // 17 and 37 share no factor and there are fewer than 37 rows, so no two rows get the same
    // order. With variation 5, row 2 gets 39 % 37 = 2 and, on the endless board, 5300 - 238 = 5062
    // points.
    int order = (17 * i + variation) % 37;
    Row row{NAMES[static_cast<size_t>(i)], 0, 0, 0, 0, static_cast<size_t>(i)};
    if (endless) {
      row.score = 5300 - 119 * order;
      row.deliveries = 14 - ((3 * order) % 13);
    } else {
      row.score = 1000 - 13 * order;
      row.deliveries = 1;
      row.ticks = 30 + ((7 * order) % 37);
      row.stars = 2 + (order % 4);
    }
    rows.push_back(row);
  }
  bool by_time = metric == "time";
  auto key = [&metric, by_time](const Row& row) {
    if (by_time) return row.ticks;
    if (metric == "deliveries") return row.deliveries;
    if (metric == "stars") return row.stars;
    return row.score;
  };
  std::sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
    // The shortest time ranks first; for the other metrics the highest value does. Equal values go
    // by score.
    if (key(a) != key(b)) return by_time ? key(a) < key(b) : key(a) > key(b);
    if (a.score != b.score) return a.score > b.score;
    return a.name < b.name;
  });

  Json entries = Json::array();
  Json me = Json::object();
  for (size_t position = 0; position < rows.size(); ++position) {
    const Row& row = rows[position];
    Json record = {{"display_name", std::string(row.name)},
                   {"score", row.score},
                   {"deliveries", row.deliveries},
                   {"ticks", row.ticks},
                   {"stars", row.stars},
                   {"rank", static_cast<int64_t>(position + 1)}};
    auto at = static_cast<int64_t>(position);
    // Offset 20 and limit 10 on a week of 26 rows give the six rows ranked 21 to 26.
    if (at >= offset && at < offset + limit) entries.push_back(record);
    // Moved only after the page has taken its copy; the other way round would add an emptied
    // record.
    if (row.index == PLAYER_INDEX) me = std::move(record);
  }
  return Json{{"entries", std::move(entries)},
              {"me", std::move(me)},
              {"total", count},
              {"seed", endless ? 314159 : 0}};
}

}  // namespace velmor
