#pragma once
#include "engine/ui/container.h"

namespace velmor::ui {

enum class BoxAlignment { BEGIN, CENTER, END };

// A row (horizontal) or column (vertical) of children with the theme's "separation" between
// them. Children with the expand flag share the room left over by their stretch ratios; when
// none expands, the group sits at the start, centre or end.
class BoxContainer : public Container {
 public:
  explicit BoxContainer(bool vertical, std::string name = "BoxContainer");
  bool vertical() const { return _vertical; }
  void set_alignment(BoxAlignment a);
  BoxAlignment alignment() const { return _alignment; }

  std::string theme_type() const override { return _vertical ? "VBoxContainer" : "HBoxContainer"; }
  Vec2 minimum_size() const override;
  void sort_children() override;

 private:
  bool _vertical;
  BoxAlignment _alignment = BoxAlignment::BEGIN;
};

// The two orientations under their usual names.
class HBoxContainer : public BoxContainer {
 public:
  explicit HBoxContainer(std::string name = "HBoxContainer") : BoxContainer(false, std::move(name)) {}
};
class VBoxContainer : public BoxContainer {
 public:
  explicit VBoxContainer(std::string name = "VBoxContainer") : BoxContainer(true, std::move(name)) {}
};

}  // namespace velmor::ui
