# Entry points for people; CMake presets do the real work.
.PHONY: all build run check test test-build test-asan test-gnome test-kwin test-weston bench bench-cli fuzz \
	package format lint clean windows test-windows windows-package

all: build

# The program, its help page and bankolt-check, and nothing else: no tests, fuzz targets or
# benchmarks, and none of the packages only they need.
build:
	scripts/install-deps.sh build
	cmake --preset program
	cmake --build --preset program

run:
	scripts/install-deps.sh run
	cmake --preset program
	cmake --build --preset program
	./build/bankolt

# What a contributor runs before every commit: the unit, widget, command-line and fuzz-corpus
# tests and the linters, with no desktop, compositor or package step.
check:
	scripts/install-deps.sh check
	cmake --preset default
	cmake --build --preset default
	ctest --preset check

# Every test, on every desktop, then again under the sanitizers, then the Windows program under
# Wine (its first run on a machine builds Qt for Windows: 35 to 45 minutes); CI runs this.
test: test-build
	ctest --preset default
	cmake --preset asan
	cmake --build --preset asan
	ctest --preset asan
	$(MAKE) test-windows

# The install, configure and build steps of the test command, without running anything.
test-build:
	scripts/install-deps.sh test
	cmake --preset default
	cmake --build --preset default

bench:
	scripts/install-deps.sh bench
	cmake --preset bench
	cmake --build --preset bench --target bankolt bankolt_bench bankolt_floor_window \
		bankolt_floor_line_edit bankolt_floor_message_box
	./build-bench/bench/bankolt_bench
	/usr/bin/python3 bench/run_bench.py --build build-bench

# The program on a headless GNOME Shell or KWin (each with XWayland), as the desktop sees it:
# make test-gnome, make test-kwin.
test-gnome test-kwin: test-%:
	scripts/install-deps.sh $*
	cmake --preset default
	cmake --build --preset default --target bankolt
	/usr/bin/python3 tests/e2e/run_e2e.py --desktop $* --binary build/bankolt \
		--artifacts build/tests/e2e/artifacts-$*

# The program on a headless weston (with XWayland), as weston shows it.
test-weston:
	scripts/install-deps.sh weston
	cmake --preset default
	cmake --build --preset default --target bankolt
	/usr/bin/python3 tests/e2e/run_e2e.py --binary build/bankolt --suite weston \
		--artifacts build/tests/e2e/artifacts-weston

# FUZZ_SECONDS per target (clang's libFuzzer; the test command only replays the corpus).
FUZZ_SECONDS ?= 60
fuzz:
	scripts/install-deps.sh fuzz
	cmake --preset fuzz
	cmake --build --preset fuzz
	fuzz/run.sh $(FUZZ_SECONDS)

# bankolt-check against grep -F -f on a million numbers, side by side.
bench-cli:
	scripts/install-deps.sh bench
	cmake --preset bench
	cmake --build --preset bench --target bankolt-check
	python3 bench/cli_vs_grep.py --binary build-bench/bankolt-check --list assets/1000.bas

# The Debian package, built from a copy of the tree: build/package/bankolt_VERSION_ARCH.deb
package:
	scripts/install-deps.sh package
	scripts/build-package.sh

# The Windows program, cross-built: build-windows/bankolt.exe and bankolt-check.exe. The first run
# builds Qt for Windows from Debian's source (scripts/windows-toolchain.sh; cached afterwards).
windows:
	scripts/install-deps.sh windows
	scripts/windows-toolchain.sh
	cmake --preset windows
	cmake --build --preset windows

# The core's and bankolt-check's tests under Wine, then the installer and the program on Xvfb.
test-windows: windows-package
	ctest --preset windows
	/usr/bin/python3 tests/windows/run_e2e_wine.py --build build-windows

# build-windows/package/: the portable zip and the installer (NSIS).
windows-package: windows
	scripts/windows-package.sh build-windows

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

# clang-tidy with the checks in .clang-tidy and clazy with those in .clazy over our own sources
# (they need the build's compile commands and generated headers), and flake8 over every Python
# file. clazy goes over the code that uses Qt (the core, bankolt-check and their tests have none)
# and only warns: any finding of it, in a source or in one of our headers, fails the lint.
lint:
	scripts/install-deps.sh test
	cmake --preset default
	cmake --build --preset default
	run-clang-tidy -p build -quiet -j2 '^$(CURDIR)/(app|check|cli|ui|assets|tests|bench)/.*\.cpp$$'
	sed -n 's/^ *"file": "\(.*\)",\{0,1\}$$/\1/p' build/compile_commands.json \
		| grep -E '^$(CURDIR)/(app|assets|ui|tests/ui|tests/assets|bench)/.*\.cpp$$' \
		| xargs -P2 -n4 clazy-standalone -p build --only-qt --extra-arg=-Wno-error \
			--checks=$$(sed -e 's/#.*//' .clazy | xargs | tr ' ' ,) \
			--header-filter='^$(CURDIR)/(app|check|cli|ui|assets|tests|bench)/' \
			--ignore-dirs='^$(CURDIR)/build' 2>&1 | tee build/clazy.log
	! grep -q -e '-Wclazy-' -e 'error:' build/clazy.log
	/usr/bin/python3 -m flake8 $$(git ls-files '*.py')

clean:
	rm -rf build build-asan build-bench build-fuzz build-windows
