# Entry points for people; CMake presets do the real work.
.PHONY: all build run test test-asan bench fuzz format clean

all: build

build:
	scripts/install-deps.sh build
	cmake --preset default
	cmake --build --preset default

run:
	scripts/install-deps.sh run
	cmake --preset default
	cmake --build --preset default
	./build/bankolt

test:
	scripts/install-deps.sh test
	cmake --preset default
	cmake --build --preset default
	ctest --preset default
	cmake --preset asan
	cmake --build --preset asan
	ctest --preset asan

bench:
	scripts/install-deps.sh bench
	cmake --preset bench
	cmake --build --preset bench --target bankolt_bench
	./build-bench/bench/bankolt_bench

# FUZZ_SECONDS per target (clang's libFuzzer; the test command only replays the corpus).
FUZZ_SECONDS ?= 60
fuzz:
	scripts/install-deps.sh fuzz
	cmake --preset fuzz
	cmake --build --preset fuzz
	fuzz/run.sh $(FUZZ_SECONDS)

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build build-asan build-bench build-fuzz
