# The two set-up commands: `make play` and `make test`.
BUILD_DIR ?= build
TEST_DIR  ?= build-test
JOBS      ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: play test deps deps-play build build-test bench clean web serve-web test-web

deps:
	@scripts/install-deps test

deps-play:
	@scripts/install-deps play

build: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release > /dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target tandor

play: build
	@$(BUILD_DIR)/tandor play

build-test: deps
	@cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
	@cmake --build $(TEST_DIR) -j $(JOBS)

test: build-test
	@ctest --test-dir $(TEST_DIR) --output-on-failure --no-tests=error -j $(JOBS)

bench: build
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
	rm -rf $(BUILD_DIR) $(TEST_DIR) $(WEB_DIR)
