#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace velmor {

class Image;

// WebP pictures (the packaged art keeps its .webp names). The desktop decodes them with
// libwebp; the web build has no libwebp, so the page's browser decodes every packaged WebP file
// as the data package arrives and the game takes the pixels by file.
namespace webp {

// Decodes WebP bytes; false with a reason when they cannot be decoded here.
bool decode(const uint8_t* data, size_t size, Image& out, std::string* error);
// The pixels of a file the platform decoded ahead (the web page's pictures); false when it has
// none for that file, and always on the desktop.
bool decoded_file(const std::filesystem::path& path, Image& out);

}  // namespace webp
}  // namespace velmor
