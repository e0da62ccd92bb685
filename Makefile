# Entry points: `make demo` and `make test` work on a fresh machine.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# WERROR=ON turns compiler warnings into errors (CI builds so).
WERROR ?= OFF
# Ninja drives a new build folder where it is installed (scripts/setup
# installs it): its own bookkeeping costs a fourth of the CPU time the
# Makefile generator's does (about 30 s against 120 s for a fresh build). A
# build folder keeps the generator it was first configured with.
generator = $(if $(wildcard $(1)/CMakeCache.txt),,$(if $(shell command -v ninja 2>/dev/null),-G Ninja))

.PHONY: deps build test demo clean sanitize

deps:
	./scripts/setup

build: deps
	cmake -S . -B $(BUILD) $(call generator,$(BUILD)) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNOX_WERROR=$(WERROR) >/dev/null
	cmake --build $(BUILD) -j$(JOBS)

test: build
	./scripts/testenv
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen NOX_MESSAGES=stderr NOX_PGTEST=1 ctest --output-on-failure -j$(JOBS)

demo: build
	./scripts/demo $(BUILD)

clean:
	rm -rf $(BUILD)

# The whole test suite under AddressSanitizer and UndefinedBehaviorSanitizer,
# in a build folder of its own (unoptimised: it builds much faster and the
# sanitizers report the same); any report fails its test, a report in a
# program the test started included (cmake/SanitizerRun.cmake). Built with
# clang when it is installed: its checks of object types (vptr) and of
# float-to-int conversions go further than GCC's. Reports are kept in
# $(BUILD)-sanitize/sanitizer-reports/, or where the caller's ASAN_OPTIONS or
# UBSAN_OPTIONS log_path says.
SANITIZE_COMPILER = $(if $(shell command -v clang++ 2>/dev/null),-DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang)

sanitize: deps
	cmake -S . -B $(BUILD)-sanitize $(call generator,$(BUILD)-sanitize) -DCMAKE_BUILD_TYPE=Debug -DNOX_SANITIZE=ON $(SANITIZE_COMPILER) >/dev/null
	cmake --build $(BUILD)-sanitize -j$(JOBS)
	./scripts/testenv
	cd $(BUILD)-sanitize && NOX_PGTEST=1 ctest --output-on-failure -j$(JOBS)
