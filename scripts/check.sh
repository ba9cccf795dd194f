#!/usr/bin/env bash
# The checks beyond `make test`, each in a build folder of its own:
#   clang      a clang build with every warning an error, and its tests
#   sanitize   clang with AddressSanitizer and UndefinedBehaviorSanitizer, and the tests
#              with leak detection on
# Usage: check.sh [clang|sanitize]...   (no argument: both). BUILD and JOBS as in the Makefile.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}

# Tests left out of a leg (a ctest regular expression); none unless a leg says so.
EXCLUDE=""

configure_and_test() {
    local dir=$1
    shift
    echo "== $dir"
    CC=clang CXX=clang++ cmake -S . -B "$dir" "$@" >/dev/null
    cmake --build "$dir" -j "$JOBS"
    (cd "$dir" && ctest --output-on-failure -j "$JOBS" ${EXCLUDE:+-E "$EXCLUDE"})
}

leg_clang() {
    configure_and_test "$BUILD-clang" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_C_FLAGS=-Werror -DCMAKE_CXX_FLAGS=-Werror
}

leg_sanitize() {
    local flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
    # The plug-ins are shared libraries linked with --no-undefined: they take the sanitizer
    # runtime as a shared library too, found through the run path.
    local runtime
    runtime=$(dirname "$(clang++ -print-file-name="libclang_rt.asan-$(uname -m).so")")
    local link="-fsanitize=address,undefined -shared-libsan -Wl,-rpath,$runtime"
    export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1
    # print_suppressions=0: the tests compare standard error line by line.
    export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    # These configure and build projects of their own against the installed engine, without
    # the sanitizer runtime the engine here was built for; make test and the clang leg run them.
    EXCLUDE="^(installed_engine_consumer|readme_snippets)$"
    configure_and_test "$BUILD-sanitize" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        "-DCMAKE_C_FLAGS=$flags" "-DCMAKE_CXX_FLAGS=$flags" \
        "-DCMAKE_EXE_LINKER_FLAGS=$link" "-DCMAKE_SHARED_LINKER_FLAGS=$link" \
        "-DCMAKE_MODULE_LINKER_FLAGS=$link"
}

legs=("$@")
[ ${#legs[@]} -eq 0 ] && legs=(clang sanitize)
for leg in "${legs[@]}"; do
    case "$leg" in
        clang | sanitize) "leg_$leg" ;;
        *)
            echo "check.sh: no leg named '$leg' (clang, sanitize)" >&2
            exit 2
            ;;
    esac
done
