# Convenience entry points. Each target installs missing Debian packages first.
.PHONY: all deps build run test sanitize check-layers bench-desktop install clean

all: build

deps:
	@scripts/install-deps

build: deps
	cmake --preset default
	cmake --build --preset default

run: build
	./build/bin/tirvo

test: build check-layers
	ctest --preset default

sanitize: deps
	cmake --preset sanitize
	cmake --build --preset sanitize
	ctest --preset sanitize

# The game against a bare SDL window in a virtual X server (takes minutes).
bench-desktop: build
	scripts/bench-desktop

# Game code may include only the platform's own headers.
check-layers:
	@scripts/check-layers

clean:
	rm -rf build build-sanitize
