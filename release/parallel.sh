# shellcheck shell=bash
# parallel COMMAND ITEM...: runs `COMMAND N ITEM` for the Nth ITEM in the
# background, as many at a time as the machine has processors, times
# $per_processor where the caller sets it, and waits for them all.  Each
# records its own outcome, which this does not look at.  Sourced by
# release/make and tests/ci/release.sh.
parallel() {
    local command=$1 item n=0 running=0 jobs
    jobs=$(($(nproc 2>/dev/null || echo 2) * ${per_processor:-1}))
    shift
    for item in "$@"; do
        if ((running >= jobs)); then
            wait -n || true
            running=$((running - 1))
        fi
        n=$((n + 1))
        "$command" "$n" "$item" &
        running=$((running + 1))
    done
    wait
}
