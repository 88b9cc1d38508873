# Thin wrapper around CMake: `make run` builds and starts the demo,
# `make test` builds and runs every test suite, `make preview` draws the
# data set's scenes into pictures.
PACKAGES := build-essential cmake pkg-config libsdl2-dev libgl-dev libglu1-mesa-dev \
            libegl1 libegl-mesa0 libgl1-mesa-dri libcjson-dev libsndfile1-dev \
            libgtest-dev libfreetype-dev fonts-dejavu-core xvfb xauth
# Extra packages of `make fuzz` (clang with its libFuzzer runtime).
FUZZ_PACKAGES := clang libclang-rt-14-dev
# Extra package of `make preview` (PNG copies of the pictures).
PREVIEW_PACKAGES := imagemagick
# Extra package of `make bench`.
BENCH_PACKAGES := libbenchmark-dev
BENCH_BUILD ?= build-bench
BUILD ?= build
FUZZ_BUILD ?= build-fuzz
# Seconds each fuzz target runs.
FUZZ_SECONDS ?= 30
SAN_BUILD ?= build-sanitize
JOBS ?= $(shell nproc)
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
TEST_ENV := SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

.PHONY: all deps deps-fuzz deps-bench install-packages build run test test-sanitize preview fuzz bench timing clean

all: build

deps:
	@$(MAKE) --no-print-directory install-packages WANT="$(PACKAGES)"

deps-fuzz: deps
	@$(MAKE) --no-print-directory install-packages WANT="$(FUZZ_PACKAGES)"

deps-bench: deps
	@$(MAKE) --no-print-directory install-packages WANT="$(BENCH_PACKAGES)"

install-packages:
	@missing=$$(for p in $(WANT); do dpkg -s $$p >/dev/null 2>&1 || echo $$p; done); \
	if [ -n "$$missing" ]; then \
		echo "installing:" $$missing; \
		$(SUDO) apt-get update && \
		DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y --no-install-recommends $$missing; \
	fi

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/wingdrift $(ARGS)

test: build
	cd $(BUILD) && $(TEST_ENV) ctest --output-on-failure -j $(JOBS)

# Pictures of build/data drawn by the engine into build/preview: every
# scene's views (*.tga), the three screens (screens/), each part at chosen
# times (parts/, with index.txt) and the whole show from the launcher to the
# report (show/, with index.txt); PNG copies where ImageMagick is at hand.
# The pictures are stored bottom row first, which convert leaves as it is
# unless told to orient them.
PREVIEW := $(TEST_ENV) ./$(BUILD)/tools/wingdrift-preview --data $(BUILD)/data --out $(BUILD)/preview
preview: build
	-@$(MAKE) --no-print-directory install-packages WANT="$(PREVIEW_PACKAGES)"
	@status=0; \
	$(PREVIEW) --show & show=$$!; \
	$(PREVIEW) --parts & parts=$$!; \
	$(PREVIEW) --scenes --screens || status=1; \
	wait $$parts || status=1; \
	wait $$show || status=1; \
	if command -v convert >/dev/null; then \
		for tga in $(BUILD)/preview/screens/*.tga $(BUILD)/preview/parts/*.tga $(BUILD)/preview/show/*.tga; do \
			[ ! -f "$$tga" ] || convert "$$tga" -auto-orient "$${tga%.tga}.png" || status=1; \
		done; \
	else \
		echo "convert (ImageMagick) not found: no PNG copies"; \
	fi; \
	exit $$status

# intercept_tls_get_addr=0: the leak checker's record of the dynamic
# thread-local blocks of the libraries the GL driver loads can go stale, and
# its tracer then crashes ("Tracer caught signal 11") after the tests have
# passed, depending on the process's memory layout. Without that record
# those blocks are not scanned; no test reports a leak for it.
test-sanitize: deps
	cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVEL_SANITIZE=ON
	cmake --build $(SAN_BUILD) -j $(JOBS)
	cd $(SAN_BUILD) && $(TEST_ENV) ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0 \
		UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j $(JOBS)

# Every libFuzzer target for FUZZ_SECONDS on its seeds, JOBS targets side
# by side (each fuzzer runs on one core); new inputs go to a corpus in the
# build tree, findings fail the run.
fuzz: deps-fuzz
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DVEL_SANITIZE=ON -DVEL_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_all
	ls fuzz/corpus | xargs -P $(JOBS) -I{} fuzz/run-target.sh {} $(FUZZ_SECONDS) $(FUZZ_BUILD)

# Builds the benchmarks optimised and prints their figures.
bench: deps-bench
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DVEL_BENCH=ON -DVEL_BUILD_TESTS=OFF
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target bench_all
	@for program in $(BENCH_BUILD)/bench/*Bench; do $$program; done

# The report page's frame rates with the real clock: the whole show at
# 1280 x 720, frames back to back, without and then with sound (about four
# minutes each). The saved reports go to $(BUILD)/timing/.
timing: build
	$(TEST_ENV) ./$(BUILD)/tools/wingdrift-timing --out $(BUILD)/timing

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(FUZZ_BUILD) $(BENCH_BUILD)
