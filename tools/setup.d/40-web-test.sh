#!/usr/bin/env bash
# The browser test of the web game (tests/web/game_test.mjs) drives Debian's chromium (installed
# by tools/setup.sh) through npm's playwright-core, installed here into tests/web/node_modules
# (never committed). playwright-core downloads no browser. Does nothing when it is there.
set -euo pipefail
cd "$(dirname "$0")/../.."

if [ ! -f tests/web/node_modules/playwright-core/package.json ]; then
  echo "web test: installing playwright-core"
  (cd tests/web && npm install --silent --no-audit --no-fund --no-package-lock >/dev/null)
fi
