# Convenience entry points. Each target installs missing Debian packages first:
# what building and playing need, and for the tests (make build, make test)
# the test tools too.
.PHONY: all deps deps-test configure build game run test sanitize tsan tidy fuzz check-layers format check-format bench-desktop install deb clean web serve-web test-web

# Where `make install` puts the game; DESTDIR, when set, is put before it.
PREFIX ?= /usr/local

all: build

deps:
	@scripts/install-deps

deps-test:
	@scripts/install-deps test

configure: deps
	cmake --preset default

# Everything: the game, its data, the tests and the benchmarks.
build: deps-test configure
	cmake --build --preset default

# The game and its data only.
game: configure
	cmake --build --preset default --target tirvo

run: game
	./build/bin/tirvo

test: build check-layers check-format
	ctest --preset default --no-tests=error

sanitize: deps-test
	cmake --preset sanitize
	cmake --build --preset sanitize
	ctest --preset sanitize

# The tests under ThreadSanitizer: the game's helper threads (the font
# preparation, the instance socket's listener, SDL's audio) against the
# program thread. Fails on any report. The 40,000-box memory test is left
# out: it measures memory and time, which ThreadSanitizer's shadow distorts,
# and takes ten minutes under it.
tsan: deps-test
	cmake --preset tsan
	cmake --build --preset tsan
	ctest --preset tsan

# clang-tidy over every file the default build compiles, with the checks of
# .clang-tidy; fails on any finding.
tidy: deps-test configure
	@scripts/check-tidy build

# The game against a bare SDL window in a virtual X server (takes minutes).
bench-desktop: build
	scripts/bench-desktop

# Each libFuzzer target for FUZZ_SECONDS (default 60); fails on any finding.
FUZZ_SECONDS ?= 60
fuzz:
	@scripts/install-deps fuzz
	cmake --preset fuzz
	cmake --build --preset fuzz
	FUZZ_SECONDS=$(FUZZ_SECONDS) scripts/run-fuzz

# The game in the browser, into build-web/: the desktop build makes the
# glyphs, the picture and the icons (build/web-data, build/web-icons), then
# Emscripten builds the game (build-web-cmake/ holds its objects).
web:
	@scripts/install-deps web
	cmake --preset default
	cmake --build --preset default --target tirvo_web_data tirvo-script
	cmake --preset web
	cmake --build --preset web

# The site on http://localhost:8000/ (WEB_PORT=... for another port).
WEB_PORT ?= 8000
serve-web: web
	cd build-web && python3 -m http.server $(WEB_PORT) --bind 127.0.0.1

# The browser tests: Debian's chromium driven by playwright-core (tests/web).
test-web: web
	cd tests/web && npm ci --no-audit --no-fund
	node tests/web/run-tests.mjs

# Game code may include only the platform's own headers.
check-layers:
	@scripts/check-layers

# Every C and C++ file in the layout of .clang-format: `format` rewrites them,
# `check-format` names the files that stray.
format:
	@scripts/check-format --fix

check-format:
	@scripts/check-format

# The game under PREFIX (games/tirvo, share/tirvo, the desktop entry, icons,
# man page). DESTDIR is read by cmake --install from the environment.
install: game
	cmake --install build --prefix "$(PREFIX)"

# A Debian package of the game in build/, checked with lintian.
deb: game
	@scripts/install-deps deb
	cd build && cpack
	lintian --fail-on error build/tirvo_*.deb

clean:
	rm -rf build build-sanitize build-fuzz build-fuzz-coverage build-web build-web-cmake
