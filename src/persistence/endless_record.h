#pragma once
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace velmor {

// The player's best endless score on this device, one per variant, in "endless_record.cfg" of
// the user data folder: section "pilot_points_v2" (classic) or "continuous_points_v2"
// (non-stop), key "best". Each call reads the file afresh; a score is written only when it
// beats the stored best, under the folder's store lock, atomically (a temporary file renamed
// over the old one), with every other section and key of the file written back unchanged.
//
// A file that cannot be used (damaged or unreadable) is kept aside (".bad") and reads as
// empty, so the next higher score starts a fresh file instead of the records staying at 0 for
// good; one that could not be kept aside either is never written over. Class-level.
class EndlessRecord {
 public:
  static constexpr std::string_view FILE_NAME = "endless_record.cfg";
  static constexpr std::string_view CLASSIC_SECTION = "pilot_points_v2";
  static constexpr std::string_view CONTINUOUS_SECTION = "continuous_points_v2";
  static constexpr std::string_view KEY = "best";

  static std::filesystem::path default_path();

  // The stored best of the variant; 0 when there is none or the file cannot be used (negative
  // values read as 0).
  static int64_t read(bool continuous = false);
  static int64_t read(bool continuous, const std::filesystem::path& path);
  // Offers a score: the variant's best after the call. Nothing is written unless the score is
  // above the stored best; a failed save leaves the old file and gives the old best.
  static int64_t keep(int64_t score, bool continuous = false);
  static int64_t keep(int64_t score, bool continuous, const std::filesystem::path& path);
};

}  // namespace velmor
