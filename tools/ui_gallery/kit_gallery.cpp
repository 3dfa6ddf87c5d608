/*
 * Builds one page of sample widgets in three sections, then poses it for display. Small helpers
 * make the containers, buttons, toggles and chips; the section functions fill them with fixed
 * texts and values, and the page builder sets the sections side by side, or stacked in a scroller
 * when narrow. The width flag is shared state that must be set before any button is made.
 * Filled-in texts are resolved while building, so the locale has to be applied first. Posing comes
 * after building, because it finds its targets by node name.
 */
#include "kit_gallery.h"

#include <string>
#include <vector>

#include "engine/core/text_util.h"
#include "engine/ui/check_box.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/flow_container.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/texture_rect.h"
#include "engine/ui/toggle_switch.h"
#include "presentation/ui/localization.h"
#include "presentation/ui/velmor_ui.h"

namespace velmor::ui_gallery {

using namespace velmor::ui;

namespace {

constexpr Color BACKDROP = Color::from_rgb24(0x33505C);
constexpr float HUD_WIDTH = 290;
constexpr float BUTTONS_WIDTH = 450;
// Phone-width pages give the buttons narrower side margins, as the game's portrait screens do.
bool narrow_page = false;
constexpr float GAP = 14;

// A small caption naming what a row shows; it is the gallery's, not the game's, so it is not
// translated.
void caption(Control* parent, const std::string& text, Color color = Toy::INK_SOFT) {
  // The last two arguments differ from call to call in this file; automatic translation is turned
  // off separately on the next line, so that a caption is never looked up as a key.
  auto* l = parent->add_child(Toy::label(text, Toy::T_CAPTION, color, false, true));
  l->set_auto_translate(false);
}

// Returns the new container so that a caller can override the separation again: the toggles, for
// example, replace the 10 set here with 6.
VBoxContainer* column(Control* parent) {
  auto* c = parent->make_child<VBoxContainer>("Column");
  c->add_theme_constant_override("separation", 10);
  return c;
}

// A paper card holding a column.
VBoxContainer* card(Control* parent, const std::string& name) {
  // The panel becomes the direct child of the parent, but the inner column is what the caller
  // gets. Rows therefore go inside the padding, while the page builder later sizes the panel
  // itself.
  auto* panel = parent->make_child<PanelContainer>(name);
  panel->add_theme_stylebox_override("panel", Toy::card_box(28, 20));
  return column(panel);
}

HBoxContainer* row(Control* parent, float gap = Toy::S1) {
  auto* r = parent->make_child<HBoxContainer>("Row");
  r->add_theme_constant_override("separation", gap);
  return r;
}

// Used for pills and HUD chips, whose total width may exceed a narrow section; the same gap
// applies between items and between wrapped lines.
FlowContainer* flow(Control* parent) {
  auto* f = parent->make_child<FlowContainer>("Flow");
  f->add_theme_constant_override("h_separation", Toy::S1);
  f->add_theme_constant_override("v_separation", Toy::S1);
  return f;
}

// On a narrow page the margin is capped at 12, never raised: the default 20 becomes 12, while the
// 10 and 8 passed by the HUD stay as they are. The node name is separate from the text so that
// posing can find a button whatever its label says.
Button* kit_button(Control* parent, const std::string& text, const char* kind, const char* name,
                   float font = 18, float height = 52, float margin = 20) {
  auto* b = parent->add_child(
      Toy::button(text, kind, font, height, narrow_page ? std::min(margin, 12.0f) : margin));
  b->set_name(name);
  return b;
}

// T must be constructible from its text and accept the kit's toggle style, as the check box and
// the switch do. The state is set without a signal, so building the page triggers no handler.
template <typename T>
T* toggle(Control* parent, const std::string& text, bool on, bool disabled, bool compact) {
  auto* t = parent->make_child<T>(text);
  Toy::style_toggle(*t, compact ? 36 : 48, compact ? 14 : 16, compact);
  t->set_pressed_no_signal(on);
  t->set_disabled(disabled);
  t->set_h_size_flags(SIZE_EXPAND_FILL);
  return t;
}

// The count only selects the plural form; the numbers shown come from args. In "%d de %d entregas"
// the args are 5 and 18 and the count is 18, so the wording agrees with the total.
std::string filled(const std::string& key, std::vector<text::FillArg> args, int64_t count) {
  return text::fill(Localization::plural(key, count), args);
}

void buttons_card(Control* parent) {
  VBoxContainer* c = card(parent, "ButtonsCard");
  caption(c, "buttons: primary, secondary, soft, ghost");
  GridContainer* grid = c->make_child<GridContainer>("Kinds");
  grid->set_columns(2);
  grid->add_theme_constant_override("h_separation", Toy::S1);
  grid->add_theme_constant_override("v_separation", Toy::S1);
  for (Button* b :
       {kit_button(grid, "JOGAR", "primary", "Primary"),
        kit_button(grid, "CONTINUAR", "secondary", "Secondary"),
        kit_button(grid, "OPÇÕES", "soft", "Soft"), kit_button(grid, "VOLTAR", "ghost", "Ghost")})
    b->set_h_size_flags(SIZE_EXPAND_FILL);
  caption(c, "hover, pressed, disabled");
  HBoxContainer* states = row(c);
  // Built as an ordinary button. It gets its hover look only when posing sends a mouse motion to
  // its centre, which finds it by this name, so the two must change together.
  kit_button(states, "AJUDA", "soft", "Hovered")->set_h_size_flags(SIZE_EXPAND_FILL);
  Button* pressed = kit_button(states, "MAPAS", "soft", "Pressed");
  // Toggle mode lets the button hold its pressed state with no pointer on it.
  pressed->set_toggle_mode(true);
  pressed->set_pressed_no_signal(true);
  pressed->set_h_size_flags(SIZE_EXPAND_FILL);
  Button* off = kit_button(states, "REJOGAR", "primary", "Disabled");
  off->set_disabled(true);
  off->set_h_size_flags(SIZE_EXPAND_FILL);

  caption(c, "toggles: check boxes and switches");
  VBoxContainer* toggles = column(c);
  toggles->add_theme_constant_override("separation", 6);
  toggle<CheckBox>(toggles, "PHASE_TIPS_AUTOMATIC", true, false, false);
  toggle<CheckBox>(toggles, "PHASE_TIPS_HIDE_THIS", false, false, false);
  toggle<ToggleSwitch>(toggles, "OPTIONS_FOLLOW_VEHICLE", true, false, false);
  toggle<ToggleSwitch>(toggles, "OPTIONS_ANDROID_HAPTICS", false, true, false);

  caption(c, "segmented rows");
  c->add_child(Toy::segmented({"PAISAGEM", "RETRATO", "ORIENTATION_AUTO"}, 0, nullptr));
  c->add_child(Toy::segmented({"DESKTOP", "MOBILE"}, 1, nullptr));
}

void pieces_card(Control* parent) {
  VBoxContainer* c = card(parent, "PiecesCard");
  // The heading needs a callback; an empty one keeps its button inert here.
  Toy::pause_heading(
      *c, "ENDLESS_TIPS", [] {}, "PauseInfo");
  c->add_child(Toy::label("Veja. Lembre. Planeje. Dirija.", Toy::T_HEADING, Toy::INK, true));
  c->add_child(Toy::label(
      "Faça entregas pela cidade. Memorize o caminho, planeje as ordens e chegue ao destino.",
      Toy::T_LABEL, Toy::INK_SOFT));
  auto* next = c->add_child(
      Toy::label(text::fill(Localization::text("A seguir: %s"), {std::string("Rua das Janelas")}),
                 Toy::T_CAPTION, Toy::INK_SOFT, false, false));
  // The sentence is already translated and filled, so it must not be looked up again as if it were
  // a key. The same holds for the other filled labels.
  next->set_auto_translate(false);

  // The home menu's progress panel: heading, count and bar.
  auto* inset = c->make_child<PanelContainer>("Journey");
  inset->add_theme_stylebox_override("panel", Toy::inset_box(22, 14));
  VBoxContainer* journey = column(inset);
  journey->add_theme_constant_override("separation", 8);
  HBoxContainer* head = row(journey);
  auto* title =
      head->add_child(Toy::label("Sua jornada", Toy::T_LABEL, Toy::INK_SOFT, true, false));
  title->set_h_size_flags(SIZE_EXPAND_FILL);
  auto* count =
      head->add_child(Toy::label(filled("%d de %d entregas", {int64_t{5}, int64_t{18}}, 18),
                                 Toy::T_LABEL, Toy::TERRACOTTA_DARK, true, false));
  count->set_auto_translate(false);
  // Uses the same 5 and 18 as the count above, so the bar should be a little over a quarter full.
  journey->add_child(Toy::progress_bar(5, 18));
  caption(c, "progress: empty range (max 0), over the maximum");
  HBoxContainer* bars = row(c);
  // Plain division would give 0/0, which is not a number, and 3/2 = 1.5, past the end of the bar.
  // Only the first pair names its type, since the list's element type is deduced from it.
  for (auto [value, maximum] : {std::pair{0.0, 0.0}, {3.0, 2.0}})
    bars->add_child(Toy::progress_bar(value, maximum))->set_h_size_flags(SIZE_EXPAND_FILL);

  caption(c, "badges and pills");
  HBoxContainer* badges = row(c, 12);
  badges->add_child(Toy::badge("3"));
  badges->add_child(Toy::badge("\u2605", 56, Toy::SEA, Toy::CREAM, 28));
  badges->add_child(Toy::badge("B", 44, Toy::SUN, Toy::INK, 22));
  FlowContainer* pills = flow(c);
  pills->add_child(Toy::pill("DISPONÍVEL"));
  pills->add_child(Toy::pill("CONCLUÍDA", Toy::LEAF, Toy::CREAM));
  pills->add_child(Toy::pill("MODE_COMING_SOON", Toy::BERRY, Toy::CREAM));

  HBoxContainer* band = Toy::result_score_band(*c, "RESULT_SHARE_SCORE", false);
  // If no descendant has this name, or it is not a label, the cast gives null and the band keeps
  // its own value.
  if (auto* value = dynamic_cast<Label*>(band->find_descendant("ResultScoreValue"))) {
    value->set_text("1336");
    value->set_auto_translate(false);
  }
  auto* deliveries = band->add_child(Toy::label(
      filled("RESULT_ENDLESS_DELIVERIES", {int64_t{3}}, 3), Toy::T_LABEL, Toy::CREAM, true, false));
  deliveries->set_auto_translate(false);
  // Keeps the label at its own height, centred in the band.
  deliveries->set_v_size_flags(SIZE_SHRINK_CENTER);
}

// One metric chip of the HUD: a tinted icon and its value.
void chip(Control* parent, const std::string& icon, const std::string& value, Color tint) {
  auto* panel = parent->make_child<PanelContainer>("Chip");
  panel->add_theme_stylebox_override("panel", Toy::hud_chip_box());
  HBoxContainer* r = row(panel, 6);
  auto* image = r->make_child<TextureRect>(Toy::hud_icon(icon));
  // With the texture's own size ignored, the 22 by 22 minimum below decides the space the icon
  // takes, whatever the size of the picture.
  image->set_ignore_texture_size(true);
  image->set_stretch_mode(StretchMode::FIT_CENTERED);
  image->set_custom_minimum_size(Vec2(22, 22));
  image->set_self_modulate(tint);
  auto* l = r->add_child(Toy::hud_label(value, 15, Toy::WARM_WHITE, true));
  l->set_autowrap(AutowrapMode::OFF);
  l->set_auto_translate(false);
}

// Unlike the two cards, this section has no paper panel: its column is the direct child of the
// page content and lies on the dark backdrop, hence the cream captions.
void hud_column(Control* parent) {
  VBoxContainer* c = column(parent);
  c->add_theme_constant_override("separation", 12);
  caption(c, "the play HUD", Toy::CREAM);
  auto* bar = c->make_child<PanelContainer>("HudBar");
  bar->add_theme_stylebox_override("panel", Toy::hud_bar_box());
  VBoxContainer* inside = column(bar);
  FlowContainer* chips = flow(inside);
  chip(chips, "score", "1240", Toy::SUN);
  chip(chips, "fuel", filled("%d L", {int64_t{12}}, 12), Color::from_rgb24(0xFF8A1F));
  chip(chips, "orders", "\u25cf\u25cf\u25cb", Color::from_rgb24(0xB99BFF));
  chip(chips, "time", "0:24", Color::from_rgb24(0x7DE8DE));
  chip(chips, "lives", "3/3", Color::from_rgb24(0xFF8A7A));
  inside->add_child(Toy::progress_bar(12, 24));

  auto* queue = c->make_child<PanelContainer>("Queue");
  queue->add_theme_stylebox_override("panel", Toy::hud_bar_box(16, 10));
  VBoxContainer* q = column(queue);
  q->add_theme_constant_override("separation", 8);
  q->add_child(Toy::hud_label("SUA PRÓXIMA ORDEM · SETAS / WASD", 12, Toy::CREAM, true));
  HBoxContainer* arrows = row(q, 6);
  int index = 0;
  for (const char* arrow : {"\u2192\u00d74", "\u2193", "\u2190"}) {
    auto* panel = arrows->make_child<PanelContainer>("ArrowChip");
    // The index rises here, before the label's colour is chosen. For the first arrow the box test
    // sees 0 and the colour test sees 1, so both pick the highlighted look; for the second they
    // see 1 and 2, and both fail.
    panel->add_theme_stylebox_override("panel", Toy::arrow_chip_box(index++ == 0));
    auto* l =
        panel->add_child(Toy::hud_label(arrow, 16, index == 1 ? Toy::INK : Toy::WARM_WHITE, true));
    l->set_autowrap(AutowrapMode::OFF);
    l->set_auto_translate(false);
  }
  auto* feedback = q->add_child(
      Toy::hud_label(Localization::message("Item 3/4 · +250 pontos. · Ordem extra: +1 ordem IR."),
                     14, Toy::WARM_WHITE));
  feedback->set_auto_translate(false);
  auto* fuel = q->add_child(Toy::hud_label(
      text::fill(Localization::text("FUEL_QUEUE"), {int64_t{6}, int64_t{6}, int64_t{18}}), 12,
      Color::from_rgb24(0x8EB3BA)));
  fuel->set_auto_translate(false);
  toggle<ToggleSwitch>(q, "Câmera do carro", true, false, true);
  toggle<CheckBox>(q, "Ver rotas do trânsito", false, false, true);
  toggle<ToggleSwitch>(q, "Câmera do carro", false, true, true);

  HBoxContainer* controls = row(c);
  kit_button(controls, "IR  \u25b6", "primary", "Go", 16, 46, 10)
      ->set_h_size_flags(SIZE_EXPAND_FILL);
  kit_button(controls, "DESFAZER", "soft", "Undo", 14, 46, 8)->set_h_size_flags(SIZE_EXPAND_FILL);
  kit_button(controls, "LIMPAR", "soft", "Clear", 14, 46, 8)->set_h_size_flags(SIZE_EXPAND_FILL);

  caption(c, "direction pad (portrait sizes)", Toy::CREAM);
  HBoxContainer* pad = row(c);
  for (const char* arrow : {"\u2190", "\u2191", "\u2193", "\u2192"}) {
    auto* b = pad->make_child<Button>(arrow);
    // The size is a fixed portrait screen rather than the real window, so the pad looks the same
    // on wide and narrow pages.
    Toy::style_portrait_direction(*b, Vec2(390, 844));
    // The button shows only an arrow glyph, so it gets a name in words for assistive tools.
    b->set_accessibility_name(Toy::direction_accessibility(arrow));
  }
}

}  // namespace

void build_kit_gallery(UiRoot& root, bool narrow) {
  // Must come before the sections are built, since each button reads it once, on creation.
  narrow_page = narrow;
  root.set_theme(Toy::make_theme());
  auto* back = root.make_child<ColorRect>(BACKDROP, "Backdrop");
  back->set_anchors_preset(LayoutPreset::FULL_RECT);
  // The backdrop fills the whole window, so it must not take pointer events.
  back->set_mouse_filter(MouseFilter::IGNORE);

  auto* margin = root.make_child<MarginContainer>("Page");
  margin->set_anchors_preset(LayoutPreset::FULL_RECT);
  for (const char* side : {"margin_left", "margin_top", "margin_right", "margin_bottom"})
    margin->add_theme_constant_override(side, narrow ? 12 : 16);
  Control* content;
  if (narrow) {
    auto* scroll = margin->make_child<ScrollContainer>("Scroll");
    // Without sideways scrolling the column has to fit the page width, so flows wrap instead of
    // running off the edge.
    scroll->set_horizontal_scroll_mode(ScrollMode::DISABLED);
    scroll->add_theme_color_override("bar_color", Toy::CREAM.with_alpha(0.5f));
    // Matches the backdrop, so content fades into the page at the scroller's edges.
    scroll->add_theme_color_override("fade_color", BACKDROP);
    auto* col = scroll->make_child<VBoxContainer>("Sections");
    col->add_theme_constant_override("separation", 16);
    col->set_h_size_flags(SIZE_EXPAND_FILL);
    content = col;
  } else {
    auto* cols = margin->make_child<HBoxContainer>("Columns");
    cols->add_theme_constant_override("separation", GAP);
    content = cols;
  }
  // The order matters: the wide layout below addresses the sections by position.
  buttons_card(content);
  pieces_card(content);
  hud_column(content);
  if (!narrow) {
    // The buttons card takes what its rows need, the HUD a phone-like strip, the pieces the rest.
    std::vector<Control*> cols;
    // The content was created above and holds just the three sections, so indices 0 to 2 exist. A
    // section added to the content needs its own sizing here.
    for (size_t i = 0; i < content->child_count(); ++i)
      if (auto* c = dynamic_cast<Control*>(content->child(i))) cols.push_back(c);
    // Each section keeps its own height at the top instead of stretching to the tallest.
    for (Control* c : cols) c->set_v_size_flags(SIZE_SHRINK_BEGIN);
    cols[0]->set_custom_minimum_size(Vec2(BUTTONS_WIDTH, 0));
    // Only this section expands. On a canvas 1280 wide, margins take 32 and gaps 28; with the
    // neighbours at 450 and 290, 480 is left for it. Those two widths are minimums, so wider
    // content would reduce it.
    cols[1]->set_h_size_flags(SIZE_EXPAND_FILL);
    cols[2]->set_custom_minimum_size(Vec2(HUD_WIDTH, 0));
  }
}

void pose_kit_gallery(UiRoot& root, SceneTree& tree, float scroll) {
  // Positions must be known before the scroll offset and the hover point can be worked out.
  root.update_layout();
  // The scroller exists only on the narrow page; on the wide one the offset is ignored.
  if (auto* s = dynamic_cast<ScrollContainer*>(root.find_descendant("Scroll"))) {
    s->set_scroll(Vec2(0, scroll));
    // Scrolling moves the hovered sample, so the layout is refreshed before its position is read.
    root.update_layout();
  }
  if (auto* hovered = dynamic_cast<Control*>(root.find_descendant("Hovered"))) {
    // The rectangle is in canvas units but the event needs window coordinates, and the two can
    // differ when the canvas is scaled.
    Vec2 at = root.to_window(hovered->global_rect().center());
    tree.push_input(InputEvent::mouse_motion(at, Vec2(0.0f)));
  }
  if (auto* page = dynamic_cast<Control*>(root.find_descendant("Page")))
    Toy::confirm_pause_home(*page, [] {});
  // Frames for the end-of-frame focus and for the layout to settle.
  for (int i = 0; i < 2; ++i) tree.process_frame(0.016);
  root.update_layout();
}

}  // namespace velmor::ui_gallery
