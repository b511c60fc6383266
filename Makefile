# Set-up-to-result commands. Every target installs what is missing first.
PRESET ?= native
BUILD := build/$(PRESET)
JOBS ?= $(shell nproc)
PORT ?= 8080

.PHONY: deps configure build web serve report-server test play play-native bench clean fuzz-build fuzz soak

deps:
	@scripts/install-deps

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

# The browser build; its site (page, program, data, offline worker) lands in build/web.
web: deps
	@cmake --preset web >/dev/null
	@cmake --build --preset web -j $(JOBS)

# The npm packages of the browser tests, exactly as pinned in package-lock.json.
node_modules/.package-lock.json: package.json package-lock.json
	@npm ci --no-audit --no-fund --loglevel=error

# Serves the browser build on the loopback address only.
serve: web configure
	@cmake --build --preset $(PRESET) -j $(JOBS) --target gridglow-dev-server
	@$(BUILD)/apps/dev-server/gridglow-dev-server --root build/web --port $(PORT)

# The local endpoint of the daily access report and the event collector, on the loopback address
# (REPORT_PORT, default 8090); accepted reports are appended to build/report-server.jsonl.
REPORT_PORT ?= 8090
report-server: configure
	@cmake --build --preset $(PRESET) -j $(JOBS) --target report-server
	@$(BUILD)/apps/report-server/report-server --port $(REPORT_PORT) --store build/report-server.jsonl $(REPORT_ARGS)

test: build web fuzz-build node_modules/.package-lock.json
	@ctest --preset $(PRESET) -j $(JOBS)
	@ctest --preset fuzz -j $(JOBS)

# The libFuzzer harnesses and the soak, built with clang and the sanitizers in build/fuzz.
fuzz-build: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)

# Each harness for FUZZ_SECONDS (default 600) from its stored corpus; prints executions.
fuzz: fuzz-build
	@scripts/run-fuzz build/fuzz

# SOAK_STAGES stages cleared in a row and KILLS kills mid-play, under the sanitizers; figures.
SOAK_STAGES ?= 300
KILLS ?= 200
soak: fuzz-build
	@ASAN_OPTIONS=quarantine_size_mb=0 build/fuzz/fuzz/soak stages $(SOAK_STAGES)
	@build/fuzz/fuzz/soak kills $(KILLS)

# With a display the game opens its window; without one the browser build is served instead.
play:
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then $(MAKE) --no-print-directory play-native; \
	else echo "No display: serving the browser build instead"; $(MAKE) --no-print-directory serve; fi

play-native: build
	@$(BUILD)/apps/gridglow/gridglow

# The web bench also loads the game built with a 1,000-stage list, made here only.
bench: build web node_modules/.package-lock.json
	@cmake --build --preset web -j $(JOBS) --target gridglow-bench-stages1000_site
	@scripts/run-benchmarks $(BUILD)

clean:
	rm -rf build
