# shellcheck shell=bash
# What the release, its check and CI need is a list of NEEDs, each
# TOOL:PACKAGE, where TOOL is a command or, as a path, a file, and PACKAGE
# the Debian package that has it.  Sourced by release/make, check/release
# and .ci/run.

# missing_needs NEED...: each NEED whose TOOL is not there, a line each.
missing_needs() {
    local need tool
    for need in "$@"; do
        tool=${need%:*}
        if [[ $tool == /* ]]; then
            [[ -e $tool ]]
        else
            command -v "$tool" >/dev/null
        fi || echo "$need"
    done
}
# packaged PACKAGE: whether apt has PACKAGE, installed or to install.
packaged() {
    [[ $(LC_ALL=C apt-cache policy "$1" 2>/dev/null | awk '$1 == "Candidate:" { print $2 }') == [!\(]* ]]
}
# in_toto_here: whether this system has in-toto, installed or to install:
# Debian 12 has it, 13 has not.
in_toto_here() {
    [[ -e /usr/lib/python3/dist-packages/in_toto/verifylib.py ]] || packaged in-toto
}
# missing_sentence NEED...: where any NEED is missing, a sentence that names
# all that are, and the line that installs them; else nothing.
missing_sentence() {
    local missing
    mapfile -t missing < <(missing_needs "$@")
    ((${#missing[@]})) || return 0
    echo "no ${missing[*]%:*}; on Debian or Ubuntu: sudo apt-get install" \
        "$(printf '%s\n' "${missing[@]##*:}" | awk '!seen[$0]++' | paste -sd' ')"
}
