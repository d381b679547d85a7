# Everyday commands; each installs whatever is missing first.
BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps build run test test-windows-unit package clean

all: build

deps:
	@scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD_DIR) --parallel $(JOBS)

run: build
	$(BUILD_DIR)/koriv-portal

# The Qt test suite and the Linux packaging checks, then the Win32 units under wine.
test: build
	cd $(BUILD_DIR) && ctest --output-on-failure --timeout 300
	WIN_BUILD_DIR=$(abspath $(BUILD_DIR))/win32-tests scripts/test-windows-unit.sh

test-windows-unit:
	WIN_BUILD_DIR=$(abspath $(BUILD_DIR))/win32-tests scripts/test-windows-unit.sh

# The Debian package, into $(BUILD_DIR)/.
package: build
	cd $(BUILD_DIR) && cpack -G DEB

clean:
	rm -rf $(BUILD_DIR)
