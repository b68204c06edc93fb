# Front door. `make test` and `make demo` set up everything they need on a fresh Debian machine.

SHELL := /bin/bash
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
RELEASE_BUILD ?= build-release
SHARED_BUILD ?= build-shared
FUZZ_BUILD ?= fuzz-build
FUZZ_SECONDS ?= 60

# help names a folder of the tree as well as a target: every target here is phony.
.PHONY: all help deps configure build install package shared-build test test-normal test-asan \
	test-install test-fuzz test-format demo bench format fuzz fuzz-build clean

all: build

help:
	@echo "make build         builds everything into $(BUILD)/ (tools in $(BUILD)/bin/)"
	@echo "make demo          the main job end to end: pictures, the add-in in its host, the gallery"
	@echo "make test          the whole suite, then under ASan+UBSan, the installed and packaged"
	@echo "                   copies, the fuzz targets over their kept inputs and the formatting"
	@echo "make install       installs $(BUILD) into PREFIX (default /usr/local; DESTDIR honoured)"
	@echo "make package       Debian packages from a shared Release build, into $(SHARED_BUILD)/"
	@echo "make bench         every benchmark; rows that miss their target are marked MISSED"
	@echo "make format        applies .clang-format to the sources"
	@echo "make test-format   checks the sources against .clang-format, changing nothing"
	@echo "make fuzz          the fuzz targets for FUZZ_SECONDS (default $(FUZZ_SECONDS)) each"
	@echo "make clean         removes every build folder"
	@echo "Variables: JOBS (parallel jobs, default $(JOBS)), BUILD, PREFIX."

deps:
	@tools/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZUN_WERROR=ON >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

PREFIX ?= /usr/local
install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

# The shared Release build: the packages are made from it, and the install check runs its
# installed copy too.
shared-build: deps
	@cmake -S . -B $(SHARED_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DZUN_WERROR=ON \
	  -DBUILD_SHARED_LIBS=ON -DZUN_TESTS=OFF -DZUN_BENCH=OFF >/dev/null
	@cmake --build $(SHARED_BUILD) -j $(JOBS)

package: shared-build
	@cd $(SHARED_BUILD) && cpack -G DEB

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
# built against it with CMake and with pkg-config, and run. Then the same for the shared
# Release build, and its Debian packages: lintian-clean, unpacked into a temporary root, the
# consumer built against that.
test-install: deps shared-build
	@cmake -S . -B $(RELEASE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DZUN_WERROR=ON \
	  -DZUN_TESTS=ON -DZUN_BENCH=OFF >/dev/null
	@cmake --build $(RELEASE_BUILD) -j $(JOBS)
	@tools/check-install.sh $(RELEASE_BUILD)
	@tools/check-install.sh $(SHARED_BUILD)
	@tools/check-package.sh $(SHARED_BUILD)

# The whole suite, then the whole suite again under the sanitizers, then the installed package,
# then the fuzz targets over their kept inputs, and last the formatting of the sources.
test: test-normal test-asan test-install test-fuzz
	@$(MAKE) --no-print-directory test-format

demo: build
	@tools/demo.sh $(BUILD)

# Every benchmark runs, also after one failed, and the run fails if any did; each row with a
# target is listed beside it, those that miss it marked MISSED.
bench: build
	@tools/run-benchmarks.sh $(BUILD)/bench/*

# The C++ sources that .clang-format governs.
FORMAT_FILES = find platform decoration controls registry addin tools tests bench fuzz examples \
	integrations \( -name '*.h' -o -name '*.cpp' \) -print 2>/dev/null

format: deps
	@$(FORMAT_FILES) | xargs -r clang-format -i

# The version tools/install-deps.sh installs (Debian's clang-format) is the one that decides.
test-format: deps
	@$(FORMAT_FILES) | xargs -r clang-format --dry-run --Werror || \
	  { echo "format: the files above differ from .clang-format; make format mends them"; exit 1; }
	@echo "format: every source file follows .clang-format"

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
	rm -rf $(BUILD) $(ASAN_BUILD) $(RELEASE_BUILD) $(SHARED_BUILD) $(FUZZ_BUILD)
