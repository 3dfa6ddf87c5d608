#pragma once
#include <functional>
#include <map>
#include <string>

#include "engine/render/model_data.h"

namespace velmor::kit {

using ModelMaker = std::function<ModelData()>;

// Every model the generator knows how to make, by packaged path.
class Catalog {
 public:
  void add(const std::string& packaged_path, ModelMaker maker) {
    _makers[packaged_path] = std::move(maker);
  }
  const std::map<std::string, ModelMaker>& makers() const { return _makers; }

 private:
  std::map<std::string, ModelMaker> _makers;
};

// Families of models, each in its own file.
void add_roads(Catalog& c);
void add_buildings(Catalog& c);
void add_specials(Catalog& c);
void add_landscape(Catalog& c);
void add_props(Catalog& c);
void add_vehicles(Catalog& c);
void add_items(Catalog& c);
void add_biomes(Catalog& c);

// The name a model file's root node takes: its file name without ".glb".
std::string stem(const std::string& path);

}  // namespace velmor::kit
