// Writes every sound the game packages: the music loops (Ogg Vorbis), the effects, ambiences
// and built-in fallbacks (WAV), under their packaged paths below --out. Deterministic: the same
// program writes the same bytes.
//
//   sound_synth --out build/generated [--only NAME]
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "effects.h"
#include "engine/audio/audio_file.h"
#include "music.h"
#include "vorbis_writer.h"

namespace fs = std::filesystem;
using namespace velmor::synth;

namespace {

// Pairs a packaged path with a deferred recipe for its bytes. make runs later on a worker thread,
// so the lambdas capture their names by value instead of referring to the loops that built them.
struct Job {
  std::string path;  // packaged path
  std::function<std::string()> make;
};

std::string wav_of(const Buffer& b, int rate) {
  return velmor::encode_wav16(b.data, b.channels, rate);
}

// Builds the full work list without rendering anything. Paths must stay distinct: two jobs with
// one path could write the same .tmp file from two threads.
std::vector<Job> jobs() {
  std::vector<Job> list;
  for (const std::string& name : music_names()) {
    if (name == "menu_loop" || name == "gameplay_loop") {
      // The built-in stand-ins stay small: mono at half rate.
      list.push_back({"audio/" + name + ".wav",
                      [name] { return wav_of(half_rate(to_mono(render_music(name))), RATE / 2); }});
    } else {
      list.push_back({"audio/sonografia/" + name + ".ogg",
                      [name] { return encode_vorbis(render_music(name), RATE, 0.22f); }});
    }
  }
  for (const std::string& name : effect_names()) {
    // rfind at position 0 can match only at the start, so this is a prefix test; matching effects
    // are halved and labelled 22050 Hz.
    bool half = name.rfind("ambience_", 0) == 0;
    list.push_back({"audio/cidade/" + name + ".wav", [name, half] {
                      Buffer b = render_effect(name);
                      return half ? wav_of(half_rate(b), RATE / 2) : wav_of(b, RATE);
                    }});
  }
  // Built-in fallbacks: the same recordings as the effects they stand in for.
  for (const char* name : {"ui_click", "ui_arrow", "pickup_chime", "engine_loop"}) {
    std::string n = name;
    list.push_back({"audio/" + n + ".wav", [n] { return wav_of(render_effect(n), RATE); }});
  }
  return list;
}

// Returns true if the file already holds these bytes, which leaves its timestamp alone, or once
// the new ones are in place. The bytes go to a neighbouring .tmp file that is then renamed over
// the target, so a run cut short while writing leaves the old file as it was.
bool write_if_changed(const fs::path& file, const std::string& bytes) {
  std::error_code ec;
  if (fs::exists(file, ec) && fs::file_size(file, ec) == bytes.size()) {
    std::ifstream in(file, std::ios::binary);
    std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (old == bytes) return true;
  }
  fs::create_directories(file.parent_path(), ec);
  fs::path tmp = file;
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) return false;
  }
  fs::rename(tmp, file, ec);
  return !ec;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path out_dir;
  std::string only;
  bool list_only = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--out" && i + 1 < argc) {
      out_dir = argv[++i];
    } else if (a == "--only" && i + 1 < argc) {
      only = argv[++i];
    } else if (a == "--list") {
      list_only = true;
    } else {
      std::cerr << "usage: sound_synth --out DIR [--only PACKAGED_PATH] | --list\n";
      return 2;
    }
  }
  std::vector<Job> all = jobs();
  if (list_only) {
    for (const Job& j : all) std::cout << j.path << "\n";
    return 0;
  }
  if (out_dir.empty()) {
    std::cerr << "sound_synth: --out DIR is required\n";
    return 2;
  }
  std::vector<Job> todo;
  for (const Job& j : all) {
    if (only.empty() || j.path == only) todo.push_back(j);
  }
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  // hardware_concurrency may return 0 when the count is unknown; the outer max then still gives
  // one worker.
  unsigned threads = std::max(1u, std::min(6u, std::thread::hardware_concurrency()));
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) {
    pool.emplace_back([&] {
      for (size_t i = next++; i < todo.size(); i = next++) {
        // An exception leaving a thread function would end the whole program, so std::exception is
        // caught per job and the other jobs go on.
        try {
          if (!write_if_changed(out_dir / todo[i].path, todo[i].make())) {
            std::cerr << "sound_synth: could not write " << todo[i].path << "\n";
            failed = true;
          }
        } catch (const std::exception& e) {
          std::cerr << "sound_synth: " << todo[i].path << ": " << e.what() << "\n";
          failed = true;
        }
      }
    });
  }
  for (auto& t : pool) t.join();
  return failed ? 1 : 0;
}
