/*
 * Exercises the way maps travel between the editor and JSON files: the file id made from a title,
 * saving, duplicating, loading, the import check and the proposed export name. Tests that need an
 * editor root a RecordingEditor in a temporary folder, open it, call a controller operation with a
 * form based on screen_map, then compare the status message, the controller's map and the files on
 * disk. The temporary folder is declared before the editor that uses it, so it is destroyed after
 * that editor. Naming and import rules are checked directly through the static functions of
 * EditorMapFiles, mostly as tables of input and expected result.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "shell/atelier/editor_test_support.h"
#include "shell/atelier/main_map_editor_files.h"

namespace velmor::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace fs = std::filesystem;

// Takes a file id without its extension, so the result matches what file_id returns: "antigo"
// gives custom_maps/antigo.json under the temporary folder.
fs::path saved(const TempDir& dir, const std::string& name) {
  return dir.path() / "custom_maps" / (name + ".json");
}

Json read_json(const fs::path& path) { return Json::parse(read_text(path)); }

// The id is lower case, known accented letters lose their accent, a space becomes an underscore,
// and other signs are dropped. In the first row the dot between two spaces disappears, which
// leaves two underscores in a row. A title with nothing left after this, such as the empty one or
// "àèòù", gets a fixed fallback id, so a file name is never just ".json".
TEST(EditorFiles, FileIdTable) {
  struct Case {
    const char* title;
    const char* id;
  };
  std::vector<Case> cases = {
      {"Rivozariz · mapa novo", "rivozariz__mapa_novo"},
      {"àèòù", "mapa_personalizado"},
      {"", "mapa_personalizado"},
      {"Praça São João", "praca_sao_joao"},
      {"ÔNIBUS Ágil", "onibus_agil"},
      {"Mapa-01_final!", "mapa-01_final"},
      {"Ilha ñ 2", "ilha__2"},
      {"../../etc", "etc"},
  };
  for (const Case& c : cases) EXPECT_EQ(EditorMapFiles::file_id(c.title), c.id) << c.title;
}

TEST(EditorFiles, SaveAndLoadRoundTrip) {
  TempDir dir;
  RecordingEditor editor(dir.path());
  editor.open();
  // Makes one recorded edit before saving. Without it the later check that undo is still available
  // could not tell whether saving had cleared the history.
  editor.controller._edit_map_cell(4, 0, "pickup:fuel", editor.screen_map());
  Json form = editor.screen_map();
  // The spaces around the title must be gone from both the stored name and the id; otherwise the
  // id would begin and end with underscores.
  form["name"] = "  Rivozariz · mapa novo  ";
  editor.controller._save_editor_map(form);
  EXPECT_EQ(editor.message(),
            "Salvo neste dispositivo: custom_maps/rivozariz__mapa_novo.json. Encontre-o na aba "
            "Mapas → Abrir.");
  fs::path file = saved(dir, "rivozariz__mapa_novo");
  std::string text = read_text(file);
  EXPECT_THAT(text, HasSubstr("\n\t\"cols\": 5,"));  // one tab per level, keys sorted
  Json stored = Json::parse(text);
  EXPECT_EQ(stored["id"], "rivozariz__mapa_novo");
  EXPECT_EQ(stored["name"], "Rivozariz · mapa novo");
  EXPECT_EQ(stored["route"].size(), 7u);
  // Saving also updates the map in memory: the controller must hold the same id, trimmed name and
  // route as the file, not the raw form that was passed in.
  EXPECT_EQ(editor.controller.editor_map(), stored);
  EXPECT_TRUE(editor.can_undo);  // saving neither records nor clears
  EXPECT_THAT(editor.shown.back().saved, ElementsAre("rivozariz__mapa_novo"));

  // A second editor on the same folder shares no memory with the first, so what it shows can only
  // come from the file.
  RecordingEditor other(dir.path());
  other.open();
  // The name is accepted with its extension here and without it in other tests; both lead to the
  // same kind of lookup in custom_maps.
  other.controller._load_editor_map("rivozariz__mapa_novo.json");
  EXPECT_EQ(other.controller.editor_map(), stored);
  EXPECT_EQ(other.message(), "Mapa Rivozariz · mapa novo carregado.");
  // A load starts a fresh history, so undo cannot bring back the map that was open before it.
  EXPECT_FALSE(other.can_undo);
}

TEST(EditorFiles, SavingUnderATitleThatHasAFileReplacesIt) {
  TempDir dir;
  RecordingEditor editor(dir.path());
  editor.open();
  editor.controller._save_editor_map(editor.screen_map());
  // Changes the content but not the title, so both saves resolve to the same id. The landmark
  // count read back afterwards shows that the second save replaced the content of the first.
  editor.controller._edit_map_cell(4, 0, "landmark:well", editor.screen_map());
  editor.controller._save_editor_map(editor.screen_map());
  EXPECT_THAT(editor.controller._saved_map_names(), ElementsAre("rivozariz__mapa_novo"));
  EXPECT_EQ(read_json(saved(dir, "rivozariz__mapa_novo"))["landmarks"].size(), 2u);
  // The write went through a temporary file; none is left beside the map.
  int entries = 0;
  // The cast to void only marks the loop variable as used; the loop counts directory entries of
  // every kind, so a leftover under another name would raise the total above one.
  for (auto& entry : fs::directory_iterator(dir.path() / "custom_maps")) entries += 1, (void)entry;
  EXPECT_EQ(entries, 1);
}

// A long title gives a long but valid file name (up to 255 bytes with ".json"): it saves, and
// no temporary file stays beside it.
TEST(EditorFiles, ALongTitleSaves) {
  TempDir dir;
  RecordingEditor editor(dir.path());
  editor.open();
  // With ".json" the names are 243, 249 and 255 bytes long. The last one fills the usual 255-byte
  // limit for a file name, so a temporary name built by adding a suffix to the full name would no
  // longer fit. The shorter lengths cover names where a short suffix would still fit.
  for (size_t length : {238u, 244u, 250u}) {
    SCOPED_TRACE(length);
    Json form = editor.screen_map();
    form["name"] = std::string(length, 'm');
    editor.controller._save_editor_map(form);
    EXPECT_THAT(editor.message(), StartsWith("Salvo neste dispositivo: custom_maps/mmm"));
    EXPECT_TRUE(fs::exists(saved(dir, std::string(length, 'm'))));
  }
  int entries = 0;
  for (const auto& entry : fs::directory_iterator(dir.path() / "custom_maps")) {
    entries += 1, (void)entry;
  }
  // One file for each of the three titles.
  EXPECT_EQ(entries, 3);
}

TEST(EditorFiles, SaveFailuresAreReportedAndChangeNothing) {
  TempDir dir;
  RecordingEditor editor(dir.path());
  editor.open();
  Json before = editor.controller.editor_map();
  // Without a route nothing is written.
  Json cut = editor.screen_map();
  // The start is [4,2] on the bottom row of a five-row board, so these three walls close its
  // upper, left and right neighbours and no path can leave it.
  cut["walls"].push_back(cell(3, 2));
  cut["walls"].push_back(cell(4, 1));
  cut["walls"].push_back(cell(4, 3));
  editor.controller._save_editor_map(cut);
  EXPECT_EQ(editor.message(), "Corrija a rota antes de salvar: A e B precisam estar conectados.");
  // Even the folder must be absent, which pins the order: the route is checked before the disk is
  // touched.
  EXPECT_FALSE(fs::exists(dir.path() / "custom_maps"));

  // A folder where the file should go: the rename fails and the folder stays as it was.
  fs::create_directories(saved(dir, "rivozariz__mapa_novo"));
  // Uses the map captured before the walls were added, so the route check passes and the save gets
  // as far as the rename.
  editor.controller._save_editor_map(before);
  EXPECT_EQ(editor.message(), "Falha ao concluir a gravação do mapa.");
  EXPECT_TRUE(fs::is_directory(saved(dir, "rivozariz__mapa_novo")));

  // A file where the folder should go: nothing can be opened.
  TempDir blocked;
  // A regular file already holds the folder's name, so the folder cannot be created and no file
  // can be opened inside it. Only the start of the message is compared, which leaves the detail
  // after the colon free.
  write_text(blocked / "custom_maps", "not a folder");
  RecordingEditor elsewhere(blocked.path());
  elsewhere.open();
  elsewhere.controller._save_editor_map(elsewhere.screen_map());
  EXPECT_THAT(elsewhere.message(), StartsWith("Falha ao salvar o arquivo do mapa: "));
}

TEST(EditorFiles, DuplicatingPicksTheFirstFreeName) {
  TempDir dir;
  // Only the existence of this file matters, as it occupies the first candidate name; its content
  // is not a usable map.
  write_text(saved(dir, "mapa_novo__copia"), "{}");
  RecordingEditor editor(dir.path());
  editor.open();
  Json form = editor.screen_map();
  // An empty title falls back to "Mapa novo". The first copy would then be "Mapa novo · cópia"
  // with the id mapa_novo__copia, which is taken, so the number 2 is added to both title and id.
  form["name"] = "";
  // Carries the empty title into the controller's map and also records an edit, so the later check
  // on can_undo shows that duplicating clears the history.
  editor.controller._edit_map_cell(4, 0, "landmark:well", form);
  editor.controller._duplicate_editor_map(editor.screen_map());
  EXPECT_EQ(editor.controller.editor_map()["name"], "Mapa novo · cópia 2");
  EXPECT_EQ(editor.controller.editor_map()["id"], "mapa_novo__copia_2");
  EXPECT_EQ(editor.message(), "Cópia em edição. Use Salvar para guardar sem alterar o original.");
  EXPECT_FALSE(editor.can_undo);
  // The copy lives in memory until it is saved. The name is therefore chosen but not reserved on
  // disk.
  EXPECT_FALSE(fs::exists(saved(dir, "mapa_novo__copia_2")));
}

TEST(EditorFiles, LoadingFillsMissingKeysFromTheRoute) {
  TempDir dir;
  Json file = starter_with_route();
  for (const char* key : {"start", "goal", "pickups", "fuel_value", "initial_fuel"})
    file.erase(key);
  file["campaign_draft"] = Json{{"target", "x"}, {"revision", 2}, {"owner", "visitor"}};
  // Loading accepts a route cell written with reals and takes the start from it. The import check
  // is stricter and refuses a start written this way.
  file["route"][0] = Json::array({4.0, 2.0});
  write_text(saved(dir, "sem_inicio"), file.dump());
  RecordingEditor editor(dir.path());
  editor.open();
  editor.controller._load_editor_map("sem_inicio");
  const Json& map = editor.controller.editor_map();
  // The start comes from the first route cell and the goal from the last; the other erased keys
  // get defaults.
  EXPECT_EQ(map["start"], cell(4, 2));
  EXPECT_EQ(map["goal"], cell(0, 2));
  EXPECT_EQ(map["pickups"], Json::array());
  EXPECT_EQ(map["fuel_value"], 1);
  EXPECT_EQ(map["initial_fuel"], 5);
  EXPECT_EQ(map["fuel_unit"], "gallons");
  // A draft block found in the file is dropped on load, so it does not travel on with the edited
  // map.
  EXPECT_FALSE(map.contains("campaign_draft"));
}

TEST(EditorFiles, LoadRefusals) {
  TempDir dir;
  write_text(saved(dir, "lista"), "[1, 2]");
  write_text(saved(dir, "quebrado"), "{\"rows\": ");
  Json typed = starter_with_route();
  typed["rows"] = "x";
  write_text(saved(dir, "linhas_texto"), typed.dump());
  typed = starter_with_route();
  typed["walls"] = 5;
  write_text(saved(dir, "paredes"), typed.dump());
  typed = starter_with_route();
  typed["rows"] = 40;
  write_text(saved(dir, "enorme"), typed.dump());
  typed = starter_with_route();
  typed["wall_styles"].push_back(Json{{"at", cell(0, 0)}, {"style", "city:../../../etc/passwd"}});
  write_text(saved(dir, "peca_estranha"), typed.dump());
  // Places a valid map one level above custom_maps. If "../fora" were simply joined to the folder
  // it would load, so the case proves that the name itself is refused rather than that a file was
  // not found.
  write_text(dir.path() / "fora.json", starter_with_route().dump());

  struct Case {
    const char* name;
    std::string message;  // "" when the request is ignored without a message
  };
  // Two kinds of refusal: a plain name whose file is absent or unusable gets a message, while a
  // name that is not a plain file name is ignored silently. The latter covers separators, "..", a
  // leading space and a name that is empty once ".json" is removed.
  std::vector<Case> cases = {
      {"nenhum", "Não encontrei esse mapa salvo."},
      {"lista", "O arquivo do mapa é inválido."},
      {"quebrado.json", "O arquivo do mapa é inválido."},
      {"linhas_texto", "O arquivo do mapa tem um campo inválido: rows."},
      {"paredes", "O arquivo do mapa tem um campo inválido: walls."},
      {"enorme", "O arquivo do mapa tem um campo inválido: rows."},
      {"peca_estranha", "Este mapa usa uma peça que o jogo não conhece: city:../../../etc/passwd."},
      {"../fora", ""},
      {"..", ""},
      {"sub/lista", ""},
      {" lista", ""},
      {".json", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingEditor editor(dir.path());
    editor.open();
    Json before = editor.controller.editor_map();
    // Messages arrive with a refresh, so an unchanged count of refreshes shows that the request
    // was ignored without a word.
    size_t refreshes = editor.shown.size();
    editor.controller._load_editor_map(c.name);
    if (c.message.empty()) {
      EXPECT_EQ(editor.shown.size(), refreshes);
    } else {
      EXPECT_EQ(editor.message(), c.message);
    }
    // Holds for both kinds of refusal: the open map stays as it was.
    EXPECT_EQ(editor.controller.editor_map(), before);
  }
}

TEST(EditorFiles, ASavedMapWithTrafficOffTheBoardStillLoads) {
  TempDir dir;
  Json file = starter_with_route();
  // The second cell, [9,9], lies outside the five by five board. Loading tolerates this so the map
  // can still be opened, while the import check on the same map refuses it.
  file["traffic"] = Json::array({Json::array({cell(0, 0), cell(9, 9)})});
  write_text(saved(dir, "antigo"), file.dump());
  RecordingEditor editor(dir.path());
  editor.open();
  editor.controller._load_editor_map("antigo");
  EXPECT_EQ(editor.message(), "Mapa Rivozariz · mapa novo carregado.");
  EXPECT_FALSE(EditorMapFiles::is_importable(editor.controller.editor_map()));
}

TEST(EditorFiles, ImportCheckTable) {
  struct Case {
    const char* name;
    std::function<void(Json&)> change;
    std::string reason;  // "" when accepted
  };
  // Builds one decorative vehicle around a given route. The case that calls it must capture by
  // reference, as this is a local variable.
  auto loop = [](Json route) {
    return Json{
        {"route", route}, {"kind", "sedan"}, {"speed", 0.42}, {"phase", 0.0}, {"direction", 1}};
  };
  // Each row breaks one rule of an otherwise accepted map, so the reason can be traced to that
  // change. Rows and columns count from 0, so on this board [0,5] and [5,0] are the first cells
  // outside. A missing size gives the same reason as one out of range.
  std::vector<Case> cases = {
      {"the starter map", [](Json&) {}, ""},
      {"a null traffic stop",
       [](Json& m) {
         m["traffic"] = Json::array({Json::array({cell(0, 0), cell(0, 1)})});
         m["traffic_stops"] = Json::array({nullptr});
       },
       ""},
      {"not a record", [](Json& m) { m = Json::array(); }, "O arquivo não contém um mapa."},
      {"an unknown biome", [](Json& m) { m["biome"] = "deserto"; },
       "O ambiente do mapa (bioma, iluminação ou peças de bioma) não é válido."},
      {"a tip without text",
       [](Json& m) {
         m["phase_tips"] = Json::array(
             {Json{{"id", "t"}, {"asset", "pickup:fuel"}, {"title", "T"}, {"text", " "}}});
       },
       "As dicas da fase não são válidas."},
      {"nine decorative vehicles",
       [&](Json& m) {
         m["decorative_traffic"] = Json::array();
         for (int i = 0; i < 9; ++i) {
           m["decorative_traffic"].push_back(loop(Json::array({cell(4, 3), cell(4, 4)})));
         }
       },
       "O trânsito decorativo não é válido para este mapa."},
      {"rows 16", [](Json& m) { m["rows"] = 16; },
       "O mapa precisa ter de 3 a 15 linhas e colunas."},
      {"no cols", [](Json& m) { m.erase("cols"); },
       "O mapa precisa ter de 3 a 15 linhas e colunas."},
      {"a goal off the board", [](Json& m) { m["goal"] = cell(0, 5); },
       "Início e destino precisam ficar dentro do mapa."},
      {"a cell written with reals",
       [](Json& m) {
         m["start"] = Json::array({4.0, 2.0});
       },
       "Início e destino precisam ficar dentro do mapa."},
      {"landmarks as a record", [](Json& m) { m["landmarks"] = Json::object(); },
       "O campo landmarks precisa ser uma lista."},
      {"a wall off the board", [](Json& m) { m["walls"].push_back(cell(5, 0)); },
       "Há obstáculos fora do mapa."},
      {"a finish of another kind",
       [](Json& m) {
         m["road_finishes"] = Json::array({Json{{"at", cell(0, 0)}, {"kind", "mud"}}});
       },
       "Há peças, decorações, itens ou acabamentos incompletos ou fora do mapa."},
      {"an empty footprint", [](Json& m) { m["wall_styles"][0]["footprint"] = Json::array(); },
       "Há peças, decorações, itens ou acabamentos incompletos ou fora do mapa."},
      {"a checkpoint on the goal",
       [](Json& m) {
         m["checkpoints"] = Json::array({Json{{"at", cell(0, 2)}}});
       },
       "A parada B precisa ficar dentro do mapa, fora do início e do destino."},
      {"a traffic cycle of one cell",
       [](Json& m) { m["traffic"] = Json::array({Json::array({cell(0, 0)})}); },
       "Cada veículo do trânsito precisa de pelo menos duas casas dentro do mapa."},
      {"a traffic stop off the board",
       [](Json& m) {
         // The cycle itself is valid, with two cells on the board, so the refusal must come from
         // the stop at [7,7]. The same cycle with a null stop is accepted above.
         m["traffic"] = Json::array({Json::array({cell(0, 0), cell(0, 1)})});
         m["traffic_stops"] = Json::array({Json{{"at", cell(7, 7)}}});
       },
       "Há paradas de trânsito fora do mapa."},
      {"a detour off the board",
       [](Json& m) {
         m["branches"] = Json::array({Json{{"path", Json::array({cell(0, 0), cell(0, 9)})}}});
       },
       "Há desvios com menos de duas casas ou fora do mapa."},
      {"a kit model that does not exist",
       [](Json& m) { m["wall_styles"][0]["style"] = "city:02_Edificios/nada.glb"; },
       "Este mapa usa uma peça que o jogo não conhece: city:02_Edificios/nada.glb."},
      {"a landmark outside the kit",
       [](Json& m) { m["landmarks"][0]["asset"] = "city:/etc/hosts"; },
       "Este mapa usa uma peça que o jogo não conhece: city:/etc/hosts."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new copy for each row, so that one change cannot leak into the next case.
    Json map = starter_with_route();
    c.change(map);
    EXPECT_EQ(EditorMapFiles::import_refusal(map).text(), c.reason);
    // Both entry points must agree: an empty reason means importable, and a reason means not.
    EXPECT_EQ(EditorMapFiles::is_importable(map), c.reason.empty());
  }
}

TEST(EditorFiles, SavedNamesAndExportedNames) {
  TempDir dir;
  for (const char* name : {"b.json", "a.json", "notes.txt", "c.json.tmp"}) {
    write_text(dir / name, "{}");
  }
  // Names come back sorted and without their extension, although b was written first. The text
  // file and the one ending in ".json.tmp" are left out, since ".json" has to be the final
  // extension.
  EXPECT_THAT(EditorMapFiles::saved_map_names(dir.path()), ElementsAre("a", "b"));
  EXPECT_TRUE(EditorMapFiles::saved_map_names(dir / "missing").empty());
  // Each of the four signs outside the permitted set becomes one underscore, so the length of the
  // id is kept.
  EXPECT_EQ(EditorMapFiles::exported_file_name(Json{{"id", "a:b/c?d%e"}}), "a_b_c_d_e.json");
  EXPECT_EQ(EditorMapFiles::exported_file_name(Json::object()), "mapa.json");
  // A map id from outside reaches the proposed name only in the safe subset: a NUL once cut the
  // name short ("a\0_.._b.json" wrote "a").
  EXPECT_EQ(EditorMapFiles::exported_file_name(Json{{"id", std::string("a\0/../b", 7)}}),
            "a__.._b.json");
  // The leading dot and both slashes become underscores while the other dots stay, so the result
  // is a single file name that does not start with a dot.
  EXPECT_EQ(EditorMapFiles::exported_file_name(Json{{"id", "../../.bashrc"}}),
            "_._.._.bashrc.json");
  EXPECT_EQ(EditorMapFiles::exported_file_name(Json{{"id", "rivozariz__mapa_novo"}}),
            "rivozariz__mapa_novo.json");
}

}  // namespace
}  // namespace velmor::testing
