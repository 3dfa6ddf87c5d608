#pragma once
// A folder of a benchmark program's own for the files it writes, removed at exit.

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace velmor::bench {

class ScratchDir {
 public:
  explicit ScratchDir(const std::string& name)
      : _path(std::filesystem::temp_directory_path() /
              ("velmor_bench_" + name + "_" + std::to_string(getpid()))) {
    std::filesystem::create_directories(_path);
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return _path; }

 private:
  std::filesystem::path _path;
};

}  // namespace velmor::bench
