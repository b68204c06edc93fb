# Front door. `make test` and `make demo` set up everything they need on a fresh Debian machine.

SHELL := /bin/bash
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
RELEASE_BUILD ?= build-release
FUZZ_BUILD ?= fuzz-build
FUZZ_SECONDS ?= 60

.PHONY: all deps configure build test test-normal test-asan test-install test-fuzz demo bench format fuzz fuzz-build clean

all: build

deps:
	@tools/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZUN_WERROR=ON >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test-normal: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Leak checking is on by default; a test binary may turn it off for itself
# (__lsan_default_options), which a detect_leaks given here would override.
test-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZUN_SANITIZE=ON -DZUN_WERROR=ON >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@cd $(ASAN_BUILD) && ASAN_OPTIONS=abort_on_error=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j $(JOBS)

# The Release build (-O3, warnings as errors: the tests are compiled too, as -O3 finds warnings
# of its own, but not run again), installed into a temporary prefix; the consumer example is
# built against it with CMake and with pkg-config, and run.
test-install: deps
	@cmake -S . -B $(RELEASE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DZUN_WERROR=ON \
	  -DZUN_TESTS=ON -DZUN_BENCH=OFF >/dev/null
	@cmake --build $(RELEASE_BUILD) -j $(JOBS)
	@tools/check-install.sh $(RELEASE_BUILD)

# The whole suite, then the whole suite again under the sanitizers, then the installed package,
# then the fuzz targets over their kept inputs.
test: test-normal test-asan test-install test-fuzz

demo: build
	@tools/demo.sh $(BUILD)

bench: build
	@for b in $(BUILD)/bench/*; do [ -x "$$b" ] && "$$b"; done

format:
	@find platform decoration controls registry addin integrations tools tests bench fuzz examples -name '*.h' -o -name '*.cpp' 2>/dev/null | xargs -r clang-format -i

fuzz-build: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DZUN_FUZZ=ON -DZUN_TESTS=OFF -DZUN_BENCH=OFF -DZUN_WERROR=ON \
	  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all" >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)

# Every fuzz target over the inputs of its kept corpus, once: they must build with clang and
# none may fail.
test-fuzz: fuzz-build
	@for f in $(FUZZ_BUILD)/fuzz/*; do \
	  [ -x "$$f" ] && [ -f "$$f" ] || continue; \
	  n=$$(basename $$f); seeds=fuzz/corpus/$$n; [ -d $$seeds ] || continue; \
	  $$f -runs=0 $$seeds 2>$(FUZZ_BUILD)/$$n.log || { cat $(FUZZ_BUILD)/$$n.log; exit 1; }; \
	  echo "$$n: $$(ls $$seeds | wc -l) kept inputs pass"; done

fuzz: fuzz-build
	@for f in $(FUZZ_BUILD)/fuzz/*; do \
	  [ -x "$$f" ] && [ -f "$$f" ] || continue; \
	  n=$$(basename $$f); mkdir -p $(FUZZ_BUILD)/corpus/$$n $(FUZZ_BUILD)/artifacts/$$n; \
	  seeds=fuzz/corpus/$$n; [ -d $$seeds ] || seeds=; \
	  $$f -max_total_time=$(FUZZ_SECONDS) -artifact_prefix=$(FUZZ_BUILD)/artifacts/$$n/ \
	    $(FUZZ_BUILD)/corpus/$$n $$seeds || exit 1; done

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(RELEASE_BUILD) $(FUZZ_BUILD)
