# SPDX-License-Identifier: MIT
# Configures once into build/, then builds; every target first installs what is missing.
BUILD_DIR    ?= build
SANITIZE_DIR ?= build-sanitize
FUZZ_DIR     ?= build-fuzz
FUZZ_SECONDS ?= 60
BENCH_DIR    ?= build-bench
JOBS         ?= $(shell nproc)
PREFIX       ?= /usr/local

.PHONY: all deps run test test-desktops sanitize fuzz bench install package clean

all: deps $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS)

deps:
	@scripts/install-deps

$(BUILD_DIR)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

$(SANITIZE_DIR)/CMakeCache.txt: | deps
	cmake -S . -B $(SANITIZE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCOMMAREA_SANITIZE=ON

$(FUZZ_DIR)/CMakeCache.txt: | deps
	cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCMAKE_CXX_COMPILER=clang++-14 -DCOMMAREA_FUZZ=ON

$(BENCH_DIR)/CMakeCache.txt: | deps
	cmake -S . -B $(BENCH_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DCOMMAREA_BENCH=ON

run: all
	$(BUILD_DIR)/commarea-demo

# Every test: those of the program on its own, then the real X server tests once under each
# window manager (test-desktops runs only those).
test: all
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS) -LE desktop
	$(MAKE) --no-print-directory test-desktops

test-desktops: all
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS) -L desktop

sanitize: deps $(SANITIZE_DIR)/CMakeCache.txt
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	LSAN_OPTIONS=suppressions=$(CURDIR)/sanitizers/lsan.supp \
		ctest --test-dir $(SANITIZE_DIR) --output-on-failure -j $(JOBS) -LE desktop

fuzz: deps $(FUZZ_DIR)/CMakeCache.txt
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzzers
	fuzz/run $(FUZZ_DIR) $(FUZZ_SECONDS)

bench: deps $(BENCH_DIR)/CMakeCache.txt
	cmake --build $(BENCH_DIR) -j $(JOBS) --target run_bench

install: all
	cmake --install $(BUILD_DIR) --prefix "$(PREFIX)"

package: all
	cpack -G DEB --config $(BUILD_DIR)/CPackConfig.cmake -B $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(FUZZ_DIR) $(BENCH_DIR)
