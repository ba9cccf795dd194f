#!/usr/bin/env bash
# The checks beyond `make test`, each in a build folder of its own where it needs one:
#   commits    every commit after MESSAGES_SINCE has a body that says why
#   format     every C++ file of the repository as clang-format (.clang-format) leaves it
#   tidy       clang-tidy (.clang-tidy) over the engine and what ships with it, with no
#              warning beyond the reviewed ones in scripts/tidy-baseline.txt
#   clang      a clang build with every warning an error, and its tests
#   sanitize   clang with AddressSanitizer and UndefinedBehaviorSanitizer, and the tests
#              with leak detection on
#   web        make web-test: the web build (emscripten, from Debian's packages and source
#              packages), its node programs against the native ones, its pages in
#              headless Chromium
# Usage: check.sh [commits|format|tidy|clang|sanitize|web]...   (no argument: all six, the
# quick ones first). BUILD and JOBS as in the Makefile.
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

need() {
    if ! command -v "$1" >/dev/null; then
        echo "check.sh: $1 is not installed (scripts/install-deps.sh check installs it)" >&2
        exit 1
    fi
}

# Every commit after this one says why in its body; the ones before it are left as they are.
MESSAGES_SINCE=92ee81f

leg_commits() {
    echo "== commits"
    if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        echo "commits: not a git work tree; no messages to check"
        return 0
    fi
    if ! git rev-parse -q --verify "$MESSAGES_SINCE^{commit}" >/dev/null; then
        echo "commits: $MESSAGES_SINCE is not in this clone (a shallow one?); messages not checked"
        return 0
    fi
    if ! git merge-base --is-ancestor "$MESSAGES_SINCE" HEAD; then
        echo "commits: HEAD does not descend from $MESSAGES_SINCE; was the history rewritten?" >&2
        return 1
    fi
    # Merges are left out: their message is git's own, and the commits they bring in are
    # checked one by one. HEAD serves a detached checkout as well as a branch.
    local message subject body count=0 bare=()
    while IFS= read -r -d '' message || [ -n "$message" ]; do
        count=$((count + 1))
        subject=${message%%$'\n'*}
        body=${message#"$subject"}
        # A trailer such as Signed-off-by alone is no reason.
        if ! grep -Evq '^[[:space:]]*$|^(Signed-off-by|Co-authored-by|Reviewed-by|Acked-by|Change-Id): ' \
            <<<"$body"; then
            bare+=("$subject")
        fi
        message=""
    done < <(git log -z --no-merges --format='%h %s%n%b' "$MESSAGES_SINCE..HEAD")
    if [ ${#bare[@]} -gt 0 ]; then
        echo "commits: no body that says why (a blank line after the subject, then the reason):"
        printf '  %s\n' "${bare[@]}"
        return 1
    fi
    echo "commits: the $count commits after $MESSAGES_SINCE each say why"
}

leg_format() {
    echo "== format"
    need clang-format
    if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        echo "format: not a git work tree; the files checked are the ones git tracks" >&2
        return 1
    fi
    local started=$SECONDS files off f
    files=$(git ls-files -- '*.cpp' '*.h' '*.hpp' '*.cc' '*.c' '*.inl' | wc -l)
    # Sixteen files to a run, JOBS runs at a time; a file deleted but not yet committed
    # is skipped.
    off=$(git ls-files -z -- '*.cpp' '*.h' '*.hpp' '*.cc' '*.c' '*.inl' |
        xargs -0 -r -n 16 -P "$JOBS" sh -c \
            'for f; do [ -e "$f" ] || continue
                 clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || echo "$f"; done' sh |
        sort)
    if [ -n "$off" ]; then
        echo "format: not as .clang-format lays them out (clang-format -i each one):"
        while IFS= read -r f; do echo "  $f"; done <<<"$off"
        while IFS= read -r f; do
            clang-format "$f" | diff -u --label "$f" --label "$f (formatted)" "$f" - | head -n 30
        done <<<"$off"
        return 1
    fi
    echo "format: $files files as .clang-format lays them out, $((SECONDS - started)) s"
}

# The engine and what ships with it; the tests, benchmarks, examples and tools are not checked.
TIDY_FOLDERS=(platform core graphics optical world sprite music sound plugins demo)

leg_tidy() {
    local dir=$BUILD-tidy
    echo "== $dir"
    need clang-tidy
    need python3
    # Configured only: clang-tidy reads the compile commands, nothing is built.
    CC=clang CXX=clang++ cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DORVEX_BUILD_TESTS=OFF >/dev/null
    JOBS=$JOBS python3 scripts/tidy.py "$dir" scripts/tidy-baseline.txt "${TIDY_FOLDERS[@]}"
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
    EXCLUDE="^(installed_engine_consumer|readme_snippets|getting_started_steps)$"
    configure_and_test "$BUILD-sanitize" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        "-DCMAKE_C_FLAGS=$flags" "-DCMAKE_CXX_FLAGS=$flags" \
        "-DCMAKE_EXE_LINKER_FLAGS=$link" "-DCMAKE_SHARED_LINKER_FLAGS=$link" \
        "-DCMAKE_MODULE_LINKER_FLAGS=$link"
}

leg_web() {
    echo "== $BUILD-web"
    make --no-print-directory web-test BUILD="$BUILD" WEB="$BUILD-web" JOBS="$JOBS"
}

legs=("$@")
[ ${#legs[@]} -eq 0 ] && legs=(commits format tidy clang sanitize web)
for leg in "${legs[@]}"; do
    case "$leg" in
        commits | format | tidy | clang | sanitize | web) "leg_$leg" ;;
        *)
            echo "check.sh: no leg named '$leg' (commits, format, tidy, clang, sanitize, web)" >&2
            exit 2
            ;;
    esac
done
