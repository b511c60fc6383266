# Set-up-to-result commands. Every target installs what is missing first.
PRESET ?= native
BUILD := build/$(PRESET)
JOBS ?= $(shell nproc)

.PHONY: deps configure build test play bench clean

deps:
	@scripts/install-deps

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

test: build
	@ctest --preset $(PRESET) -j $(JOBS)

play: build
	@$(BUILD)/apps/gridglow

bench: build
	@scripts/run-benchmarks $(BUILD)

clean:
	rm -rf build
