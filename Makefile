# The two set-up commands: `make play` and `make test`.
BUILD_DIR ?= build
TEST_DIR  ?= build-test
JOBS      ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: play test deps deps-play build build-test bench clean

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

clean:
	rm -rf $(BUILD_DIR) $(TEST_DIR)
