// The page around the game: it checks for WebGL 2, shows the loading cover, mounts the player's
// folder (the browser's IndexedDB) and the packaged files, decodes the packaged WebP pictures with
// the browser's own decoder, declares the touch viewport on touch screens, and starts the game.
// The game reaches back through the page bridge (src/engine/platform/web/web_page_bridge.cpp):
// window.velmorTouchViewport, velmorRenderScale and velmorEngineStats, the element
// "velmor-diagnostics", and the storage entries "velmor.locale" and "velmor.pending_challenge".
(function () {
  "use strict";

  var TEXTS = window.VELMOR_TEXTS || {};
  // The packages: what the first screen needs, then the rest, fetched once the game runs.
  var FIRST_PACKAGE = "velmor_data.js";
  var LATER_PACKAGE = "velmor_data_more.js";
  var USER_FOLDER = "/velmor_user";

  function pageLocale() {
    var stored = "";
    try {
      stored = window.localStorage.getItem("velmor.locale") || "";
    } catch (e) {
      stored = "";
    }
    var wanted = (stored || navigator.language || "").toLowerCase();
    if (wanted.indexOf("pt") === 0) return "pt_BR";
    if (wanted.indexOf("es") === 0) return "es_ES";
    if (wanted.indexOf("fr") === 0) return "fr_FR";
    if (wanted.indexOf("en") === 0) return "en";
    return "pt_BR";
  }
  var locale = pageLocale();
  document.documentElement.lang = locale.replace("_", "-");

  function text(key, value) {
    var table = TEXTS[locale] || TEXTS.pt_BR || {};
    var sentence = table[key] || key;
    return value === undefined ? sentence : sentence.replace("%s", value);
  }

  var cover = document.getElementById("velmor-cover");
  var status = document.getElementById("velmor-status");
  var fill = document.getElementById("velmor-bar-fill");
  var canvas = document.getElementById("canvas");
  status.textContent = text("WEB_PAGE_LOADING");

  function showMessage(sentence) {
    var box = document.getElementById("velmor-message");
    var paragraph = document.createElement("p");
    paragraph.textContent = sentence;
    box.replaceChildren(paragraph);
    box.hidden = false;
    cover.hidden = true;
    canvas.hidden = true;
  }

  function progress(fraction) {
    fill.style.width = Math.round(Math.max(0, Math.min(1, fraction)) * 100) + "%";
  }

  // ---- WebGL 2, or a plain message
  var gl = null;
  try {
    gl = document.createElement("canvas").getContext("webgl2");
  } catch (e) {
    gl = null;
  }
  if (!gl) {
    showMessage(text("WEB_PAGE_NO_WEBGL"));
    return;
  }
  var loseContext = gl.getExtension("WEBGL_lose_context");
  if (loseContext) loseContext.loseContext();

  // ---- The touch layout: a page on a touch screen declares its viewport.
  if (window.matchMedia && window.matchMedia("(pointer: coarse)").matches) {
    var viewport = {width: window.innerWidth, height: window.innerHeight};
    window.velmorTouchViewport = viewport;
    var measure = function () {
      var visual = window.visualViewport;
      viewport.width = Math.round(visual ? visual.width : window.innerWidth);
      viewport.height = Math.round(visual ? visual.height : window.innerHeight);
    };
    window.addEventListener("resize", measure);
    if (window.visualViewport) window.visualViewport.addEventListener("resize", measure);
    measure();
    // Dense phone screens draw the 3D view at no more than two device pixels per CSS pixel.
    window.velmorRenderScale = Math.min(1, 2 / (window.devicePixelRatio || 1));
  }

  // ---- Diagnostics: ?diagnostics adds the element the game looks for and shows its figures.
  if (new URLSearchParams(window.location.search).has("diagnostics")) {
    var panel = document.createElement("div");
    panel.id = "velmor-diagnostics";
    document.body.appendChild(panel);
    setInterval(function () {
      var stats = window.velmorEngineStats;
      panel.textContent = stats ? JSON.stringify(stats) : "";
    }, 1000);
  }

  // ---- The packaged WebP pictures, decoded by the browser as the package arrives.
  var pictures = {};
  var webpPlugin = {
    canHandle: function (name) {
      return /\.webp$/i.test(name);
    },
    handle: function (bytes, name, onload, onerror) {
      var blob = new Blob([bytes], {type: "image/webp"});
      createImageBitmap(blob, {premultiplyAlpha: "none", colorSpaceConversion: "none"})
        .then(function (bitmap) {
          var surface = document.createElement("canvas");
          surface.width = bitmap.width;
          surface.height = bitmap.height;
          var context = surface.getContext("2d", {willReadFrequently: true});
          context.drawImage(bitmap, 0, 0);
          var data = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
          pictures[name] = {
            width: bitmap.width,
            height: bitmap.height,
            pixels: new Uint8Array(data.buffer, data.byteOffset, data.byteLength),
          };
          if (bitmap.close) bitmap.close();
          onload(bytes);
        })
        .catch(function (error) {
          console.warn("Velmor: the picture " + name + " could not be decoded: " + error);
          onload(bytes);
        });
    },
  };

  // ---- The player's folder: the browser's IndexedDB, read before the game starts.
  function mountUserFolder() {
    var FS = Module.FS;
    try {
      FS.mkdir(USER_FOLDER);
    } catch (e) {
      // already there
    }
    FS.mount(FS.filesystems.IDBFS, {}, USER_FOLDER);
    Module.addRunDependency("velmor-user-folder");
    FS.syncfs(true, function (error) {
      if (error) console.warn("Velmor: the saved files could not be read: " + error);
      Module.removeRunDependency("velmor-user-folder");
    });
  }

  function keepUserFolder() {
    if (Module.FS && Module.calledRun) Module.FS.syncfs(false, function () {});
  }
  window.addEventListener("pagehide", keepUserFolder);
  document.addEventListener("visibilitychange", function () {
    if (document.visibilityState === "hidden") keepUserFolder();
  });

  function loadScript(src, onload) {
    var script = document.createElement("script");
    script.src = src;
    script.async = true;
    script.onload = onload || null;
    script.onerror = function () {
      showMessage(text("WEB_PAGE_FAILED", src));
    };
    document.body.appendChild(script);
  }

  // The game's log lines arrive on its standard error: errors as console errors, the rest as
  // warnings or plain lines.
  function printErr(line) {
    if (/^\[velmor error\]|^velmor: /.test(line)) {
      console.error(line);
    } else if (/^\[velmor warning\]/.test(line)) {
      console.warn(line);
    } else {
      console.log(line);
    }
  }

  var Module = {
    canvas: canvas,
    noImageDecoding: true,
    noAudioDecoding: true,
    preloadPlugins: [webpPlugin],
    preRun: [mountUserFolder],
    print: function (line) {
      console.log(line);
    },
    printErr: printErr,
    setStatus: function (line) {
      // The data package reports "Downloading data... (loaded/total)".
      var parts = /\((\d+)\/(\d+)\)/.exec(line || "");
      if (parts && Number(parts[2]) > 0) progress(Number(parts[1]) / Number(parts[2]));
    },
    monitorRunDependencies: function () {},
    onAbort: function (why) {
      console.error("Velmor stopped: " + why);
      showMessage(text("WEB_PAGE_FAILED", String(why)));
    },
    velmorPictures: pictures,
  };
  window.Module = Module;

  window.velmorStartFailed = function (why) {
    showMessage(text("WEB_PAGE_FAILED", why));
  };
  window.velmorStarted = function () {
    progress(1);
    // The cover goes once the game has drawn its first frames under it.
    requestAnimationFrame(function () {
      requestAnimationFrame(function () {
        cover.classList.add("velmor-gone");
        setTimeout(function () {
          cover.hidden = true;
        }, 400);
        canvas.focus();
        loadScript(LATER_PACKAGE);
      });
    });
  };

  loadScript(FIRST_PACKAGE, function () {
    loadScript("velmor.js");
  });
})();
