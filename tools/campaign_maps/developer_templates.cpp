// Map-editor templates for developer accounts: an empty starter and one ready block per size
// class (small, medium, large), each a plain drivable board to build on.

#include "map_design.h"
#include "palettes.h"

namespace velmor::content {

namespace {

// Fills in what the templates share. It leaves fuel alone, so each caller must assign it:
// LevelBuilder::build() reports a design whose fuel is not above 0.
MapDesign template_map(std::string id, std::string name, std::vector<std::string> grid) {
  MapDesign m;
  m.id = std::move(id);
  m.name = std::move(name);
  m.district = "Ateliê · Modelos";
  m.difficulty = "Normal";
  m.theme = "city";
  m.grid = std::move(grid);
  m.palette = city_palette();
  // Makes build() leave out the "development_status" entry that campaign maps carry.
  m.campaign = false;
  return m;
}

}  // namespace

std::vector<MapDesign> developer_templates() {
  MapDesign empty = template_map("dev_modelo_vazio", "Modelo vazio",
                                 {
                                     ".......",  //
                                     ".......",  //
                                     ".......",  //
                                     "@.....$",  //
                                     ".......",  //
                                     ".......",  //
                                     ".......",  //
                                 });
  empty.fuel = 3;

  MapDesign small = template_map("dev_modelo_pequeno", "Modelo pequeno · 5 × 5",
                                 {
                                     "HJKHL",  //
                                     "@..gH",  //
                                     "HJH.Z",  //
                                     "KL..$",  //
                                     "TGYTG",  //
                                 });
  small.fuel = 2;

  MapDesign medium = template_map("dev_modelo_medio", "Modelo médio · 9 × 9",
                                  {
                                      "HJKHLZHJK",  //
                                      "@...H...H",  //
                                      "HJH.HJH.J",  //
                                      "K.......K",  //
                                      "L.HJ+JH.L",  //
                                      "Z.......Z",  //
                                      "V.HJHJH.V",  //
                                      "Q.....f.$",  //
                                      "TGYTGYTGY",  //
                                  });
  // A signal needs a full crossing.
  medium.grid[3][4] = '.';
  medium.grid[4][4] = '+';
  // The drawing has walls on both sides of the signal, so its open-neighbour mask is 1 + 4 = 5.
  // Opening (4, 3) and (4, 5) adds 8 and 2 for the 15 that build() demands of a signal.
  medium.grid[4][3] = '.';
  medium.grid[4][5] = '.';
  medium.fuel = 4;
  // A loop around the block that holds the signal, along rows 3 and 5 and columns 1 and 7.
  medium.traffic = {vehicle({{3, 1}, {3, 7}, {5, 7}, {5, 1}}, "sedan", 2)};

  // 15 is the largest side build() accepts. Opening rows and columns 1, 7 and 13 from edge to edge
  // leaves nine full crossings, each ready for a signal.
  std::vector<std::string> big(15, std::string(15, 'H'));
  for (int i = 0; i < 15; ++i) {
    big[1][i] = big[7][i] = big[13][i] = '.';
    big[i][1] = big[i][7] = big[i][13] = '.';
  }
  // Start and goal go in after the loop, which would otherwise overwrite both with plain road.
  big[1][0] = '@';
  big[13][14] = '$';
  // The grid is copied here, so later edits to big would not reach the template.
  MapDesign large = template_map("dev_modelo_grande", "Modelo grande · 15 × 15", big);
  large.fuel = 8;
  large.traffic = {vehicle({{7, 1}, {7, 13}}, "bus", 3)};
  return {empty, small, medium, large};
}

}  // namespace velmor::content
