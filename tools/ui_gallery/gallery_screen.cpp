/*
 * Fills a UI root with a fixed set of sample controls and then brings them into the states a
 * screenshot should show. build_gallery loads the fonts, installs one theme, and lays out a
 * backdrop, three cards and a closed dialog. pose_gallery runs afterwards on the same tree: it
 * finds some samples by their node names, so a name changed in one function must change in the
 * other. It needs a finished layout before it can aim the pointer, and lays out again once the
 * popups are open.
 */
#include "gallery_screen.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/render/image.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/drop_down.h"
#include "engine/ui/flow_container.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/message_dialog.h"
#include "engine/ui/panel.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/slider.h"
#include "engine/ui/style_box_flat.h"
#include "engine/ui/text_edit.h"
#include "engine/ui/texture_cache.h"
#include "engine/ui/texture_rect.h"
#include "engine/ui/toggle_switch.h"
#include "presentation/ui/velmor_ui.h"

namespace velmor::ui_gallery {

using namespace velmor::ui;

namespace {

// The toolkit's controls in the game's colours, so the screenshot shows real styles.
constexpr Color INK = Toy::INK;
constexpr Color CREAM = Toy::CREAM;
constexpr Color CREAM_DEEP = Toy::CREAM_DEEP;
constexpr Color PAPER_EDGE = Toy::PAPER_EDGE;
constexpr Color TERRACOTTA = Toy::TERRACOTTA;
constexpr Color TERRACOTTA_DARK = Toy::TERRACOTTA_DARK;
constexpr Color SEA = Toy::SEA;
constexpr Color SUN = Toy::SUN;
// Ties the palette to the text and card colours in the header, which the screenshot test shares: a
// palette change stops the build here until the header follows.
static_assert(INK == Color::from_rgb24(INK_RGB) && CREAM == Color::from_rgb24(CARD_RGB));

// A missing main font costs a warning and falls back to the default font, so the gallery still
// builds. A missing symbol font is passed over without a message, and the text font then comes
// back with no fallback added.
FontRef load_font(const std::string& file) {
  std::string error;
  FontRef font = Font::load("assets/fonts/" + file, &error);
  if (!font) {
    log::warning("gallery font missing: " + error);
    return default_font();
  }
  // The fallback serves characters the text font lacks; the samples use symbols such as ★, ⏱ and
  // →.
  if (auto symbols = FontFace::load_file("assets/fonts/DejaVuSans.ttf", &error))
    font->add_fallback(symbols);
  return font;
}

// Takes one margin for left and right (mx) and one for top and bottom (my). Each call makes a new
// box, so a caller can add borders and shadows to its own without touching another style.
StyleBoxFlatRef box(Color fill, float radius, float mx, float my) {
  auto b = std::make_shared<StyleBoxFlat>();
  b->bg_color = fill;
  b->set_corner_radius_all(radius);
  b->set_content_margin(SIDE_LEFT, mx);
  b->set_content_margin(SIDE_RIGHT, mx);
  b->set_content_margin(SIDE_TOP, my);
  b->set_content_margin(SIDE_BOTTOM, my);
  return b;
}

// A warm light look close to the game's menus, so the screenshot shows real styles.
ThemeRef gallery_theme(const FontRef& body, const FontRef& bold) {
  auto t = std::make_shared<Theme>();
  t->default_font = body;
  t->default_font_size = 17;
  t->set_color("Label", "font_color", INK);
  // The thick bottom border and the shadow make a button look raised. The pressed box below starts
  // from the same shape, then thins that border from 4 to 1 and drops the shadow, so it looks
  // pushed in.
  auto button = [&](Color fill, Color edge) {
    auto normal = box(fill, 14, 16, 8);
    normal->border_color = edge;
    normal->border_width[SIDE_BOTTOM] = 4;
    normal->shadow_color = Color(0.28f, 0.14f, 0.05f, 0.36f);
    normal->shadow_size = 4;
    normal->shadow_offset = Vec2(0, 3);
    return normal;
  };
  t->set_stylebox("Button", "normal", button(CREAM_DEEP, PAPER_EDGE));
  t->set_stylebox("Button", "hover", button(CREAM_DEEP.lightened(0.5f), PAPER_EDGE));
  auto pressed = button(CREAM_DEEP.darkened(0.1f), PAPER_EDGE);
  pressed->border_width[SIDE_BOTTOM] = 1;
  pressed->shadow_size = 0;
  t->set_stylebox("Button", "pressed", pressed);
  // The same object serves both states, so a later change to the pressed box shows in both.
  t->set_stylebox("Button", "hover_pressed", pressed);
  auto disabled = box(Color::from_rgb24(0xE4D7BC), 14, 16, 8);
  t->set_stylebox("Button", "disabled", disabled);
  auto focus = std::make_shared<StyleBoxFlat>();
  // Without a centre the box is just a ring, and the button's own fill stays visible under it.
  focus->draw_center = false;
  focus->border_color = SUN;
  focus->set_border_width_all(3);
  focus->set_corner_radius_all(16);
  // The box grows by 3 on each side and its border is 3 wide, so the ring lies around the button
  // and does not cover its face.
  focus->set_expand_margin_all(3);
  t->set_stylebox("Button", "focus", focus);
  for (const char* c : {"font_color", "font_hover_color", "font_pressed_color",
                        "font_hover_pressed_color", "font_focus_color"})
    t->set_color("Button", c, INK);
  t->set_color("Button", "font_disabled_color", Color::from_rgb24(0x9A8A70));
  t->set_font("Button", "font", bold);
  t->set_color("CheckBox", "check_color", SEA);
  t->set_color("ToggleSwitch", "check_color", SEA);
  t->set_icon("CheckBox", "checked", load_texture("assets/ui/check_on.svg"));
  t->set_icon("CheckBox", "unchecked", load_texture("assets/ui/check_off.svg"));
  t->set_icon("ToggleSwitch", "checked", load_texture("assets/ui/switch_on.svg"));
  t->set_icon("ToggleSwitch", "unchecked", load_texture("assets/ui/switch_off.svg"));
  t->set_color("Button", "icon_disabled_color", Color(1, 1, 1, 0.55f));
  // The same colour as the card fill, since the scroll sample lies on a card.
  t->set_color("ScrollContainer", "fade_color", CREAM);
  // A ticked box counts as pressed (build_gallery ticks them with set_pressed), so pressed is as
  // transparent as normal and the fill marks hover alone. All five states share the same margins,
  // which keeps the text from shifting when the state changes.
  for (const char* type : {"CheckBox", "ToggleSwitch"}) {
    t->set_stylebox(type, "normal", box(colors::TRANSPARENT, 10, 6, 4));
    t->set_stylebox(type, "hover", box(CREAM_DEEP, 10, 6, 4));
    t->set_stylebox(type, "pressed", box(colors::TRANSPARENT, 10, 6, 4));
    t->set_stylebox(type, "hover_pressed", box(CREAM_DEEP, 10, 6, 4));
    t->set_stylebox(type, "disabled", box(colors::TRANSPARENT, 10, 6, 4));
  }
  // Set for the PanelContainer type, so the panels that card() makes pick it up with no override
  // of their own. Radius and shadow offset come from the header, so the test measures the same
  // shape that is drawn here.
  auto card = box(CREAM, CARD_RADIUS, 22, 18);
  card->border_color = PAPER_EDGE;
  card->set_border_width_all(3);
  card->shadow_color = Color(0.08f, 0.04f, 0.01f, 0.55f);
  card->shadow_size = 16;
  card->shadow_offset = Vec2(0, CARD_SHADOW_OFFSET);
  t->set_stylebox("PanelContainer", "panel", card);
  auto field = box(Color(1, 1, 1), 10, 10, 7);
  field->border_color = PAPER_EDGE;
  field->set_border_width_all(2);
  t->set_stylebox("LineEdit", "normal", field);
  t->set_stylebox("LineEdit", "read_only", box(CREAM_DEEP, 10, 10, 7));
  t->set_color("LineEdit", "font_color", INK);
  t->set_color("LineEdit", "caret_color", TERRACOTTA_DARK);
  t->set_color("LineEdit", "placeholder_color", INK.with_alpha(0.45f));
  t->set_color("LineEdit", "selection_color", SUN.with_alpha(0.45f));
  t->set_stylebox("Slider", "track", box(PAPER_EDGE, 4, 0, 4));
  t->set_stylebox("Slider", "track_fill", box(TERRACOTTA, 4, 0, 4));
  t->set_color("Slider", "knob_color", TERRACOTTA_DARK);
  t->set_color("Slider", "knob_disabled_color", PAPER_EDGE);
  t->set_stylebox("ProgressBar", "background", box(PAPER_EDGE.with_alpha(0.55f), 8, 0, 0));
  t->set_stylebox("ProgressBar", "fill", box(SUN, 8, 0, 0));
  t->set_color("ProgressBar", "font_color", INK);
  // Popups are dark, unlike the cards, so the text colours for MessageDialog and ChoiceList below
  // are near white. Change the fill and those colours together.
  auto popup = box(Color::from_rgb24(0x16424F), 18, 18, 16);
  popup->shadow_color = Color(0, 0, 0, 0.45f);
  popup->shadow_size = 14;
  popup->shadow_offset = Vec2(0, 6);
  t->set_stylebox("Popup", "panel", popup);
  t->set_color("MessageDialog", "font_color", Color::from_rgb24(0xFFFDF7));
  t->set_stylebox("ChoiceList", "hover", box(SEA.with_alpha(0.5f), 8, 10, 4));
  t->set_color("ChoiceList", "font_color", Color::from_rgb24(0xFFFDF7));
  return t;
}

// A square copy of a texture at `side` pixels (box-filtered), for small button icons.
TextureRef scaled(const TextureRef& source, int side) {
  // A missing or invalid source gives a null texture, which the caller must be ready to pass on.
  if (!source || !source->valid()) return nullptr;
  Image full(source->width, source->height);
  // Copies the whole pixel array into an image sized from width and height, so the two must agree;
  // a longer array would run past the image's end.
  std::copy(source->pixels.begin(), source->pixels.end(), full.data());
  // Both sides become `side`, so a source that is not square comes out stretched.
  Image small = full.resized(side, side);
  auto out = std::make_shared<Texture>(side, side);
  std::copy(small.data(), small.data() + small.byte_size(), out->pixels.begin());
  out->source = source->source;
  return out;
}

// Size and font are overrides on this one label; its colour still comes from the theme's Label
// entry.
Label* heading(Control* parent, const std::string& text, const FontRef& bold) {
  auto* l = parent->make_child<Label>(text, "Heading");
  l->add_theme_font_override("font", bold);
  l->add_theme_font_size_override("font_size", 24);
  return l;
}

// Uses the theme's body font, smaller than the default 17, and the ink colour at 70 % so that it
// stands back from the samples it describes.
Label* caption(Control* parent, const std::string& text) {
  auto* l = parent->make_child<Label>(text, "Caption");
  l->add_theme_font_size_override("font_size", 14);
  l->add_theme_color_override("font_color", INK.with_alpha(0.7f));
  return l;
}

// Places a panel by its column, counted from 0, and returns the box inside it, to which callers
// add their samples. Column 1 starts at 24 + 1 * (396 + 18) = 438 and ends at 834; column 2 runs
// from 852 to 1248, within the 1280 canvas. The node name counts from 1, so column 0 is "Card1".
VBoxContainer* card(Control* root, int column, const std::string& title, const FontRef& bold) {
  auto* panel = root->make_child<PanelContainer>("Card" + std::to_string(column + 1));
  float left = CARD_LEFT + column * (CARD_WIDTH + CARD_GAP);
  panel->set_offset(SIDE_LEFT, left);
  panel->set_offset(SIDE_RIGHT, left + CARD_WIDTH);
  panel->set_offset(SIDE_TOP, CARD_TOP);
  panel->set_offset(SIDE_BOTTOM, CARD_BOTTOM);
  panel->set_clip_contents(false);
  auto* column_box = panel->make_child<VBoxContainer>("Column");
  column_box->add_theme_constant_override("separation", 10);
  heading(column_box, title, bold);
  return column_box;
}

}  // namespace

// The backdrop is added before the cards so that they are drawn over it, and the dialog comes last
// so that it lies over the cards.
void build_gallery(UiRoot& root) {
  FontRef body = load_font("Poppins-Medium.ttf");
  FontRef bold = load_font("Poppins-Bold.ttf");
  root.set_theme(gallery_theme(body, bold));
  auto* back = root.make_child<ColorRect>(Color::from_rgb24(BACKGROUND_RGB), "Backdrop");
  back->set_anchors_preset(LayoutPreset::FULL_RECT);
  // The backdrop covers the whole root; ignoring the mouse keeps it from taking pointer events.
  back->set_mouse_filter(MouseFilter::IGNORE);

  // ---- buttons and toggles
  VBoxContainer* a = card(&root, 0, "Botões", bold);
  caption(a, "Normal · hover · pressionado · desativado · foco");
  auto* grid = a->make_child<GridContainer>("ButtonStates");
  // Six buttons in three columns make two rows: normal, pressed and disabled above; focus, icon
  // and hover below.
  grid->set_columns(3);
  grid->add_theme_constant_override("h_separation", 8);
  grid->add_theme_constant_override("v_separation", 12);
  grid->make_child<Button>("Normal", "Normal");
  auto* pressed = grid->make_child<Button>("Ativo", "Pressed");
  // Toggle mode lets the button stay down with no pointer holding it.
  pressed->set_toggle_mode(true);
  pressed->set_pressed(true);
  auto* disabled = grid->make_child<Button>("Inativo", "Disabled");
  disabled->set_disabled(true);
  // Looks like a normal button until pose_gallery finds it by this name and gives it the focus.
  grid->make_child<Button>("Foco", "Focused");
  auto* with_icon = grid->make_child<Button>("Ícone", "WithIcon");
  with_icon->set_icon(scaled(load_texture("assets/ui/check_on.svg"), 20));
  // Last in the grid so its tooltip falls below the other samples.
  auto* hover = grid->make_child<Button>("Hover", "Hover");
  hover->set_tooltip_text("Dica: um toque longo mostra isto");
  auto* primary = a->make_child<Button>("Entregar agora →", "Primary");
  auto prim = std::make_shared<StyleBoxFlat>();
  prim->bg_color = TERRACOTTA;
  prim->border_color = TERRACOTTA_DARK;
  prim->border_width[SIDE_BOTTOM] = 6;
  prim->set_corner_radius_all(22);
  prim->set_content_margin(SIDE_LEFT, 28);
  prim->set_content_margin(SIDE_RIGHT, 28);
  prim->set_content_margin(SIDE_TOP, 12);
  // The bottom margin is 18 against 12 at the top because the bottom border takes 6: the text then
  // sits 12 from both edges of the face above that border.
  prim->set_content_margin(SIDE_BOTTOM, 18);
  prim->shadow_color = Color(0.28f, 0.14f, 0.05f, 0.36f);
  prim->shadow_size = 6;
  prim->shadow_offset = Vec2(0, 4);
  // Replaces the normal box alone; hover, pressed and the other states still use the theme's
  // Button boxes.
  primary->add_theme_stylebox_override("normal", prim);
  primary->add_theme_color_override("font_color", CREAM);
  primary->add_theme_font_size_override("font_size", 20);

  caption(a, "Caixas e chaves");
  auto* checks = a->make_child<FlowContainer>("Checks");
  checks->add_theme_constant_override("h_separation", 8);
  checks->make_child<CheckBox>("Som");
  auto* on = checks->make_child<CheckBox>("Música");
  on->set_pressed(true);
  auto* off_dis = checks->make_child<CheckBox>("Bloqueado");
  off_dis->set_disabled(true);
  auto* switches = a->make_child<FlowContainer>("Switches");
  switches->add_theme_constant_override("h_separation", 8);
  switches->make_child<ToggleSwitch>("Vibração");
  auto* sw_on = switches->make_child<ToggleSwitch>("Tela cheia");
  sw_on->set_pressed(true);
  auto* sw_dis = switches->make_child<ToggleSwitch>("Fixo");
  // On and disabled together, the counterpart of the check box above that is disabled while off.
  sw_dis->set_pressed(true);
  sw_dis->set_disabled(true);

  caption(a, "Grupo exclusivo e lista");
  auto* segmented = a->make_child<HBoxContainer>("Segmented");
  // One group shared by the three buttons makes the choice exclusive. "Normal" is pressed after it
  // has joined, so the group is already in place when the choice is made.
  auto group = std::make_shared<ButtonGroup>();
  for (const char* t : {"Fácil", "Normal", "Difícil"}) {
    auto* b = segmented->make_child<Button>(t);
    b->set_button_group(group);
    b->set_h_size_flags(SIZE_EXPAND_FILL);
    if (std::string(t) == "Normal") b->set_pressed(true);
  }
  auto* drop = a->make_child<DropDown>("Language");
  // Language names are shown in their own language, so they must not go through the translation
  // tables.
  drop->set_auto_translate(false);
  drop->set_icon_max_width(28);
  // The menu is a control of its own, so the spacing is set on it and again on the closed
  // drop-down.
  drop->menu()->add_theme_constant_override("h_separation", 8);
  drop->add_theme_constant_override("h_separation", 8);
  // Pairs the text shown with the name of a flag picture under assets/ui/languages, without its
  // extension. The order matters: pose_gallery highlights the item at index 1, "Español (España)".
  const std::pair<const char*, const char*> languages[] = {{"Português (Brasil)", "br"},
                                                           {"Español (España)", "es"},
                                                           {"Français (France)", "fr"},
                                                           {"English", "global"}};
  for (const auto& [text, flag] : languages)
    drop->add_item(text, texture_cache().load(std::string("assets/ui/languages/") + flag + ".svg"));

  // ---- values and text fields
  VBoxContainer* b = card(&root, 1, "Valores e campos", bold);
  caption(b, "Controle deslizante (ativo, somente leitura)");
  auto* slider = b->make_child<Slider>();
  slider->set_value(35);
  auto* locked = b->make_child<Slider>();
  locked->set_value(70);
  locked->set_editable(false);
  caption(b, "Progresso: vazio, 65 %, cheio");
  for (double v : {0.0, 65.0, 100.0}) {
    auto* bar = b->make_child<ProgressBar>();
    bar->set_value(v);
    // The bar at 65 is 26 high to make room for its percentage; the empty and the full bar stay at
    // 12 with no text. The exact comparison holds because v is copied straight from the list.
    bar->set_custom_minimum_size(Vec2(0, v == 65.0 ? 26 : 12));
    bar->set_show_percentage(v == 65.0);
  }
  caption(b, "Campos: texto, vazio, senha, seleção, leitura");
  auto* name = b->make_child<LineEdit>("Name");
  name->set_text("Velmor Drift");
  auto* empty = b->make_child<LineEdit>("Empty");
  empty->set_placeholder("Nome do jogador");
  auto* secret = b->make_child<LineEdit>("Secret");
  secret->set_text("segredo");
  secret->set_secret(true);
  auto* selected = b->make_child<LineEdit>("Selected");
  selected->set_text("Selecione esta parte");
  // Covers "esta parte": the first of those letters is at index 10, and 20 is the length of the
  // whole text, so the selection runs to its end.
  selected->select(10, 20);
  auto* readonly = b->make_child<LineEdit>("ReadOnly");
  readonly->set_text("Somente leitura");
  readonly->set_editable(false);
  auto* notes = b->make_child<TextEdit>("Notes");
  notes->set_text("Primeira linha\nSegunda linha ★\nTerceira →");
  // Takes the height the other samples leave free in the card.
  notes->set_v_size_flags(SIZE_EXPAND_FILL);

  // ---- labels, images, scroll and popups
  VBoxContainer* c = card(&root, 2, "Rótulos e imagens", bold);
  auto* wrapped = c->make_child<Label>(
      "Texto longo com quebra inteligente: as linhas quebram entre palavras e uma "
      "palavraextremamentelongaquenãocabenalinha é partida.",
      "Wrapped");
  wrapped->set_autowrap(AutowrapMode::WORD_SMART);
  auto* cut = c->make_child<Label>(
      "Um texto cortado com reticências quando não cabe na largura disponível do cartão",
      "Ellipsis");
  cut->set_ellipsis(true);
  auto* glyphs = c->make_child<Label>("★ ☆ ⚠ ▼ → ‹ › ⏱ ∞ · −", "Glyphs");
  glyphs->add_theme_font_size_override("font_size", 28);
  glyphs->set_horizontal_alignment(HAlign::CENTER);
  auto* centred = c->make_child<Label>("Centralizado, contorno", "Outlined");
  centred->set_horizontal_alignment(HAlign::CENTER);
  centred->add_theme_color_override("font_color", CREAM);
  centred->add_theme_constant_override("outline_size", 3);
  centred->add_theme_color_override("font_outline_color", TERRACOTTA_DARK);
  auto* images = c->make_child<HBoxContainer>("Images");
  images->add_theme_constant_override("separation", 8);
  for (const char* icon : {"assets/ui/check_on.svg", "assets/ui/check_off.svg"}) {
    auto* tr = images->make_child<TextureRect>(load_texture(icon));
    // The picture's own size no longer counts, so the minimum size below decides: 40 x 40 whatever
    // the file's size.
    tr->set_ignore_texture_size(true);
    tr->set_stretch_mode(StretchMode::FIT_CENTERED);
    tr->set_custom_minimum_size(Vec2(40, 40));
  }
  for (Color sw :
       {TERRACOTTA, SEA, SUN, Color::from_rgb24(0x6FA044), Color::from_rgb24(0xC94F6D)}) {
    auto* rect = images->make_child<ColorRect>(sw);
    // A plain colour has no content to give it a size, so without this minimum it could shrink to
    // nothing.
    rect->set_custom_minimum_size(Vec2(28, 40));
  }
  auto* panel = images->make_child<Panel>("Panel");
  // The theme has a panel box for PanelContainer but none for Panel, so this sample brings its
  // own.
  panel->add_theme_stylebox_override("panel", box(CREAM_DEEP, 8, 0, 0));
  panel->set_custom_minimum_size(Vec2(40, 40));
  caption(c, "Rolagem (arraste para rolar)");
  auto* scroll = c->make_child<ScrollContainer>("Scroll");
  // Eight buttons with margins of 8 above and below need 128 for the margins alone, more than
  // these 110, so there is something to scroll.
  scroll->set_custom_minimum_size(Vec2(0, 110));
  scroll->set_horizontal_scroll_mode(ScrollMode::DISABLED);
  scroll->add_theme_color_override("bar_color", INK.with_alpha(0.5f));
  auto* list = scroll->make_child<VBoxContainer>("List");
  for (int i = 1; i <= 8; ++i) list->make_child<Button>("Entrega " + std::to_string(i));
  scroll->set_scroll(Vec2(0, 30));

  // A dialog, shown without taking the focus so the focus sample keeps its ring.
  auto* dialog = root.make_child<ConfirmDialog>("Dialog");
  dialog->set_exclusive(false);
  dialog->set_title("Sair da partida?");
  dialog->set_text("O progresso desta entrega será perdido.");
  // The theme draws labels in dark ink, which would be hard to read on the dark popup, so both
  // labels get the near-white colour.
  dialog->title_label()->add_theme_color_override("font_color", Color::from_rgb24(0xFFFDF7));
  dialog->message_label()->add_theme_color_override("font_color", Color::from_rgb24(0xFFFDF7));
}

// Call it after build_gallery, on the tree that holds this root, because the pointer event and the
// frames go through that tree.
void pose_gallery(UiRoot& root, SceneTree& tree) {
  // Without this pass the controls have no final rectangles, and the hover position below is taken
  // from one.
  root.update_layout();
  // Gives null for a name that is absent or is not a Control; the sample is then skipped and the
  // others are still posed.
  auto find = [&](const char* name) { return dynamic_cast<Control*>(root.find_descendant(name)); };
  // The drop-down open, with its second item highlighted.
  if (auto* drop = dynamic_cast<DropDown*>(find("Language"))) {
    drop->show_menu();
    drop->menu()->set_highlighted(1);
  }
  if (Control* f = find("Focused")) f->grab_focus();
  if (Control* h = find("Hover")) {
    // Pointer events are in window coordinates and rectangles in canvas units, hence the
    // conversion. The centre of the button is a point surely inside it.
    Vec2 at = root.to_window(h->global_rect().center());
    // The pointer then rests while four frames of 0.2 pass, 0.8 seconds in all, given as numbers
    // so that no real waiting is needed.
    tree.push_input(InputEvent::mouse_motion(at, Vec2(0.0f)));
    // Long enough for the tooltip to appear.
    for (int i = 0; i < 4; ++i) tree.process_frame(0.2);
  }
  if (auto* dialog = dynamic_cast<ConfirmDialog*>(root.find_descendant("Dialog"))) {
    // Sets the dialog 20 inside the third card on both sides: 24 + 2 * 414 + 20 = 872, and a width
    // of 356 ends at 1228, where the card ends at 1248.
    float left = CARD_LEFT + 2 * (CARD_WIDTH + CARD_GAP) + 20;
    dialog->popup(Rect2(left, 560, CARD_WIDTH - 40, 0));
  }
  // Places what was opened since the first pass, so the screenshot can be taken straight away.
  root.update_layout();
}

}  // namespace velmor::ui_gallery
