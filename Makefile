# The two commands of the README are `make demo` and `make test`; each installs what is missing first.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
VST_PATH ?= $(HOME)/.vst
PLUGIN = $(BUILD_DIR)/processor/veln_plugin_artefacts/Release/VST/Veln.so
BENCH_CPUS ?= 2,3
comma := ,

.PHONY: deps configure build test demo bench bench-peers install assets format-check clean
.PHONY: test-asan test-tsan test-sanitizers fuzz-build fuzz-ci fuzz

deps:
	@bash tools/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS) > /dev/null

# The compiler's output goes to build.log, shown only when the build fails.
build: configure
	@echo "Building in $(BUILD_DIR) (log: $(BUILD_DIR)/build.log)"
	@cmake --build $(BUILD_DIR) -j $(JOBS) > $(BUILD_DIR)/build.log 2>&1 || (tail -n 60 $(BUILD_DIR)/build.log; exit 1)

test: build
	@ctest --test-dir $(BUILD_DIR) --no-tests=error --output-on-failure -j $(JOBS)

demo: build
	@$(BUILD_DIR)/tools/vsthost/veln-host $(PLUGIN) --midi tools/demo/demo.mid --out $(BUILD_DIR)/demo.wav
	@tools/with-xvfb.sh $(BUILD_DIR)/tools/vsthost/veln-host $(PLUGIN) $(DEMO_EDITOR_STEPS)

# The editor in our host on a private X display: the strip's name opens the browser, "ESCAPE" (SOFT,
# second row) is loaded and a press outside the lists closes it; then the browser open on "NOISY".
DEMO_EDITOR_STEPS = --click 920,17 --click 520,75 --click 100,305 --screenshot $(BUILD_DIR)/editor.png \
	--click 920,17 --click 380,105 --screenshot $(BUILD_DIR)/editor-browser.png

# Pinned to two cores (the two-thread case needs both): these machines are shared, so compare
# figures within one run.
bench: build
	@taskset -c $(BENCH_CPUS) $(BUILD_DIR)/bench/veln_engine_bench --benchmark_counters_tabular=true && taskset -c $(BENCH_CPUS) $(BUILD_DIR)/bench/veln_processor_bench --benchmark_counters_tabular=true
	@tools/with-xvfb.sh taskset -c $(BENCH_CPUS) $(BUILD_DIR)/bench/veln_editor_bench --benchmark_counters_tabular=true
	@tools/with-xvfb.sh taskset -c $(BENCH_CPUS) $(BUILD_DIR)/bench/veln_editor_host_bench --benchmark_counters_tabular=true

# Veln against Debian's amsynth and ZynAddSubFX (installed here if missing), on one pinned core;
# amsynth wants an X display, so the whole run has a private Xvfb.
PEERS_CPU ?= 2
PEERS_ROUNDS ?= 7
bench-peers: build
	@bash tools/install-deps.sh peers
	@bash tools/with-xvfb.sh bash tools/bench-peers.sh $(PLUGIN) $(BUILD_DIR)/bench/veln-peer-bench $(PEERS_CPU) $(PEERS_ROUNDS)

install: build
	@mkdir -p "$(VST_PATH)"
	@cp $(PLUGIN) "$(VST_PATH)/Veln.so"
	@echo "Installed $(VST_PATH)/Veln.so"

# Regenerates the committed assets (only needed when changing them).
assets:
	@bash tools/install-deps.sh assets
	@/usr/bin/python3 tools/gen_assets.py

# Every C++ file of ours in the one style of .clang-format (CI runs this).
format-check: deps
	@git ls-files '*.h' '*.cpp' | xargs clang-format --dry-run --Werror

# ---- Sanitizers and fuzzing (CI runs test-sanitizers before `make test`) ----
ASAN_DIR ?= build-asan
TSAN_DIR ?= build-tsan
FUZZ_DIR ?= build-fuzz
# CI fuzzes each target this long; `make fuzz` longer, on several workers per target.
FUZZ_SECONDS ?= 60
FUZZ_CI_WORKERS ?= 3
FUZZ_LONG_SECONDS ?= 1800
FUZZ_WORKERS ?= $(shell echo $$(( $(JOBS) / 2 > 1 ? $(JOBS) / 2 : 1 )))

# Every report is fatal. Leaks are checked at each test's exit (and inside the instance tests).
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$(CURDIR)/tests/stress/tsan.supp

# $(call sanitized_test,<build dir>,<cmake options>): the whole suite in a build of its own.
define sanitized_test
	@cmake -S . -B $(1) -G Ninja -DCMAKE_BUILD_TYPE=Release $(2) > /dev/null
	@echo "Building in $(1) (log: $(1)/build.log)"
	@$(SANITIZER_ENV) cmake --build $(1) -j $(JOBS) > $(1)/build.log 2>&1 || (tail -n 60 $(1)/build.log; exit 1)
	@$(SANITIZER_ENV) ctest --test-dir $(1) --no-tests=error --output-on-failure -j $(JOBS)
endef

# AddressSanitizer with LeakSanitizer, and UndefinedBehaviorSanitizer.
test-asan: deps
	$(call sanitized_test,$(ASAN_DIR),-DVELN_SANITIZE=address$(comma)undefined)

# ThreadSanitizer.
test-tsan: deps
	$(call sanitized_test,$(TSAN_DIR),-DVELN_TSAN=ON)

# clang's warnings are not the gate (g++'s are): they stay warnings here.
fuzz-build: deps
	@CC=clang-14 CXX=clang++-14 cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELN_FUZZ=ON -DVELN_WERROR=OFF > /dev/null
	@echo "Building in $(FUZZ_DIR) (log: $(FUZZ_DIR)/build.log)"
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target veln_fuzz_midi veln_fuzz_state > $(FUZZ_DIR)/build.log 2>&1 || (tail -n 60 $(FUZZ_DIR)/build.log; exit 1)

# Bounded fuzzing from the committed seeds, as CI runs it.
fuzz-ci: fuzz-build
	@bash fuzz/run.sh $(FUZZ_DIR) $(FUZZ_SECONDS) $(FUZZ_CI_WORKERS)

# Long runs; the working corpus in $(FUZZ_DIR)/corpus grows from run to run.
fuzz: fuzz-build
	@bash fuzz/run.sh $(FUZZ_DIR) $(FUZZ_LONG_SECONDS) $(FUZZ_WORKERS)

test-sanitizers: test-asan test-tsan fuzz-ci

clean:
	rm -rf $(BUILD_DIR)
