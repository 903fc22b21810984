# Entry points for people; CMake presets do the real work.
.PHONY: all build run test test-asan bench bench-cli format clean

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

# bankolt-check against grep -F -f on a million numbers, side by side.
bench-cli:
	scripts/install-deps.sh bench
	cmake --preset bench
	cmake --build --preset bench --target bankolt-check
	python3 bench/cli_vs_grep.py --binary build-bench/bankolt-check --list assets/1000.bas

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build build-asan build-bench
