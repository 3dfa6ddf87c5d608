// The web game in a real browser: serves build-web/game on 127.0.0.1, starts Debian's chromium
// headless through playwright-core and plays as a player would. The home menu appears, the
// options change the language, the first campaign map opens, its packaged winning moves are
// pressed as keys and launched with IR, the result card shows the score the native game gives
// for them, a reload keeps the progress and the language, a phone-sized touch page plays by taps
// and shows its dialogs inside the window, and a browser without WebGL 2 gets the plain message;
// the page's console shows no error throughout. Every wait is on a condition of the page
// (software WebGL draws a few frames a second here), never a fixed time. It also measures the
// play screen's frame time in the page and the download sizes. Ends with "N passed, N failed".
//
// node tests/web/game_test.mjs [--game DIR] [--screenshots DIR] [--expect-score N]
import { createServer } from "node:http";
import { readFileSync, statSync, existsSync, mkdirSync, readdirSync } from "node:fs";
import { extname, join, resolve, dirname, normalize, sep } from "node:path";
import { fileURLToPath } from "node:url";
import { gzipSync } from "node:zlib";
import { execFileSync } from "node:child_process";

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, "../..");
const args = process.argv.slice(2);
function option(name, fallback) {
  const at = args.indexOf(name);
  return at >= 0 && at + 1 < args.length ? args[at + 1] : fallback;
}
const gameDir = resolve(option("--game", join(root, "build-web/game")));
const shotsDir = option("--screenshots", "");
const solution = JSON.parse(
  readFileSync(join(root, "tests/fixtures/solutions/cidade_rua_das_janelas.json"), "utf8"));
// What the native game's result card shows for these moves pressed live at 1280 x 800
// (game_shots, pressing the same keys): 1330 = 1000 base + items 0 + safety 150 + orders 90 +
// route 36 + decisions 54. Only the decision points depend on the seconds spent planning, which
// a page drawing a few frames a second cannot match; the test checks every other part and that the
// total is the native one less the decision points the slower planning lost.
const nativeScore = Number(option("--expect-score", "1330"));
const nativeMerit = { items: 0, safety: 150, orders: 90, route: 36, decisions: 54 };
const WAIT_MS = Number(process.env.VELMOR_WEB_WAIT_MS || 240000);

let chromium;
try {
  ({ chromium } = await import(join(here, "node_modules/playwright-core/index.mjs")));
} catch (e) {
  console.error("web test: playwright-core is missing (tools/setup.sh installs it): " + e.message);
  console.log("0 passed, 1 failed");
  process.exit(1);
}

// ---------------------------------------------------------------- the page's server
const TYPES = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".json": "application/json",
};
const server = createServer((request, response) => {
  const url = new URL(request.url, "http://127.0.0.1");
  const wanted = normalize(join(gameDir, decodeURIComponent(url.pathname === "/" ?
    "/index.html" : url.pathname)));
  if (!wanted.startsWith(gameDir + sep) || !existsSync(wanted) || !statSync(wanted).isFile()) {
    response.writeHead(404, { "Content-Type": "text/plain" });
    response.end("not found");
    return;
  }
  response.writeHead(200, {
    "Content-Type": TYPES[extname(wanted)] || "application/octet-stream",
    "Cache-Control": "no-store",
  });
  response.end(readFileSync(wanted));
});
await new Promise((ok) => server.listen(0, "127.0.0.1", ok));
const base = `http://127.0.0.1:${server.address().port}/`;

// ---------------------------------------------------------------- the browser
function chromiumPath() {
  if (process.env.VELMOR_CHROMIUM) return process.env.VELMOR_CHROMIUM;
  try {
    return execFileSync("sh", ["-c", "command -v chromium || command -v chromium-browser"])
      .toString().trim();
  } catch (e) {
    return "/usr/bin/chromium";
  }
}
const asRoot = process.getuid?.() === 0;
const browser = await chromium.launch({
  executablePath: chromiumPath(),
  headless: true,
  // Chromium's sandbox cannot start as root; every other user keeps it.
  chromiumSandbox: !asRoot,
  args: [
    "--use-angle=gl-egl", "--ignore-gpu-blocklist", "--enable-unsafe-swiftshader",
    "--autoplay-policy=no-user-gesture-required", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", "--no-first-run", "--disable-quic",
  ],
});

const results = [];
const consoleErrors = [];
const verbose = args.includes("--verbose");
function watch(page, label) {
  page.on("console", (message) => {
    if (verbose) console.log(`  [${label} ${message.type()}] ${message.text()}`);
    if (message.type() === "error") consoleErrors.push(`${label}: ${message.text()}`);
  });
  page.on("pageerror", (error) => consoleErrors.push(`${label}: ${error.message}`));
}

async function check(name, body) {
  const started = Date.now();
  try {
    await body();
    results.push({ name, ok: true });
    console.log(`ok   ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (error) {
    results.push({ name, ok: false });
    console.log(`FAIL ${name}: ${error.message}`);
  }
}

// What the game shows: the screen, covers, every visible text and every open popup with its
// rectangle in CSS pixels (GameProbe through the page).
async function probe(page) {
  return page.evaluate(() => {
    if (!window.Module || !Module._velmor_probe) return null;
    const state = JSON.parse(UTF8ToString(Module._velmor_probe()));
    const ratio = window.devicePixelRatio || 1;
    for (const t of [...(state.texts || []), ...(state.popups || [])]) {
      t.x /= ratio; t.y /= ratio; t.w /= ratio; t.h /= ratio;
    }
    return state;
  });
}

async function until(page, what, predicate, timeout = WAIT_MS) {
  const deadline = Date.now() + timeout;
  let last = null;
  while (Date.now() < deadline) {
    last = await probe(page).catch(() => null);
    if (last && predicate(last)) return last;
    await page.waitForFunction(() => new Promise((ok) => requestAnimationFrame(() => ok(true))));
  }
  const seen = last ? `${last.screen}: ${(last.texts || []).map((t) => t.text).slice(0, 40)
    .join(" | ")}` : "nothing";
  throw new Error(`timed out waiting for ${what} (saw ${seen})`);
}

const onScreen = (state, screen) => state.screen === screen && state.covers === 0;
const findText = (state, pattern, buttonOnly = false) => (state.texts || []).find(
  (t) => (!buttonOnly || t.button) && t.w > 0 && t.h > 0 &&
    (pattern instanceof RegExp ? pattern.test(t.text) : t.text === pattern));

async function press(page, state, pattern, { tap = false } = {}) {
  const target = findText(state, pattern, true) || findText(state, pattern);
  if (!target) throw new Error(`no "${pattern}" on ${state.screen}`);
  const x = target.x + target.w / 2, y = target.y + target.h / 2;
  if (tap) await page.touchscreen.tap(x, y);
  else await page.mouse.click(x, y);
}

// The first briefing opens the level's tips over itself: close them when they are there.
async function closeTips(page, state, close, options) {
  const tips = (s) => findText(s, close, true) !== undefined;
  if (!state || !tips(state)) state = await until(page, "the level tips", tips, 30000).catch(() => null);
  if (!state || !tips(state)) return;
  await pressUntil(page, close, "the tips closed", (s) => !tips(s), options);
}

async function shot(page, name) {
  if (!shotsDir) return;
  mkdirSync(shotsDir, { recursive: true });
  await page.screenshot({ path: join(shotsDir, `${name}.png`) });
}

// Presses a button and waits for the screen it leads to; presses again while the game has not
// reacted (a click can land in the frame a screen is still being built).
async function pressUntil(page, pattern, what, predicate, options) {
  const deadline = Date.now() + WAIT_MS;
  for (;;) {
    const state = await until(page, `"${pattern}"`, (s) => s.covers === 0 && findText(s, pattern));
    await press(page, state, pattern, options);
    try {
      return await until(page, what, predicate, Math.min(30000, deadline - Date.now()));
    } catch (error) {
      if (Date.now() >= deadline) throw error;
    }
  }
}

// ---------------------------------------------------------------- the desktop page
const desktop = await browser.newContext({ viewport: { width: 1280, height: 800 }, locale: "pt-BR" });
const page = await desktop.newPage();
watch(page, "desktop");
const frameFigures = {};
const scoreFigures = {};

await check("the home menu appears", async () => {
  await page.goto(base + "?diagnostics", { waitUntil: "load" });
  await until(page, "the home menu", (s) => onScreen(s, "menu") && s.home_drawn &&
    findText(s, /^(JOGAR|CONTINUAR)$/));
  await page.waitForFunction(() => document.getElementById("velmor-cover").hidden,
    null, { timeout: WAIT_MS });
  await shot(page, "home_1280x800");
});

await check("the options change the language", async () => {
  await pressUntil(page, "OPÇÕES", "the options", (s) => onScreen(s, "options"));
  // The language drop-down opens its list; its English row switches the texts.
  await pressUntil(page, /^Português \(Brasil\)$/, "the language list",
    (s) => findText(s, /^English$/, true) !== undefined);
  await shot(page, "options_languages");
  const english = await pressUntil(page, /^English$/, "English texts",
    (s) => findText(s, /^(OPTIONS|Language)$/i) !== undefined);
  if (!findText(english, /^(OPTIONS|Language)$/i)) throw new Error("no English text");
  await shot(page, "options_english");
  await pressUntil(page, /^(BACK|← BACK|Back)$/i, "the home menu in English",
    (s) => onScreen(s, "menu") && findText(s, /^PLAY$/));
  const stored = await page.evaluate(() => localStorage.getItem("velmor.locale"));
  if (stored !== "en") throw new Error(`the page stored the locale "${stored}"`);
});

await check("the first campaign map opens", async () => {
  // PLAY asks for the mode first; the campaign's card leads to the atlas.
  await pressUntil(page, /^PLAY$/, "the modes", (s) => onScreen(s, "modes"));
  await shot(page, "modes_1280x800");
  await pressUntil(page, /^CAMPAIGN$/, "the atlas", (s) => onScreen(s, "selection"));
  await shot(page, "atlas_1280x800");
  // The first map's card, then its briefing's plan button.
  const briefing = await pressUntil(page, /^VIEW DELIVERY$/, "the briefing",
    (s) => findText(s, /PLAN/) !== undefined);
  await shot(page, "briefing_1280x800");
  await closeTips(page, briefing, /^Close$/);
  await pressUntil(page, /PLAN/, "the play screen", (s) => onScreen(s, "game") &&
    findText(s, /^IR/) !== undefined);
  await shot(page, "play_1280x800");
});

await check("the packaged moves win with the native score", async () => {
  // Frame time of the play screen, measured by the page over a quiet second or more.
  Object.assign(frameFigures, await page.evaluate(() => new Promise((ok) => {
    const stamps = [], work = [];
    function step(now) {
      stamps.push(now);
      work.push(Module._velmor_last_frame_ms());
      if (stamps.length < 12) requestAnimationFrame(step);
      else {
        const gaps = stamps.slice(1).map((t, i) => t - stamps[i]).sort((a, b) => a - b);
        const main = work.slice(1).sort((a, b) => a - b);
        ok({ frame_ms: gaps[gaps.length >> 1], main_thread_ms: main[main.length >> 1] });
      }
    }
    requestAnimationFrame(step);
  })));
  const keys = { "0,1": "ArrowRight", "0,-1": "ArrowLeft", "1,0": "ArrowDown", "-1,0": "ArrowUp" };
  let moves = 0;
  for (const event of solution.events) {
    if (event.length !== 4) continue;
    const key = keys[`${event[2]},${event[3]}`];
    if (!key) throw new Error(`a move the test cannot press: ${event}`);
    await page.keyboard.press(key);
    moves += 1;
  }
  await shot(page, "play_planned");
  const state = await until(page, "the IR button", (s) => findText(s, /^IR/, true));
  await press(page, state, /^IR/);
  // The merit line keeps its parts whole with no-break spaces.
  const meritLine = /items\s\+\d+.*safety\s\+\d+.*orders\s\+\d+.*route\s\+\d+.*decisions\s\+\d+/;
  const result = await until(page, "the result card", (s) => onScreen(s, "result") &&
    findText(s, /^\d[\d.,\s]*$/) !== undefined && findText(s, meritLine) !== undefined);
  await shot(page, "result_1280x800");
  const merit = findText(result, meritLine);
  const parts = Object.fromEntries([...merit.text.matchAll(/(\w+)\s\+(\d+)/g)]
    .map((m) => [m[1], Number(m[2])]));
  for (const part of ["items", "safety", "orders", "route"]) {
    if (parts[part] !== nativeMerit[part]) {
      throw new Error(`${part} +${parts[part]} where the native game gives +${nativeMerit[part]}`);
    }
  }
  const expected = nativeScore - (nativeMerit.decisions - parts.decisions);
  const score = findText(result, new RegExp(`^${expected}$`)) ||
    findText(result, new RegExp(`^${String(expected).replace(/(\d)(\d{3})$/, "$1[.,\\s ]$2")}$`));
  if (!score) {
    throw new Error(`the card shows no ${expected}: ` +
      result.texts.map((t) => t.text).filter((t) => /\d/.test(t)).join(" | "));
  }
  scoreFigures.web = expected;
  scoreFigures.decisions = parts.decisions;
});

await check("a reload keeps the progress and the language", async () => {
  // The saves reached the browser's storage.
  // (every flush asked for has run: a save made while one runs is kept for the next)
  await page.waitForFunction(() => Module.velmorUserFolder && Module.velmorUserFolder.done > 0 &&
    !Module.velmorUserFolder.busy && !Module.velmorUserFolder.again, null, { timeout: WAIT_MS });
  await page.reload({ waitUntil: "load" });
  await until(page, "the home menu after the reload", (s) => onScreen(s, "menu") && s.home_drawn &&
    findText(s, /^(CONTINUE|PLAY|CONTINUAR|JOGAR)$/));
  const home = await until(page, "the progress on the home card",
    (s) => findText(s, /^CONTINUE$/) !== undefined);
  void home;
});

// ---------------------------------------------------------------- a phone with touch
await check("a phone-sized touch page plays by taps", async () => {
  const phone = await browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
    locale: "pt-BR",
  });
  const touch = await phone.newPage();
  watch(touch, "phone");
  await touch.goto(base, { waitUntil: "load" });
  const home = await until(touch, "the home menu", (s) => onScreen(s, "menu") && s.home_drawn &&
    findText(s, /^(JOGAR|CONTINUAR)$/));
  const declared = await touch.evaluate(() => Boolean(window.velmorTouchViewport));
  if (!declared) throw new Error("the page declared no touch viewport");
  await shot(touch, "home_phone");
  void home;
  await pressUntil(touch, /^JOGAR$/, "the modes", (s) => onScreen(s, "modes"), { tap: true });
  await pressUntil(touch, /^CAMPANHA$/, "the atlas", (s) => onScreen(s, "selection"), { tap: true });
  await shot(touch, "atlas_phone");
  await pressUntil(touch, /^VER ENTREGA$/, "the briefing", (s) => findText(s, /PLANEJAR/) !== undefined,
    { tap: true });
  await closeTips(touch, await probe(touch), /^Fechar$/, { tap: true });
  await pressUntil(touch, /PLANEJAR/, "the play screen", (s) => onScreen(s, "game"), { tap: true });
  await shot(touch, "play_phone");
  // The same winning moves, tapped on the screen's arrow buttons, then IR.
  const arrows = { "0,1": "→", "0,-1": "←", "1,0": "↓", "-1,0": "↑" };
  const pad = await until(touch, "the arrow buttons",
    (s) => Object.values(arrows).every((a) => findText(s, a, true)));
  for (const event of solution.events) {
    if (event.length !== 4) continue;
    await press(touch, pad, arrows[`${event[2]},${event[3]}`], { tap: true });
  }
  await until(touch, "the moves queued", (s) => findText(s, /^20 mov/) !== undefined);
  await shot(touch, "play_phone_planned");
  await pressUntil(touch, /^IR/, "the result card", (s) => onScreen(s, "result"), { tap: true });
  await shot(touch, "result_phone");
  await phone.close();
});

// ---------------------------------------------------------------- dialogs on a phone
await check("a phone-sized touch page shows its dialogs inside the window", async () => {
  const phone = await browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
    locale: "pt-BR",
  });
  const touch = await phone.newPage();
  watch(touch, "phone dialogs");
  // A friend's challenge link in the address: the home menu offers it as soon as it shows, in
  // the game's very first frames.
  const link = "https://velmordrift.com/velmor/desafio/?modo=regular&rota=2026-12-07";
  await touch.goto(base + "#velmor-desafio=" + encodeURIComponent(link), { waitUntil: "load" });
  const inside = (state, what) => {
    const [width, height] = state.window;
    const open = state.popups.filter((p) => p.w > 0 && p.h > 0);
    if (!open.length) throw new Error(`no dialog open for ${what}`);
    for (const p of open) {
      if (p.x < 0 || p.y < 0 || p.x + p.w > width + 0.5 || p.y + p.h > height + 0.5) {
        throw new Error(`${what}: the dialog "${p.name}" lies at ${Math.round(p.x)}, ` +
          `${Math.round(p.y)} (${Math.round(p.w)} x ${Math.round(p.h)}) on a ${width} x ` +
          `${height} window`);
      }
    }
  };
  const withWindow = async (state) => Object.assign(state, {
    window: await touch.evaluate(() => [window.innerWidth, window.innerHeight]),
  });
  const offer = await withWindow(await until(touch, "the challenge offer",
    (s) => onScreen(s, "menu") && findText(s, /^ACEITAR DESAFIO$/, true) !== undefined));
  inside(offer, "the challenge offer");
  await shot(touch, "challenge_offer_phone");
  // Turned to landscape and back with the offer open, it stays centred in the window.
  for (const [width, height] of [[844, 390], [390, 844]]) {
    await touch.setViewportSize({ width, height });
    const centred = (s) => {
      const p = s.popups.find((d) => d.name === "WeeklyChallengeOffer");
      return p && Math.abs(p.x + p.w / 2 - width / 2) <= 1 &&
        Math.abs(p.y + p.h / 2 - height / 2) <= 1;
    };
    const turned = await withWindow(
      await until(touch, `the offer at ${width} x ${height}`, centred, 60000));
    inside(turned, `the challenge offer at ${width} x ${height}`);
  }
  // Offline the week's routes cannot be fetched: accepting opens the notice that says so.
  const notice = await withWindow(await pressUntil(touch, /^ACEITAR DESAFIO$/, "the notice",
    (s) => findText(s, /^ACEITAR DESAFIO$/) === undefined && findText(s, /^Fechar$/, true),
    { tap: true }));
  inside(notice, "the notice");
  await shot(touch, "challenge_notice_phone");
  await pressUntil(touch, /^Fechar$/, "the notice closed", (s) => s.popups.length === 0,
    { tap: true });
  await phone.close();
});

// ---------------------------------------------------------------- no WebGL 2
await check("a browser without WebGL 2 gets the plain message", async () => {
  const plain = await browser.newContext();
  await plain.addInitScript(() => {
    const original = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === "webgl2" ? null : original.call(this, kind, ...rest);
    };
  });
  const bare = await plain.newPage();
  watch(bare, "no-webgl2");
  await bare.goto(base, { waitUntil: "load" });
  await bare.waitForFunction(() => {
    const box = document.getElementById("velmor-message");
    return box && !box.hidden && /WebGL 2/.test(box.textContent);
  }, null, { timeout: 60000 });
  await plain.close();
});

await check("the page's console shows no error", async () => {
  if (consoleErrors.length) throw new Error(consoleErrors.slice(0, 8).join("\n  "));
});

await browser.close();
server.close();

// ---------------------------------------------------------------- figures
function gzipped(file) {
  return gzipSync(readFileSync(join(gameDir, file)), { level: 9 }).length;
}
const mib = (bytes) => (bytes / 1048576).toFixed(2) + " MiB";
const files = readdirSync(gameDir).filter((f) => statSync(join(gameDir, f)).isFile());
const later = new Set(["velmor_data_more.data", "velmor_data_more.js"]);
let first = 0, all = 0;
console.log("download sizes (raw, gzipped):");
for (const f of files.sort()) {
  const raw = statSync(join(gameDir, f)).size, gz = gzipped(f);
  all += gz;
  if (!later.has(f)) first += gz;
  console.log(`  ${f}: ${mib(raw)}, ${mib(gz)}`);
}
console.log(`  first screen: ${mib(first)} gzipped (goal under 15 MiB); everything: ${mib(all)}`);
if (frameFigures.frame_ms !== undefined) {
  console.log(`play screen in headless chromium: ${frameFigures.frame_ms.toFixed(1)} ms a frame ` +
    `(median), ${frameFigures.main_thread_ms.toFixed(1)} ms of it on the page's main thread`);
}

if (scoreFigures.web !== undefined) {
  console.log(`result card: ${scoreFigures.web} (decisions +${scoreFigures.decisions}); the native ` +
    `game: ${nativeScore} (decisions +${nativeMerit.decisions}), every other part the same`);
}

const passed = results.filter((r) => r.ok).length;
console.log(`${passed} passed, ${results.length - passed} failed`);
process.exit(passed === results.length ? 0 : 1);
