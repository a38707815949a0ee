# Front door: `make demo` runs the calculator on the bundled data and example list, `make test`
# builds and passes the whole test suite (g++, clang++, and g++ with ASan + UBSan). Both install
# the Debian packages they need first (tools/install-deps).
BUILD := build
CLANG := build-clang
SANITIZE := build-sanitize
FUZZ := build-fuzz
JOBS ?= $(shell nproc)
# The test builds treat warnings as errors; a plain build does not, so that a newer compiler's
# new warnings never stop an install.
TEST_FLAGS := -DHEA_WERROR=ON

.PHONY: deps test-deps build test test-plain test-clang test-sanitize test-web web bench-web demo clean bench fuzz docs

deps:
	tools/install-deps build

# The program alone: no test is configured, so that neither `make build` nor `make demo` needs
# GoogleTest (and the benchmarks are left out when Google Benchmark is missing).
build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
	cmake --build $(BUILD) -j $(JOBS)

test: test-plain test-clang test-sanitize test-web

test-deps:
	tools/install-deps test

test-plain: test-deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON $(TEST_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-clang: test-deps
	cmake -S . -B $(CLANG) -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ $(TEST_FLAGS)
	cmake --build $(CLANG) -j $(JOBS)
	ctest --test-dir $(CLANG) --output-on-failure -j $(JOBS)

test-sanitize: test-deps
	cmake -S . -B $(SANITIZE) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHEA_SANITIZE=ON $(TEST_FLAGS)
	cmake --build $(SANITIZE) -j $(JOBS)
	ctest --test-dir $(SANITIZE) --output-on-failure -j $(JOBS)

# The interactive run in a scratch folder holding the three input files; its standard input is
# not a terminal, so the key wait ends at once. Then the δ–ΔH map of its table, drawn by the
# Python module (Debian's interpreter: it has matplotlib).
PYTHON := $(if $(wildcard /usr/bin/python3),/usr/bin/python3,python3)
demo:
	tools/install-deps python
	$(MAKE) build
	rm -rf scratch/demo && mkdir -p scratch/demo
	cp data/dane_metali.txt data/enthalpy_table.txt examples/lista_do_przeliczenia.txt scratch/demo/
	cd scratch/demo && ../../$(BUILD)/hea-params </dev/null
	@echo; echo "== scratch/demo/wyniki.txt =="
	@if command -v column >/dev/null; then tr -d '\r' <scratch/demo/wyniki.txt | column -t -s "$$(printf '\t')"; \
	else cat scratch/demo/wyniki.txt; fi
	$(BUILD)/hea-params --columns all -o scratch/demo/results.tsv scratch/demo/lista_do_przeliczenia.txt
	@for map in map.svg map.png; do \
	  PYTHONPATH=$(BUILD)/python $(PYTHON) -m hea_params.plot scratch/demo/results.tsv -o scratch/demo/$$map || exit 1; \
	done
	@echo; echo "== the δ–ΔH map: scratch/demo/map.svg and scratch/demo/map.png =="

# `make web`: the page in $(WEB) (index.html, hea.js, hea.wasm), built with Debian's emscripten;
# its optimiser runs on Debian's acorn, which Node finds through NODE_PATH.
WEB := build-web
web: export NODE_PATH := /usr/share/nodejs
web:
	tools/install-deps web
	emcmake cmake -S . -B $(WEB) -DCMAKE_BUILD_TYPE=Release $(TEST_FLAGS)
	cmake --build $(WEB) -j $(JOBS)

# `make bench-web`: the page against the program on one thread (bench/web_bench.mjs).
bench-web: web build
	node bench/web_bench.mjs 1000000 $(BUILD) $(WEB)

# The page in headless Chromium against the program of $(BUILD).
test-web: web
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(TEST_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) --target hea-params
	HEA_WEB=$(WEB) HEA_PROGRAM=$(BUILD)/hea-params node --test web/tests/

clean:
	rm -rf $(BUILD) $(CLANG) $(SANITIZE) $(FUZZ) $(WEB) scratch build-pip dist

# `make bench`: the micro benchmarks, then the end-to-end run on BENCH_N generated alloys
# (bench/run_bench.sh: batch mode with 1 and all threads, interactive run, I/O floor), then the
# Python module against the program on a million alloys (bench/python_bench.py) and its small
# calls and table reader (bench/python_calls_bench.py) and its maps of 3.3 million rows
# (bench/python_map_bench.py).
BENCH_N ?= 2000000
# `make docs`: the generated blocks of README.md and docs/ (the --help texts, tables) written
# again from the built program; the test docs_generated_blocks fails until they are.
docs: build
	$(PYTHON) tools/doc_blocks.py --program $(BUILD)/hea-params --update README.md docs/*.md

bench: build
	$(BUILD)/bench/hea_bench
	bench/run_bench.sh $(BENCH_N) $(BUILD)
	$(PYTHON) bench/python_bench.py 1000000 $(BUILD)
	$(PYTHON) bench/python_calls_bench.py 1000000 $(BUILD)
	$(PYTHON) bench/python_map_bench.py $(BUILD)

# `make fuzz`: the libFuzzer targets of tests/fuzz, built with clang++ and the sanitizers in
# their own folder, each run for FUZZ_SECONDS on a working corpus kept there and seeded from
# tests/fuzz/corpus (which stays small); any crash, leak, timeout or broken invariant fails.
FUZZ_SECONDS ?= 60
fuzz:
	tools/install-deps fuzz
	cmake -S . -B $(FUZZ) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DHEA_FUZZ=ON -DBUILD_TESTING=OFF $(TEST_FLAGS)
	cmake --build $(FUZZ) -j $(JOBS) --target hea_fuzzers
	tests/fuzz/run_fuzzers.sh $(FUZZ) $(FUZZ_SECONDS)
