// Chapter 3, new surroundings: a snowy station at night, the village square, the long farm
// road, a misty wood, the snow refuge on ice, and a midnight ring that asks for everything.

#include "map_design.h"
#include "palettes.h"

namespace velmor::content {

namespace {

MapDesign estacao_da_lua() {
  MapDesign m;
  m.id = "biomas_estacao_da_lua";
  m.name = "Estação da Lua";
  m.district = "Serra Branca · Estação";
  m.difficulty = "Normal";
  m.intro =
      "Noite de neve na estação. A van de carga cruza a rua dos trilhos: passe por B e "
      "siga até C.";
  m.theme = "village";
  m.biome = "neve";
  m.lighting = "night";
  m.grid = {
      "TMTHTHTMTHT",  //
      "H.g.HTH...H",  //
      "T.H.THT.H.T",  //
      "@...1...H.T",  //
      "TH.HTHT.H.T",  //
      "HT.....k..$",  //
      "TMTHTHTHTMT",  //
  };
  m.palette = biome_palette("neve");
  // Only (3, 4) carries a stop mark in the grid; (3, 7) is a plain road cell where the way turns
  // south, so a via point need not be a numbered stop.
  m.route_via = {{3, 4}, {3, 7}};
  // The van of the traffic runs column 7 from row 1 to row 5, and the plan's S2 drives the lower
  // part of that same column, from (3, 7) to (5, 7).
  m.traffic = {vehicle({{1, 7}, {5, 7}}, "cargo_van", 2, 10.0)};
  m.landmarks = {{{0, 5}, "station"}};
  m.fuel = 5;
  m.seconds = 30;
  m.tips = {
      {"neve", "biome:neve/casa.glb", "Serra Branca",
       "Novos ambientes, as mesmas regras: casas, bosques e marcos são paredes."},
  };
  // The classic plan breaks at B on (3, 4). The oneshot plan is the same 16 steps joined into one
  // order, so a change to the route has to be made in both.
  m.solutions = {plan("classic", {"E1N2E2S2E1", "E3S2E3"}), plan("oneshot", {"E1N2E2S2E1E3S2E3"})};
  return m;
}

MapDesign largo_da_capela() {
  MapDesign m;
  m.id = "biomas_largo_da_capela";
  m.name = "Largo da Capela";
  m.district = "Vila do Sino · Largo";
  m.difficulty = "Normal";
  m.intro = "Dia de festa no largo. Fuja dos atrasos: cada um tira segundos do relógio.";
  m.theme = "village";
  m.biome = "vila";
  m.grid = {
      "HTHMHTHTH",  //
      "@..l...cH",  //
      "T.HHMHH.T",  //
      "H.c.m.l.H",  //
      "T.HHTHH.T",  //
      "H...k..$H",  //
      "HTHMHTHTH",  //
  };
  m.palette = biome_palette("vila");
  m.landmarks = {{{2, 4}, "well"}};
  m.fuel = 5;
  m.seconds = 16;
  m.tips = {
      {"vila", "biome:vila/casa.glb", "Vila do Sino",
       "Na vila, casas, marcos e bosques fecham as ruas. O largo é pequeno: conte as casas."},
      {"atraso", "pickup:time_penalty", "Atraso",
       "O atraso tira segundos do relógio. Em mapas curtos de tempo, vale a volta."},
  };
  // E1S4E6 would arrive in 11 steps and cross the clock at (5, 4). This plan spends 15 to visit
  // both c cells, at (3, 2) and (1, 7), and drives over the l at (3, 6) on the way.
  m.solutions = {plan("classic", {"E1S2E3E3N2S4"})};
  return m;
}

MapDesign caminho_do_celeiro() {
  MapDesign m;
  m.id = "biomas_caminho_do_celeiro";
  m.name = "Caminho do Celeiro";
  m.district = "Campo Alto · Celeiro";
  m.difficulty = "Difícil";
  m.intro =
      "Estrada longa no campo. Um tanque furado vaza gasolina: pegue as bombonas e evite "
      "o vazamento.";
  m.theme = "village";
  m.biome = "campo";
  m.grid = {
      "TTFFTTFFTTF",  //
      "@...d.....T",  //
      "F.FFTFFTF.F",  //
      "T.F.....F.T",  //
      "F.F.FFT.F.F",  //
      "T.f.F$T...T",  //
      "F.FFF.FfF.F",  //
      "T.g.......T",  //
      "TTFFTTFFTTF",  //
  };
  m.palette = biome_palette("campo");
  // These are the corners of the southern road. The cell $ at (5, 5) is walled on its other three
  // sides and can be entered only from (6, 5) below.
  m.route_via = {{7, 1}, {7, 5}};
  m.landmarks = {{{0, 5}, "crop"}};
  m.fuel = 3;
  m.seconds = 35;
  m.tips = {
      {"campo", "biome:campo/casa.glb", "Campo Alto",
       "No campo as estradas são longas e as bombonas, raras. Confira a gasolina antes do IR."},
      {"vazamento", "pickup:fuel_drain", "Vazamento",
       "O vazamento tira litros do tanque. Conte os movimentos antes de passar por ele."},
  };
  // S4 stops level with the can, E1W1 steps aside to (5, 2) and back, and the southern road then
  // passes the gem at (7, 2). Turning south at (1, 1) keeps the van clear of the d at (1, 4).
  m.solutions = {plan("classic", {"E1S4E1W1S2E4N2"})};
  return m;
}

MapDesign bosque_da_neblina() {
  MapDesign m;
  m.id = "biomas_bosque_da_neblina";
  m.name = "Bosque da Neblina";
  m.district = "Campo Alto · Bosque";
  m.difficulty = "Difícil";
  m.intro =
      "Neblina no bosque e uma van de carga na trilha. O limite antes de B encurta a ordem "
      "seguinte: planeje em etapas.";
  m.theme = "park";
  m.biome = "campo";
  m.lighting = "mist";
  m.grid = {
      "TTTTGTTTTTT",  //
      "@..vg.1.k.T",  //
      "T.TTGTT.T.T",  //
      "T.T...T.T.T",  //
      "T.T.T.T.T.T",  //
      "T...T...T$T",  //
      "TTTTTTTTTTT",  //
  };
  m.palette = biome_palette("campo");
  m.route_via = {{1, 6}};
  // The plan meets this run only at its top end, (1, 7), one cell after B.
  m.traffic = {vehicle({{1, 7}, {5, 7}}, "cargo_van", 3)};
  m.landmarks = {{{1, 6}, "tree"}};
  m.fuel = 6;
  m.seconds = 35;
  m.tips = {
      {"limite", "pickup:move_limit", "Limite de setas",
       "Depois do limite, a próxima ordem aceita só três setas. Divida o caminho e guarde uma "
       "ordem IR para o resto."},
  };
  // The limit v at (1, 3) is crossed by the first order, so the second may hold just three arrows.
  // E3 uses them to reach the corner at (1, 9), and S4 needs an order of its own.
  m.solutions = {plan("classic", {"E6", "E3", "S4"})};
  return m;
}

MapDesign refugio_da_neve() {
  MapDesign m;
  m.id = "biomas_refugio_da_neve";
  m.name = "Refúgio da Neve";
  m.district = "Serra Branca · Refúgio";
  m.difficulty = "Difícil";
  m.intro =
      "Gelo na serra: a van derrapa no óleo congelado e os buracos engolem setas. As gemas "
      "ficam na estrada alta.";
  m.theme = "island";
  m.biome = "neve";
  m.grid = {
      "TMTHTTHTMTHT",  //
      "@.og.h.g...T",  //
      "T.THTTHTT.TH",  //
      "H.H.....H.HT",  //
      "T.H.THT.H.TM",  //
      "H...T.T.k..$",  //
      "TMTHTTHTMTHT",  //
  };
  m.palette = biome_palette("neve");
  // The bicycle keeps to row 3, which the plan never enters: that drives row 1, column 9 and row
  // 5.
  m.traffic = {vehicle({{3, 3}, {3, 7}}, "bike", 2)};
  m.landmarks = {{{0, 6}, "well"}};
  m.fuel = 5;
  m.seconds = 35;
  m.tips = {
      {"gelo", "pickup:oil", "Gelo",
       "Na neve o óleo vira gelo: a van derrapa uma casa para trás. Sobra uma seta? Use-a "
       "aqui."},
      {"bicicleta", "traffic:bike", "Bicicleta",
       "A bicicleta roda a rua de baixo, ida e volta. É estreita, mas uma batida custa uma "
       "vida do mesmo jeito."},
  };
  // Column 9 is nine cells away, yet E11 is needed: the ice at (1, 2) throws the van back one
  // cell, and the hole at (1, 5) swallows one arrow. S4E2 then runs to $ at full length.
  m.solutions = {plan("classic", {"E11S4E2"})};
  return m;
}

MapDesign anel_da_meia_noite() {
  MapDesign m;
  m.id = "biomas_anel_da_meia_noite";
  m.name = "Anel da Meia-Noite";
  m.district = "Vila do Sino · Anel";
  m.difficulty = "Muito difícil";
  m.intro =
      "A última volta da noite: três paradas, trânsito no anel, faixas e armadilhas. Use "
      "cada ordem IR com cuidado.";
  m.theme = "village";
  m.biome = "vila";
  m.lighting = "night";
  m.grid = {
      "HTHMHT.HTHMHT",  //
      "THMHTH.THMHTH",  //
      "HT.g...t.=.HT",  //
      "MH.HTM.HTM.TH",  //
      "HT.TMHgHMT.HM",  //
      "TH.MHT.MTH.TH",  //
      "@.....+...f.$",  //
      "HT.HTM.THM.MT",  //
      "TM=MHTfHTH.HT",  //
      "HT.THM.MTH.TH",  //
      "TH.......c.MH",  //
      "HTHMHT.HTHMHT",  //
      "THMHTH.THMHTH",  //
  };
  // The two stops are written over plain road cells, so the rows above show dots there. This must
  // follow the grid assignment, which would otherwise wipe them out.
  m.grid[2][10] = '1';
  m.grid[10][2] = '2';
  m.palette = biome_palette("vila");
  // The ring starts and closes at (6, 2). The digits at (2, 10) and (10, 2) mark two of its
  // corners, so moving a stop means changing this list as well.
  m.route_via = {{6, 2}, {2, 2}, {2, 10}, {10, 10}, {10, 2}, {6, 2}};
  // The sedan lists the ring's corners in the order the plan drives them. The bus takes all of
  // column 6, crossing the ring at rows 2 and 10 and the middle street at the signal on (6, 6).
  m.traffic = {vehicle({{2, 2}, {2, 10}, {10, 10}, {10, 2}}, "sedan", 2),
               vehicle({{0, 6}, {12, 6}}, "bus", 3, 10.0)};
  m.landmarks = {{{5, 5}, "gazebo"}};
  // The coordinate must stay on the t cell of the grid, which the E8 leg drives over.
  m.overrides = {pickup_value({2, 7}, 0, "score")};
  m.fuel = 11;
  m.seconds = 45;
  m.tips = {};
  // The first two orders end on the stops at (2, 10) and (10, 2). The third climbs column 6 over
  // the can at (8, 6) to the gem at (4, 6), then returns S2 to the middle street; without the gem,
  // E4N4E6 would do, 14 steps instead of 18.
  m.solutions = {plan("classic", {"E2N4E8", "S8W8", "E4N6S2E6"})};
  return m;
}

}  // namespace

std::vector<MapDesign> chapter_three_maps() {
  // Lists the maps in chapter order, ending with the midnight ring; the vector is built anew on
  // each call.
  return {estacao_da_lua(),    largo_da_capela(), caminho_do_celeiro(),
          bosque_da_neblina(), refugio_da_neve(), anel_da_meia_noite()};
}

}  // namespace velmor::content
