# The two commands of the README: `make demo` and `make test`. Each installs what is missing first.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: deps configure build test demo bench clean

deps:
	@bash tools/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS) > /dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	@ctest --test-dir $(BUILD_DIR) --no-tests=error --output-on-failure -j $(JOBS)

demo: deps
	@echo "make demo: the plug-in and its demo host are not built yet."

bench: configure
	@echo "make bench: no benchmarks yet."

clean:
	rm -rf $(BUILD_DIR)
