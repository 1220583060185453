# The two commands of the README are `make demo` and `make test`; each installs what is missing first.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
VST_PATH ?= $(HOME)/.vst
PLUGIN = $(BUILD_DIR)/processor/veln_plugin_artefacts/Release/VST/Veln.so
BENCH_CPUS ?= 2,3

.PHONY: deps configure build test demo bench install assets format-check clean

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

# Pinned to two cores (the two-thread case needs both): these machines are shared, so compare
# figures within one run.
bench: build
	@taskset -c $(BENCH_CPUS) $(BUILD_DIR)/bench/veln_engine_bench --benchmark_counters_tabular=true && taskset -c $(BENCH_CPUS) $(BUILD_DIR)/bench/veln_processor_bench --benchmark_counters_tabular=true

install: build
	@mkdir -p "$(VST_PATH)"
	@cp $(PLUGIN) "$(VST_PATH)/Veln.so"
	@echo "Installed $(VST_PATH)/Veln.so"

# Regenerates the committed assets (only needed when changing them).
assets:
	@bash tools/install-deps.sh assets
	@/usr/bin/python3 tools/gen_assets.py

# Every C++ file of ours in the one style of .clang-format (CI runs this).
format-check:
	@git ls-files '*.h' '*.cpp' | xargs clang-format --dry-run --Werror

clean:
	rm -rf $(BUILD_DIR)
