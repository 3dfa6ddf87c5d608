// Chapter 1, the old town: turns and walls, fuel and cans, the stop at B with clocks, traffic
// and signals, roadworks with holes, barricades and shields, and a night finale with crosswalks.

#include "map_design.h"
#include "palettes.h"

namespace velmor::content {

namespace {

// Cells are written (row, column) from zero at the top left. The intro promises three gems, which
// are the g cells at (0, 3), (2, 4) and (4, 1), so text and grid must change together.
MapDesign rua_das_janelas() {
  MapDesign m;
  m.id = "cidade_rua_das_janelas";
  m.name = "Rua das Janelas";
  m.district = "Centro Velho · Rua das Janelas";
  m.difficulty = "Fácil";
  m.intro = "Primeira entrega: siga a rua estreita, vire nas esquinas e pegue as três gemas.";
  m.grid = {
      "@..gJHLZ",  //
      "HJH.HVZL",  //
      "KHK.g..Q",  //
      "HJHHJ.HV",  //
      "Jg..:..H",  //
      "HZJHLH.Z",  //
      "TGTYTG$T",  //
  };
  m.palette = city_palette();
  // This cell is one step past the corner at (2, 5) where the plan turns south, so the van does
  // not drive over it.
  m.landmarks = {{{2, 6}, "bus_stop"}};
  m.fuel = 6;
  m.seconds = 40;
  m.tips = {
      {"setas_e_ir", "start", "Setas e IR",
       "Monte a rota com as setas, uma casa por seta, e aperte IR para a van sair."},
      {"paredes", "city:02_Edificios/Casas/Tiles_1x1/tile_obst_city_casa_baixa_a_1x1.glb",
       "Paredes", "Prédios não são rua: uma seta que leva a van contra uma parede custa uma vida."},
      {"gemas", "pickup:collectible", "Gemas",
       "Cada gema vale pontos. Pegue todas para ganhar a estrela dos itens."},
  };
  // A plan lists orders, each made of compass letters with step counts. This one takes 20 steps:
  // W4 leaves the way to $ to fetch the gem at (4, 1), and E5 comes back past the turn to (4, 6).
  // Without that trip the same road takes 12.
  m.solutions = {plan("classic", {"E3S2E2S2W4E5S2"}), plan("oneshot", {"E3S2E2S2W4E5S2"})};
  return m;
}

// The direct road E8N3 takes 11 steps but misses the can f at (1, 5) and two of the three gems.
MapDesign mercado_dos_arcos() {
  MapDesign m;
  m.id = "cidade_mercado_dos_arcos";
  m.name = "Mercado dos Arcos";
  m.district = "Centro Velho · Mercado";
  m.difficulty = "Fácil";
  m.intro = "O mercado fica no alto. O desvio pelos arcos tem gemas e uma bombona de gasolina.";
  m.grid = {
      "HJHKHLHZ$",  //
      "JH.g.f.H.",  //
      "HZ.HJHgJ.",  //
      "@.......g",  //
      "H.JHLH.KH",  //
      "Z......JH",  //
      "TGYTGYTGY",  //
  };
  m.palette = city_palette();
  // Lists the corners of the side road: it leaves the main street at (3, 2) and rejoins it at (3,
  // 6), taking 8 steps instead of 4. The corners must stay on road cells of the grid.
  m.branches = {detour({{3, 2}, {1, 2}, {1, 6}, {3, 6}}, 3)};
  m.landmarks = {{{5, 3}, "market_stall"}, {{5, 5}, "bakery"}};
  m.fuel = 3;
  m.seconds = 30;
  m.tips = {
      {"galoes", "pickup:fuel", "Litros",
       "Cada litro rende um movimento. Sem combustível a van para: pegue a bombona no caminho."},
      {"desvio", "road", "Desvio",
       "O desvio tracejado sai da rota e volta a ela. Percorrido até o fim, devolve segundos "
       "ao relógio."},
  };
  // E2 reaches the start of the detour, N2E4S2 drives it to the end, and E2N3 collects the last
  // gem at (3, 8) on the way to $.
  m.solutions = {plan("classic", {"E2N2E4S2E2N3"}), plan("oneshot", {"E2N2E4S2E2N3"})};
  return m;
}

MapDesign correios_da_praca() {
  MapDesign m;
  m.id = "cidade_correios_da_praca";
  m.name = "Correios da Praça";
  m.district = "Centro Velho · Praça dos Correios";
  m.difficulty = "Normal";
  m.intro =
      "Entregue primeiro em B, nos correios, e depois siga até o destino. O relógio dá "
      "segundos extras.";
  m.grid = {
      "HJKHLZH",  //
      "J.gkHJL",  //
      "H.H.HZH",  //
      "@..1..$",  //
      "HJ...KH",  //
      "TYGTGYT",  //
  };
  m.palette = city_palette();
  // This is the cell marked 1 in the grid, stop B; the mark and the coordinate have to move
  // together.
  m.route_via = {{3, 3}};
  // The gem and the clock k at (1, 3) both lie on this detour, so driving straight from (3, 1) to
  // B misses them.
  m.branches = {detour({{3, 1}, {1, 1}, {1, 3}, {3, 3}}, 2)};
  m.landmarks = {{{4, 3}, "fountain"}};
  m.fuel = 4;
  m.seconds = 16;
  m.tips = {
      {"ponto_b", "checkpoint", "Ponto B",
       "Passe por B antes do destino. Em B a van para e espera a próxima ordem IR."},
      {"relogio", "pickup:clock", "Relógio", "O relógio soma segundos ao tempo da entrega."},
      {"janela", "checkpoint", "Janela de entrega",
       "No modo Janela de Entrega, B só recebe em horários fixos: chegue cedo e espere, ou "
       "chegue na hora."},
  };
  // Two orders, because the van halts at B: the first ends exactly on (3, 3) after 7 steps, and
  // the second drives the last 3 to $.
  m.solutions = {plan("classic", {"E1N2E2S2", "E3"}), plan("delivery_window", {"E1N2E2S2", "E3"})};
  return m;
}

MapDesign avenida_do_semaforo() {
  MapDesign m;
  m.id = "cidade_avenida_do_semaforo";
  m.name = "Avenida do Semáforo";
  m.district = "Centro Velho · Avenida Central";
  m.difficulty = "Normal";
  m.intro =
      "A avenida tem trânsito nos dois sentidos. Espere o sinal fechar para os carros e "
      "atravesse.";
  m.grid = {
      "HJKH.HJKH",  //
      "Hg.H.HJLH",  //
      "JH.H.HJKH",  //
      "KH.H.HZJH",  //
      "@...+..g$",  //
      "HJKH.H.LH",  //
      "ZLHJ.HgZH",  //
      "HJKL.HJKH",  //
      "HJKH.HJKH",  //
  };
  m.palette = city_palette();
  // Both vehicles use the whole of column 4 in opposite directions and meet the van's street at
  // the signal on (4, 4), so column 4 must stay road from top to bottom.
  m.traffic = {vehicle({{0, 4}, {8, 4}}, "sedan"), vehicle({{8, 4}, {0, 4}}, "taxi", 0, 6.0)};
  m.fuel = 6;
  m.seconds = 40;
  m.tips = {
      {"transito", "traffic:sedan", "Trânsito",
       "Os carros repetem sempre o mesmo circuito. Observe o ritmo deles antes de apertar IR."},
      {"semaforo", "road:signal", "Semáforo",
       "O semáforo segura só os carros. A van passa direto: cruze quando o sinal deles "
       "estiver vermelho."},
  };
  // The first order fetches the gem at (1, 1) and stops on (4, 3), one cell short of the crossing.
  // The player can then wait for the signal before the second order crosses it and picks up the
  // gems at (6, 6) and (4, 7).
  m.solutions = {plan("classic", {"E2N3W1E1S3E1", "E3S2N2E2"})};
  return m;
}

MapDesign obra_do_canal() {
  MapDesign m;
  m.id = "cidade_obra_do_canal";
  m.name = "Obra do Canal";
  m.district = "Centro Velho · Canal";
  m.difficulty = "Normal";
  m.intro =
      "A rua do canal está em obras: há um buraco na pista e uma barricada na ponte. "
      "Pegue o escudo antes de atravessar.";
  m.theme = "coast";
  m.grid = {
      "HJKHLZHJK",  //
      "@.:.h.g.s",  //
      "HJ.HJKHLH",  //
      "KL.HZJHJH",  //
      "WWbWWWWWW",  //
      "HZ.JHLHZH",  //
      "JH.HKJHLH",  //
      "$..g.JHZH",  //
      "HJKHLZHJK",  //
  };
  m.palette = city_palette();
  m.fuel = 7;
  m.seconds = 40;
  m.landmarks = {{{7, 4}, "chest"}};
  m.tips = {
      {"buraco", "pickup:hole", "Buraco",
       "O buraco engole a próxima seta da fila. Programe uma seta a mais depois dele."},
      {"barricada", "pickup:barricade", "Barricada",
       "Passar pela barricada custa uma vida, mas a van segue em frente."},
      {"escudo", "pickup:shield", "Escudo",
       "O escudo absorve uma batida ou uma barricada. Guarde-o para a ponte."},
  };
  // Nine E arrows cover eight cells, because the hole at (1, 4) swallows one, and end on the
  // shield at (1, 8). W6 goes back over the hole at full length, so the plan counts on it taking
  // an arrow only once. S6 then crosses the barricade at (4, 2) with the shield in hand.
  m.solutions = {plan("classic", {"E9W6S6E1W3"})};
  return m;
}

MapDesign ultima_entrega() {
  MapDesign m;
  m.id = "cidade_ultima_entrega";
  m.name = "Última Entrega";
  m.district = "Centro Velho · Anel da Estação";
  m.difficulty = "Difícil";
  m.intro =
      "Última entrega da noite: o ônibus roda o anel e para nas faixas. Passe por B e "
      "chegue ao destino com gasolina de sobra.";
  m.lighting = "night";
  m.grid = {
      "HJKHLZHJKH",  //
      "J@..=...gJ",  //
      "K.HJKLZH.K",  //
      "L.HgZVJH.L",  //
      "Z.....1..Z",  //
      "V.HJ.KLH.V",  //
      "Q=HK.ZJH=Q",  //
      "T.HJkLVH.T",  //
      "G.f....$.G",  //
      "YTGYTGYTGY",  //
  };
  m.palette = city_palette();
  m.route_via = {{4, 6}};
  // The bus runs the outer ring, which includes the van's start at (1, 1) and all three
  // crosswalks. The sedan circles the lower left block and shares column 1 with the bus from row 4
  // to row 8.
  m.traffic = {
      vehicle({{1, 1}, {1, 8}, {8, 8}, {8, 1}}, "bus", 2),
      vehicle({{4, 1}, {4, 4}, {8, 4}, {8, 1}}, "sedan", 2, 10.0),
  };
  // Both cells are road that the plan drives through: S3 passes (2, 8) and S4 passes (5, 4).
  m.landmarks = {{{5, 4}, "bus_stop"}, {{2, 8}, "station"}};
  m.fuel = 7;
  m.seconds = 28;
  m.tips = {
      {"faixa", "road:crosswalk", "Faixa de pedestres",
       "Os carros esperam os pedestres na faixa. A van não para: aproveite essa pausa para "
       "passar."},
      {"onibus", "traffic:bus", "Ônibus",
       "O ônibus é comprido: deixe espaço antes de cruzar o caminho dele."},
  };
  // The first order ends on B at (4, 6). The second goes up to the gem at (3, 3) and back, takes
  // the clock at (7, 4) on S4, and turns west to the can at (8, 2) before E5 reaches $.
  m.solutions = {plan("classic", {"E7S3W2", "W3N1S1E1S4W2E5"})};
  return m;
}

}  // namespace

std::vector<MapDesign> chapter_one_maps() {
  // Runs from the first delivery to the last, as the intros tell it. The map functions are private
  // to this file, so a new one is returned only once it is listed here.
  return {rua_das_janelas(),     mercado_dos_arcos(), correios_da_praca(),
          avenida_do_semaforo(), obra_do_canal(),     ultima_entrega()};
}

}  // namespace velmor::content
