# The two set-up commands: `make play` and `make test`.
BUILD_DIR ?= build
TEST_DIR  ?= build-test
ASAN_DIR  ?= build-asan
FUZZ_DIR  ?= build-fuzz
# Seconds each fuzz target runs for in `make fuzz-run`.
FUZZ_SECONDS ?= 60
JOBS      ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: play test test-sanitize fuzz fuzz-run deps deps-play build build-test bench clean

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

bench: build
	@cmake --build $(BUILD_DIR) -j $(JOBS)
	@for b in $(BUILD_DIR)/bench_*; do [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf $(BUILD_DIR) $(TEST_DIR) $(ASAN_DIR) $(FUZZ_DIR)
