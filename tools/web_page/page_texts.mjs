// Writes the web page's own texts (the WEB_PAGE_* keys of the translation tables) as a script
// the page loads before it starts: window.VELMOR_TEXTS = {locale: {key: text}}.
// Usage: node page_texts.mjs TRANSLATIONS_FOLDER OUTPUT.js
import { readFileSync, writeFileSync, renameSync } from "node:fs";
import { join } from "node:path";

const [folder, output] = process.argv.slice(2);
if (!folder || !output) {
  console.error("usage: node page_texts.mjs TRANSLATIONS_FOLDER OUTPUT.js");
  process.exit(2);
}

// The msgid/msgstr pairs of one table whose key begins with WEB_PAGE_ (single-line entries).
function pageEntries(text) {
  const entries = {};
  const pattern = /^msgid "(WEB_PAGE_[A-Z_]+)"\nmsgstr "((?:[^"\\]|\\.)*)"$/gm;
  for (const match of text.matchAll(pattern)) entries[match[1]] = JSON.parse(`"${match[2]}"`);
  return entries;
}

const texts = {};
for (const locale of ["pt_BR", "en", "es_ES", "fr_FR"]) {
  texts[locale] = pageEntries(readFileSync(join(folder, `${locale}.po`), "utf8"));
  if (!texts[locale].WEB_PAGE_LOADING) {
    console.error(`page_texts: ${locale}.po lacks the page's texts`);
    process.exit(1);
  }
}
writeFileSync(`${output}.part`, `window.VELMOR_TEXTS = ${JSON.stringify(texts)};\n`);
renameSync(`${output}.part`, output);
