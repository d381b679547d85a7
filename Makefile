# Everyday commands; each installs whatever is missing first.
BUILD_DIR ?= build
SANITIZE_DIR ?= build-sanitize
FUZZ_DIR ?= build-fuzz
WINDOWS_DIR ?= build-windows
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# A warning in the project's own code fails every build made here, as in CI;
# `make run WERROR=OFF` keeps warnings non-fatal (see cmake/KorivWarnings.cmake).
WERROR ?= ON

.PHONY: all deps build run test fresh-check test-sanitize fuzz test-windows test-windows-unit windows package bench clean

all: build

deps:
	@scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DKORIV_WERROR=$(WERROR)
	cmake --build $(BUILD_DIR) --parallel $(JOBS)

run: build
	$(BUILD_DIR)/koriv-portal

# The Qt test suite and the Linux packaging checks, the whole suite again under
# the sanitizers, the fuzzers for 30 s each, then the Windows build and its tests under wine; Qt for
# Windows, when not yet cached, builds meanwhile (see scripts/test-all.sh).
test: build
	BUILD_DIR=$(BUILD_DIR) WIN_BUILD_DIR=$(abspath $(WINDOWS_DIR)) scripts/test-all.sh

# The same tests built with AddressSanitizer (leaks included) and
# UndefinedBehaviorSanitizer; any report fails.
test-sanitize: deps
	cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=Debug -DKORIV_SANITIZE=ON -DKORIV_WERROR=$(WERROR)
	cmake --build $(SANITIZE_DIR) --parallel $(JOBS)
	cd $(SANITIZE_DIR) && ctest --output-on-failure --timeout 900

# The fuzzers of the map package's readers, built with clang's libFuzzer under
# the sanitizers, run all at once for FUZZ_SECONDS each; any crash or report
# fails (see scripts/run-fuzzers.sh). make test runs them for 30 s.
FUZZ_SECONDS ?= 1200
fuzz: deps
	FUZZ_BUILD_DIR=$(abspath $(FUZZ_DIR)) FUZZ_SECONDS=$(FUZZ_SECONDS) KORIV_WERROR=$(WERROR) JOBS=$(JOBS) \
		scripts/run-fuzzers.sh

# koriv-portal.exe for 64-bit Windows, cross-built with MinGW-w64 against a Qt
# built once from Debian's source and cached in ~/.cache/koriv, deployed with
# its DLLs into $(WINDOWS_DIR)/dist.
windows: deps
	KORIV_WERROR=$(WERROR) WIN_BUILD_DIR=$(abspath $(WINDOWS_DIR)) scripts/build-windows.sh

# That build, its Qt tests and the deployed exe under wine, and its installers.
test-windows: deps
	KORIV_WERROR=$(WERROR) WIN_BUILD_DIR=$(abspath $(WINDOWS_DIR)) scripts/test-windows.sh

test-windows-unit:
	KORIV_WERROR=$(WERROR) WIN_BUILD_DIR=$(abspath $(WINDOWS_DIR))/win32-tests scripts/test-windows-unit.sh

# The build and the Linux suite on a fresh, minimal Debian 12 root, and the
# Windows set-up up to Qt's source (FULL=1: the whole `make test` there). Needs
# root; not part of test or CI, being much longer. See scripts/fresh-root-check.sh.
fresh-check:
	scripts/fresh-root-check.sh

# The Debian package, into $(BUILD_DIR)/.
package: build
	cd $(BUILD_DIR) && cpack -G DEB

# Release build, then every benchmark several times; not part of test or CI.
# KORIV_BENCH_BASELINE=<another build directory> also times that build's portal
# from outside in the same rounds, for a before and after from one run.
bench: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DKORIV_BENCH=ON -DKORIV_WERROR=$(WERROR)
	cmake --build $(BUILD_DIR) --parallel $(JOBS)
	bench/run.sh $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(FUZZ_DIR) $(WINDOWS_DIR)
