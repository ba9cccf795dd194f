# Two commands do everything on a fresh Debian machine:
#   make run    install what is missing, build, play the demo
#   make test   install what is missing, build, run every test
#   make check  every leg of scripts/check.sh: commit messages that say why, clang-format
#               and clang-tidy (against scripts/tidy-baseline.txt), then the same tests
#               built by clang with warnings as errors, and again with address,
#               undefined-behaviour and leak sanitizers
BUILD ?= build
JOBS  ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps build run test check bench docs clean

all: build

deps:
	@bash scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

# Only what the demo needs (the engine, the plug-in, the assets), quietly: the compiler's
# lines go to a log that is shown when the build fails.
run: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@echo "Building the demo (log in $(BUILD)/build-demo.log)"
	@cmake --build $(BUILD) -j $(JOBS) --target AsteroidAnim >$(BUILD)/build-demo.log 2>&1 || \
		{ tail -n 40 $(BUILD)/build-demo.log; exit 1; }
	@cd $(BUILD)/demo && ./AsteroidAnim

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

check:
	@bash scripts/install-deps.sh check
	@BUILD=$(BUILD) JOBS=$(JOBS) bash scripts/check.sh

bench:
	@bash scripts/install-deps.sh bench
	@cmake -S . -B $(BUILD)-bench -DCMAKE_BUILD_TYPE=Release -DORVEX_BUILD_BENCH=ON -DORVEX_BUILD_TESTS=OFF >/dev/null
	@cmake --build $(BUILD)-bench -j $(JOBS)
	@bash bench/run.sh $(BUILD)-bench

# The API reference from the public headers: build/docs/html/index.html.
docs: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@MAKEFLAGS= cmake --build $(BUILD) --target docs >$(BUILD)/build-docs.log 2>&1 || \
		{ tail -n 40 $(BUILD)/build-docs.log; exit 1; }
	@test ! -s $(BUILD)/docs/warnings.txt || cat $(BUILD)/docs/warnings.txt
	@echo "API reference: $(BUILD)/docs/html/index.html"

clean:
	@rm -rf $(BUILD) $(BUILD)-bench $(BUILD)-clang $(BUILD)-sanitize $(BUILD)-tidy
