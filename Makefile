# Quick start: `make run` and `make test`. Both install what is missing first.

BUILD       ?= build
BUILD_ASAN  ?= build-asan
BUILD_FUZZ  ?= build-fuzz
BUILD_TSAN  ?= build-tsan
BUILD_BENCH ?= build-bench
JOBS        ?= $(shell nproc)
FUZZ_SECONDS ?= 20
CMAKE_FLAGS ?=
# Where `make install` puts the program (PREFIX/bin, the rest under PREFIX/lib and PREFIX/share);
# DESTDIR is put before every path, for a staging directory.
PREFIX      ?= $(HOME)/.local
DESTDIR     ?=

.PHONY: all deps build run install install-files update-desktop-databases uninstall test test-format test-includes \
	test-plain test-shuffle test-asan test-tsan test-fuzz bench clean

all: build

deps:
	@scripts/install-deps

build: deps
	cmake -S . -B $(BUILD) -G Ninja -DKESTRIX_WERROR=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/app/kestrix

# The program (stripped), the replaying executable that `kestrix run` starts (not on the PATH:
# PREFIX/lib/kestrix), the manual page, the guide in both languages, the compiled translation,
# a desktop entry and the icon. `make uninstall` removes exactly these files, and the program's
# own directories once they are empty.
BINDIR  = $(PREFIX)/bin
LIBDIR  = $(PREFIX)/lib/kestrix
MANDIR  = $(PREFIX)/share/man/man1
DOCDIR  = $(PREFIX)/share/doc/kestrix
DATADIR = $(PREFIX)/share/kestrix
INSTALLED = $(BINDIR)/kestrix $(LIBDIR)/kestrix-run $(MANDIR)/kestrix.1.gz \
	$(DOCDIR)/guide.en.html $(DOCDIR)/guide.ja.html $(DATADIR)/translations/kestrix_en.qm \
	$(PREFIX)/share/applications/kestrix.desktop \
	$(PREFIX)/share/icons/hicolor/scalable/apps/kestrix.svg \
	$(PREFIX)/share/mime/packages/kestrix.xml

install: build
	$(MAKE) install-files

install-files:
	install -Dm755 -s $(BUILD)/app/kestrix $(DESTDIR)$(BINDIR)/kestrix
	install -Dm755 -s $(BUILD)/app/kestrix-run $(DESTDIR)$(LIBDIR)/kestrix-run
	install -d $(DESTDIR)$(MANDIR)
	gzip -9n < app/kestrix.1 > $(DESTDIR)$(MANDIR)/kestrix.1.gz
	chmod 644 $(DESTDIR)$(MANDIR)/kestrix.1.gz
	install -Dm644 docs/guide/guide.en.html $(DESTDIR)$(DOCDIR)/guide.en.html
	install -Dm644 docs/guide/guide.ja.html $(DESTDIR)$(DOCDIR)/guide.ja.html
	install -Dm644 $(BUILD)/platform/qt/kestrix_en.qm \
	    $(DESTDIR)$(DATADIR)/translations/kestrix_en.qm
	mkdir -p $(DESTDIR)$(PREFIX)/share/applications
	sed 's|@BINDIR@|$(BINDIR)|' app/kestrix.desktop.in \
	    > $(DESTDIR)$(PREFIX)/share/applications/kestrix.desktop
	install -Dm644 app/kestrix.svg \
	    $(DESTDIR)$(PREFIX)/share/icons/hicolor/scalable/apps/kestrix.svg
	install -Dm644 app/kestrix-mime.xml $(DESTDIR)$(PREFIX)/share/mime/packages/kestrix.xml
	$(MAKE) -s update-desktop-databases

# Installed for this machine (not into a staging DESTDIR), the desktop learns of the model
# files' type at once.
update-desktop-databases:
	@if [ -z "$(DESTDIR)" ]; then \
	    if command -v update-mime-database >/dev/null; then \
	        update-mime-database $(PREFIX)/share/mime || true; fi; \
	    if command -v update-desktop-database >/dev/null; then \
	        update-desktop-database -q $(PREFIX)/share/applications || true; fi; \
	fi

uninstall:
	rm -f $(addprefix $(DESTDIR),$(INSTALLED))
	$(MAKE) -s update-desktop-databases
	for d in $(LIBDIR) $(DATADIR)/translations $(DATADIR) $(DOCDIR); do \
	    if [ -d "$(DESTDIR)$$d" ]; then rmdir --ignore-fail-on-non-empty "$(DESTDIR)$$d"; fi; \
	done

# The whole suite: the source format, the includes against the table of docs/architecture.md,
# the normal build with its tests (among them the checks that the lower layers' executables link
# no library of the windows), its tests once more in shuffled order, the same tests under the
# address and undefined-behaviour sanitizers, the ray tracer's tests under the thread
# sanitizer, and a bounded run of every fuzz target after the same link checks of its build.
# The builds are independent: two lanes run side by side, sharing $(JOBS) between them, each
# stage's output in a log that is shown when the stage fails. Each stage also runs on its own
# (`make test-asan`).
TEST_LANE_1 = test-format test-includes test-plain test-shuffle test-tsan
TEST_LANE_2 = test-asan test-fuzz

test: deps
	+@MAKE="$(MAKE)" scripts/run-test-stages $(JOBS) "$(TEST_LANE_1)" "$(TEST_LANE_2)"

test-format: deps
	scripts/check-format -j $(JOBS)

test-includes: deps
	scripts/check-includes

test-plain: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# Each test executable once as one process, its tests in an order shuffled by a printed seed:
# a test that needs another's leftovers fails here. SHUFFLE_SEED=N repeats an order.
test-shuffle: build
	scripts/run-shuffled $(BUILD) $(JOBS) $(SHUFFLE_SEED)

test-asan: deps
	cmake -S . -B $(BUILD_ASAN) -G Ninja -DKESTRIX_WERROR=ON -DKESTRIX_SANITIZE=ON \
	    -DCMAKE_BUILD_TYPE=Debug -DKESTRIX_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(BUILD_ASAN) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	    ctest --test-dir $(BUILD_ASAN) --output-on-failure -j $(JOBS)

# The render runs on several threads: its tests under the thread sanitizer, side by side
# through CTest (the tests are labelled with their executable's name; a selection that finds
# none fails).
TSAN_CTEST = TSAN_OPTIONS=halt_on_error=1 ctest --test-dir $(BUILD_TSAN) --output-on-failure \
	--no-tests=error -j $(JOBS)

test-tsan: deps
	cmake -S . -B $(BUILD_TSAN) -G Ninja -DKESTRIX_WERROR=ON -DKESTRIX_TSAN=ON -DKESTRIX_GUI=OFF \
	    -DKESTRIX_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)
	cmake --build $(BUILD_TSAN) -j $(JOBS) --target test_raytrace test_core test_shell
	$(TSAN_CTEST) -L '^test_(raytrace|core)$$'
	$(TSAN_CTEST) -L '^test_shell$$' -R '^ProgramRender'

test-fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(BUILD_FUZZ) -G Ninja -DKESTRIX_WERROR=ON \
	    -DKESTRIX_FUZZ=ON -DKESTRIX_GUI=OFF -DKESTRIX_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD_FUZZ) -j $(JOBS) --target fuzz_all
	ctest --test-dir $(BUILD_FUZZ) --output-on-failure -R '^links\.'
	scripts/run-fuzzers $(BUILD_FUZZ) $(FUZZ_SECONDS) $(JOBS)

bench: deps
	cmake -S . -B $(BUILD_BENCH) -G Ninja -DCMAKE_BUILD_TYPE=Release -DKESTRIX_WERROR=ON
	cmake --build $(BUILD_BENCH) -j $(JOBS)
	scripts/run-benchmarks $(BUILD_BENCH)

clean:
	rm -rf $(BUILD) $(BUILD_ASAN) $(BUILD_TSAN) $(BUILD_FUZZ) $(BUILD_BENCH)
