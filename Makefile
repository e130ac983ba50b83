# Convenience entry points. Each target installs missing Debian packages first.
.PHONY: all deps build run test sanitize fuzz check-layers install clean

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

# Each libFuzzer target for FUZZ_SECONDS (default 60); fails on any finding.
FUZZ_SECONDS ?= 60
fuzz:
	@scripts/install-deps fuzz
	cmake --preset fuzz
	cmake --build --preset fuzz
	FUZZ_SECONDS=$(FUZZ_SECONDS) scripts/run-fuzz

# Game code may include only the platform's own headers.
check-layers:
	@scripts/check-layers

clean:
	rm -rf build build-sanitize build-fuzz build-fuzz-coverage
