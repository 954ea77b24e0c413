# Thin wrapper over CMake. `make run` builds and starts Orvex, `make try`
# starts it against the fake networked device, `make test` builds and runs
# every test. Each installs what it needs first. Orvex keeps its settings in
# the folder it runs in: `run/` for `make run`, `try/` for `make try`, so
# that they stay apart from each other and from the sources.
BUILD_DIR ?= build
SANITIZE ?= OFF
JOBS ?= $(shell nproc)
CTEST_ARGS ?=

.PHONY: all bootstrap configure build run try test clean

all: build

bootstrap:
	./scripts/bootstrap

configure: bootstrap
	cmake -S . -B $(BUILD_DIR) -DORVEX_SANITIZE=$(SANITIZE)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	./scripts/run-orvex $(BUILD_DIR) run

# Orvex against the fake networked device on 127.0.0.1, no hardware needed.
try: build
	BUILD_DIR=$(BUILD_DIR) ./scripts/try-orvex try

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS) $(CTEST_ARGS)

clean:
	rm -rf $(BUILD_DIR)
