#pragma once
// The scores of map attempts where a game server is configured: the score attempt reserved when
// a campaign map's attempt begins and finished with its proof when it is won, the ranked map
// run that a ticket from the boards opens and whose won run is submitted, leaving or restarting
// that run, and the player's rank on the share card once the server confirmed the score. Every
// answer reaches the result card as its rank status, and only while that same attempt (or that
// same ranked run) is still on the result screen.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/json_util.h"
#include "engine/core/task.h"

namespace velmor {

class Competition;
class MainServices;
class ScoreAttempt;
class ShellRoadsHost;

class MainOnlineScores {
 public:
  MainOnlineScores(MainServices& services, ShellRoadsHost& host, Competition& competition);
  ~MainOnlineScores();
  MainOnlineScores(const MainOnlineScores&) = delete;
  MainOnlineScores& operator=(const MainOnlineScores&) = delete;

  // Where the ranked roads go back to: the competition boards, official standings first.
  std::function<void()> open_boards;
  // A ticket for an endless board: the endless screen under it.
  std::function<void(const Json& ticket)> open_endless_ticket;

  // ---- The ordinary score attempt of a campaign map.
  bool reserve(const std::string& board_key, int64_t catalog_revision);
  void forget() { _attempt.reset(); }
  bool holds() const { return _attempt != nullptr; }
  const std::shared_ptr<ScoreAttempt>& attempt() const { return _attempt; }
  void submit_ordinary(const Json& events);

  // ---- Ranked runs from the boards.
  // The competition's ticket: a campaign map's preview under it, the endless screen for an
  // endless board, or the boards again when the map cannot be played.
  void open_ranked(const Json& ticket);
  void submit_ranked(const std::string& run_id, const Json& events);
  void leave_ranked();
  // The result card's "again": a new ranked run of the same board (never while the controller
  // is busy).
  void restart_ranked();

  // ---- The share card.
  std::function<Task<int>()> rank_lookup(const std::string& board, int64_t score);

 private:
  void show_status(const std::string& key_or_text);
  Task<void> finish_ordinary(std::shared_ptr<ScoreAttempt> attempt, Json events,
                             uint64_t session_serial);
  Task<void> finish_ranked(std::string run_id, Json events);

  MainServices& _services;
  ShellRoadsHost& _host;
  Competition& _competition;
  std::shared_ptr<ScoreAttempt> _attempt;
};

}  // namespace velmor
