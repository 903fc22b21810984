# Entry points for people; CMake presets do the real work.
.PHONY: all build run test test-asan bench format clean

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
	cmake --build --preset bench --target bankolt bankolt_bench bankolt_floor_window \
		bankolt_floor_line_edit bankolt_floor_message_box
	./build-bench/bench/bankolt_bench
	/usr/bin/python3 bench/run_bench.py --build build-bench

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build build-asan build-bench
