// Chapter 2, the rail and market quarters: traps and penalty items, oil on the market street,
// a pass through a crate wall, a bus that halts at its stop on a misty bridge, a third stop with
// an extra order, and the ring road finale that joins signals, crossings, stops and fuel.

#include "map_design.h"
#include "palettes.h"

namespace velmor::content {

namespace {

MapDesign terminal_das_oficinas() {
  MapDesign m;
  m.id = "cidade_terminal_das_oficinas";
  m.name = "Terminal das Oficinas";
  m.district = "Oficinas · Terminal";
  m.difficulty = "Normal";
  m.intro =
      "O atalho pelas oficinas está cheio de armadilhas. A volta pelo pátio é mais longa, "
      "mas leva às gemas.";
  m.grid = {
      "HJKHLZHJKH",  //
      "@..t...n.H",  //
      "H.HJH.HH.J",  //
      "K.n.H.HK.K",  //
      "L.H.t...$L",  //
      "Z.H.HHJH.Z",  //
      "V.g.....gV",  //
      "HJKXLZXJKH",  //
  };
  m.palette = city_palette();
  // The road search gives pickups no extra cost, and each of the 11-step roads to the goal crosses
  // the trap at (1, 3) or the one at (4, 4). These two waypoints force the yard loop instead: 6 +
  // 7 + 2 = 15 steps, past the gems at (6, 2) and (6, 8).
  m.route_via = {{6, 1}, {6, 8}};
  // Coordinates are zero-based row and column, and must hit the two 't' cells of the grid.
  // LevelBuilder::build() looks overrides up only while it reads a pickup cell, so after moving a
  // trap in the grid its override has to move too, or it silently stops applying.
  m.overrides = {pickup_value({1, 3}, 0, "fuel"), pickup_value({4, 4}, 0, "order_limit")};
  m.landmarks = {{{6, 5}, "station"}};
  m.fuel = 5;
  m.seconds = 30;
  m.tips = {
      {"armadilha", "pickup:trap", "Armadilha",
       "A armadilha tira 4 litros, pontos ou limita a próxima ordem a duas setas. Desvie "
       "quando puder."},
      {"item_negativo", "pickup:score_penalty", "Item negativo",
       "O item negativo desconta pontos. Ele não conta para a estrela dos itens."},
  };
  m.solutions = {plan("classic", {"E1S5E7N2"})};
  return m;
}

MapDesign feira_da_madrugada() {
  MapDesign m;
  m.id = "cidade_feira_da_madrugada";
  m.name = "Feira da Madrugada";
  m.district = "Mercado Central · Feira";
  m.difficulty = "Normal";
  m.intro =
      "A feira lava a rua de madrugada: o óleo faz a van derrapar uma casa para trás. "
      "O bônus dobra a próxima moeda.";
  m.theme = "night";
  m.lighting = "night";
  m.grid = {
      "HJKHLZHJK",  //
      "@..co.m.Q",  //
      "HJH.HJH.J",  //
      "KLH...c.K",  //
      "LZH.HJH.L",  //
      "ZV$.c...Z",  //
      "TGYTGYTGY",  //
  };
  m.palette = city_palette();
  m.landmarks = {{{4, 5}, "market_stall"}, {{2, 5}, "gazebo"}};
  m.fuel = 6;
  m.seconds = 35;
  m.tips = {
      {"oleo", "pickup:oil", "Óleo",
       "No óleo a van derrapa e volta uma casa antes da próxima seta. Programe uma seta a "
       "mais para passar."},
      {"bonus", "pickup:multiplier", "Bônus",
       "O bônus dobra os pontos do próximo item, mas só por alguns segundos."},
      {"moedas", "pickup:coins", "Moedas",
       "Moedas valem pontos como as gemas e contam para a estrela dos itens."},
  };
  // In row 1 the first E4 ends on the oil at column 4, which slides the van back to 3, so the
  // second E4 ends at 7 instead of in the wall at 8. S2W1 then reaches the coins at (3, 6) soon
  // after the multiplier at (1, 6), and E1S2W5 ends on the goal at (5, 2).
  m.solutions = {plan("classic", {"E4E4S2W1E1S2W5"})};
  return m;
}

MapDesign beco_dos_galpoes() {
  MapDesign m;
  m.id = "cidade_beco_dos_galpoes";
  m.name = "Beco dos Galpões";
  m.district = "Galpões · Beco";
  m.difficulty = "Normal";
  m.intro =
      "O beco está fechado por caixotes. Com o passe, a van atravessa um obstáculo e "
      "economiza gasolina.";
  m.grid = {
      "HJKHLZHJK",  //
      "@.p.X..gH",  //
      "HJH.HJH.J",  //
      "KLH.....K",  //
      "LZHJHJH.L",  //
      "ZVHJHJH$Z",  //
      "TGYTGYTGY",  //
  };
  m.palette = city_palette();
  m.landmarks = {{{3, 5}, "chest"}};
  m.fuel = 3;
  m.seconds = 30;
  m.tips = {
      {"passe", "pickup:obstacle_pass", "Passe",
       "O passe deixa a van atravessar um obstáculo sem bater. Ele vale para uma casa só."},
  };
  // The pass at (1, 2) is picked up before the crate wall X at (1, 4), so the plan can run
  // straight to (1, 7) and down to (5, 7). The stored route cannot do that, because the path
  // search treats X as a wall: it turns down column 3 and along row 3, also 11 steps.
  m.solutions = {plan("classic", {"E7S4"})};
  return m;
}

MapDesign ponte_do_observatorio() {
  MapDesign m;
  m.id = "cidade_ponte_do_observatorio";
  m.name = "Ponte do Observatório";
  m.district = "Orla · Observatório";
  m.difficulty = "Difícil";
  m.intro = "Neblina na orla. O ônibus para no ponto da avenida: atravesse enquanto ele espera.";
  m.theme = "coast";
  m.lighting = "mist";
  m.grid = {
      "HJKHLZHJKHL",  //
      "@.k......gH",  //
      "WW.WWWWW.WW",  //
      "WW.WWWWW.WW",  //
      "T.........T",  //
      "HJ.HJLZH.JH",  //
      "K........gK",  //
      "HJKHL$HJKHL",  //
  };
  m.palette = city_palette();
  TrafficDesign bus = vehicle({{4, 1}, {4, 9}}, "bus", 2, 9.0);
  bus.stop_at = {4, 5};
  // The halt is exported only when this is above 0; with 0, build() writes null for the vehicle
  // and stop_at is ignored. The stop at (4, 5) lies on the bus's own row, between its two
  // waypoints.
  bus.stop_beats = 4;
  m.traffic = {bus, vehicle({{4, 9}, {4, 1}}, "sedan", 2, 5.0)};
  m.landmarks = {{{5, 5}, "bus_stop"}, {{0, 9}, "lighthouse"}};
  m.fuel = 6;
  m.seconds = 16;
  m.tips = {
      {"parada", "traffic:bus", "Parada do ônibus",
       "O ônibus para alguns tempos no ponto. Use essa pausa para cruzar a avenida."},
      {"neblina", "road", "Neblina", "Com neblina o trânsito aparece tarde: planeje pelo ritmo."},
  };
  // E9 takes the gem at (1, 9), W1S5 crosses the avenue at (4, 8), E1 takes the gem at (6, 9), and
  // W4S1 ends on the goal at (7, 5). Changes to the traffic timing affect that crossing and need
  // the plan replayed.
  m.solutions = {plan("classic", {"E9W1S5E1W4S1"})};
  return m;
}

MapDesign quarteirao_dos_trilhos() {
  MapDesign m;
  m.id = "cidade_quarteirao_dos_trilhos";
  m.name = "Quarteirão dos Trilhos";
  m.district = "Trilhos · Quarteirão";
  m.difficulty = "Difícil";
  m.intro =
      "Três paradas: B, C e o destino. São três ordens IR; a ordem extra do beco dá uma "
      "folga.";
  m.grid = {
      "HJKHLZHJKHL",  //
      "@...1HJ...H",  //
      "HJK.HJK.K.H",  //
      "T.........T",  //
      "HJK.HJK.K.H",  //
      "L.x.HJL.2.Z",  //
      "HJKHLZHJK$H",  //
  };
  m.palette = city_palette();
  // These are the cells of stops '1' and '2', in that order. Without them the shortest road skips
  // both stops, and build() reports a stop that is not on the route. Stop '1' is a dead end, so
  // the route passes (1, 3) twice.
  m.route_via = {{1, 4}, {5, 8}};
  m.traffic = {vehicle({{3, 1}, {3, 9}}, "bus", 2)};
  m.landmarks = {{{4, 5}, "station"}};
  m.fuel = 6;
  m.seconds = 35;
  m.tips = {
      {"terceira_parada", "checkpoint", "Terceira parada",
       "Com duas paradas, B e C, a entrega usa as três ordens IR: uma até B, outra até C e a "
       "última até o destino."},
      {"ordem_extra", "pickup:extra_run", "Ordem extra",
       "A ordem extra soma uma ordem IR e também conta como item."},
  };
  // Each order ends at a stop: (1, 4), then (5, 8), then the goal at (6, 9). The W1E1 in the
  // second one is the side trip to the extra order at (5, 2).
  m.solutions = {plan("classic", {"E4", "W1S2S2W1E1N2E4S2E1", "E1S1"})};
  return m;
}

MapDesign anel_metropolitano() {
  MapDesign m;
  m.id = "cidade_anel_metropolitano";
  m.name = "Anel Metropolitano";
  m.district = "Metrópole · Anel Viário";
  m.difficulty = "Difícil";
  m.intro =
      "O anel da metrópole junta tudo: semáforos, faixas, ônibus e uma parada em B. "
      "Abasteça no caminho.";
  m.grid = {
      "HJKLZV.HJKLZV",  //
      "LZVQHJ.LZVQHJ",  //
      "QHg...+.=..LZ",  //
      "KL.VQH.KLZ.QH",  //
      "VQ.JKL.VQHgKL",  //
      "JK.ZVQ.JKL.VQ",  //
      "$k....+......",  //
      "HJ.LZV.HJK.ZV",  //
      "LZ=QHJ.LZV=HJ",  //
      "QH.KLZ.QHJ.LZ",  //
      "KL....+.f..QH",  //
      "VQHJKL.VQHJKL",  //
      "JKLZVQ@JKLZVQ",  //
  };
  // Turns the north-east corner of the ring, plain road in the drawing above, into stop B.
  m.grid[2][10] = '1';
  m.palette = city_palette();
  // The direct road is 12 steps, north to the middle crossing and then west. Going through three
  // ring corners makes it 28 and takes in stop B at (2, 10) and the fuel at (10, 8).
  m.route_via = {{10, 10}, {2, 10}, {2, 2}};
  // The sedan lists the ring corners in the opposite order to the route, so the two meet head-on.
  // The bus runs along row 6, which holds the goal.
  m.traffic = {vehicle({{2, 2}, {2, 10}, {10, 10}, {10, 2}}, "sedan", 2),
               vehicle({{6, 0}, {6, 12}}, "bus", 3, 4.0)};
  m.landmarks = {{{5, 7}, "fountain"}, {{7, 3}, "bus_stop"}};
  m.fuel = 7;
  m.seconds = 40;
  m.tips = {};
  m.solutions = {plan("classic", {"N2E4N8", "W8S4W2"})};
  return m;
}

}  // namespace

// The order here is the order of the chapter's levels in the written catalogue.
std::vector<MapDesign> chapter_two_maps() {
  return {terminal_das_oficinas(), feira_da_madrugada(),     beco_dos_galpoes(),
          ponte_do_observatorio(), quarteirao_dos_trilhos(), anel_metropolitano()};
}

}  // namespace velmor::content
