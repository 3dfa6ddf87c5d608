# make test  - install what is missing, build, and run every test
# make bench - build and run the benchmarks
# make play  - build and open the game window
# make web   - build the game for the browser (build-web/game/, from the native build's generated
#              assets) and the rules' WebAssembly runner, which make test then compares
# make web-test - play the web game in headless chromium (tests/web/game_test.mjs; after make web)
# make serve - serve build-web/game on http://127.0.0.1:8000/ to play it in a browser
# make fuzz  - fuzz the verifier's entry programs, a minute each (FUZZ_SECONDS)
.PHONY: setup configure build test bench clean play web web-test serve fuzz

JOBS ?= $(shell nproc)
# WERROR=ON stops the build on any warning in our code (CI sets it).
WERROR ?= OFF
FUZZ_SECONDS ?= 60

setup:
	@tools/setup.sh

configure: setup
	@cmake --preset default -DVELMOR_WERROR=$(WERROR) >/dev/null

build: configure
	@cmake --build --preset default -j $(JOBS)

test: build
	@ctest --preset default -j $(JOBS)

# Only the game and what it loads, not every test, benchmark and tool.
play: configure
	@cmake --build --preset default -j $(JOBS) --target velmor_play
	@build/bin/velmor

bench: build
	@for b in build/bin/bench_*; do echo "== $$b"; $$b; done

web: configure
	@cmake --build --preset default -j $(JOBS) --target velmor_web_assets
	@cmake --preset web >/dev/null
	@cmake --build --preset web -j $(JOBS)

# WEB_SHOTS=DIR keeps the test's screenshots there.
web-test: setup
	@node tests/web/game_test.mjs $(if $(WEB_SHOTS),--screenshots $(WEB_SHOTS))

serve:
	@python3 -m http.server 8000 --bind 127.0.0.1 --directory build-web/game

fuzz: setup
	@JOBS=$(JOBS) tools/fuzz.sh $(FUZZ_SECONDS)

clean:
	rm -rf build build-asan build-web build-fuzz
