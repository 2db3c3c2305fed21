# The set-up commands: `make play`, `make test`, `make package`, `make install`.
BUILD_DIR ?= build
TEST_DIR  ?= build-test
PREFIX    ?= /usr/local
ASAN_DIR  ?= build-asan
FUZZ_DIR  ?= build-fuzz
# Seconds each fuzz target runs for in `make fuzz-run`.
FUZZ_SECONDS ?= 60
JOBS      ?= $(shell nproc 2>/dev/null || echo 2)
MAKEFLAGS += --no-print-directory

.PHONY: play test test-sanitize fuzz fuzz-run package install deps deps-play deps-package build build-test bench clean web serve-web test-web

deps:
	@scripts/install-deps test

deps-play:
	@scripts/install-deps play

deps-package:
	@scripts/install-deps package

# The game alone: no tests, so no GoogleTest needed.
build: deps-play
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF > /dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target tandor

play: build
	@$(BUILD_DIR)/tandor play

build-test: deps
	@cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
	@cmake --build $(TEST_DIR) -j $(JOBS)

test: build-test
	@ctest --test-dir $(TEST_DIR) --output-on-failure --no-tests=error -j $(JOBS)

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer.
# fontconfig keeps one allocation for the life of the process: the only
# leak suppressed (scripts/lsan.supp).
test-sanitize: deps
	@cmake -S . -B $(ASAN_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTANDOR_SANITIZE=ON > /dev/null
	@cmake --build $(ASAN_DIR) -j $(JOBS)
	@ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:check_initialization_order=1 \
	 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	 LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0 \
	 ctest --test-dir $(ASAN_DIR) --output-on-failure --no-tests=error -j $(JOBS)

# The libFuzzer programs (clang, with both sanitizers): $(FUZZ_DIR)/fuzz/fuzz_<target>.
fuzz:
	@scripts/install-deps fuzz
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTANDOR_FUZZ=ON > /dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzzers

# Runs every fuzz target for FUZZ_SECONDS from its checked-in corpus; new
# inputs go to $(FUZZ_DIR)/corpus, findings to fuzz/crashes/<target>/.
fuzz-run: fuzz
	@scripts/fuzz-run $(FUZZ_DIR) $(FUZZ_SECONDS)

# The Debian package, tandor_VERSION_ARCH.deb in $(BUILD_DIR).
package: deps-package build
	@cmake --build $(BUILD_DIR) -j $(JOBS)
	@cd $(BUILD_DIR) && cpack -G DEB

# Installs under $(PREFIX) (run as root for /usr/local).
install: build
	@cmake --build $(BUILD_DIR) -j $(JOBS)
	@cmake --install $(BUILD_DIR) --prefix $(PREFIX)

bench: deps build
	@cmake --build $(BUILD_DIR) -j $(JOBS)
	@for b in $(BUILD_DIR)/bench_*; do [ -x "$$b" ] && "$$b"; done

# The browser build (build-web/: index.html, tandor.js, tandor.wasm), a
# local server for it, and its test in headless Chromium.
WEB_DIR  ?= build-web
WEB_PORT ?= 8761
WEB_JOBS ?= 4
export NODE_PATH := /usr/share/nodejs

web:
	@scripts/install-deps web
	@emcmake cmake -S web -B $(WEB_DIR) -DCMAKE_BUILD_TYPE=Release > /dev/null
	@cmake --build $(WEB_DIR) -j $(WEB_JOBS)

serve-web: web
	@echo "Tandor: http://localhost:$(WEB_PORT)/"
	@python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory $(WEB_DIR)

test-web: web
	@cd tests/web && npm ci --no-audit --no-fund --silent
	@node tests/web/play_board.mjs --dir $(WEB_DIR)

clean:
	rm -rf $(BUILD_DIR) $(TEST_DIR) $(ASAN_DIR) $(FUZZ_DIR) $(WEB_DIR)
