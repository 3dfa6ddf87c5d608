/*
 * Checks that a copied material keeps its concrete type and settings but gets an id of its own,
 * both through duplicate(), whose result is cast back to the concrete class, and through plain
 * copy construction.
 */
#include "engine/render/material.h"

#include <gtest/gtest.h>

#include "engine/render/model_scene.h"

namespace velmor {
namespace {

TEST(MaterialCopies, KeepTheirKindAndSettingsUnderANewIdentity) {
  auto street = ShaderMaterial::from_source(
      "street", "#pragma surface matte\nvoid surface(inout SurfaceData s) {}");
  street->set_param("asphalt_tint", Color(0.2f, 0.3f, 0.4f));
  auto copy = std::dynamic_pointer_cast<ShaderMaterial>(street->duplicate());
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy->id(), street->id());
  EXPECT_EQ(copy->source(), street->source());
  EXPECT_FALSE(copy->specular);
  // Tinting the copy leaves the original's parameters alone.
  copy->set_param("asphalt_tint", Color(1, 0, 0));
  EXPECT_EQ(std::get<Color>(*street->param("asphalt_tint")), Color(0.2f, 0.3f, 0.4f));

  ImportedMaterial window;
  window.resource_name = "City_Window_Night";
  window.emission_energy = 0.5f;
  auto lit = window.duplicate();
  // The cast gives null if duplicate() made only a base material, which would have dropped
  // resource_name.
  auto* as_imported = dynamic_cast<ImportedMaterial*>(lit.get());
  ASSERT_NE(as_imported, nullptr);
  EXPECT_EQ(as_imported->resource_name, "City_Window_Night");
  EXPECT_FLOAT_EQ(as_imported->emission_energy, 0.5f);
  EXPECT_NE(lit->id(), window.id());

  // A plain copy is a material of its own too; assignment keeps the target's identity.
  StandardMaterial a, b;
  StandardMaterial c = a;
  EXPECT_NE(c.id(), a.id());
  const uint64_t before = b.id();
  b = a;
  EXPECT_EQ(b.id(), before);
}

}  // namespace
}  // namespace velmor
