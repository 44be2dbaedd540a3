#!/usr/bin/env bash
# usage: tests/ci/readme.sh
#
# Walks README.md as a new user on a bare Debian does, in this source
# tree (a git clone): each command that it gives, with sudo taken as run,
# yes for every question of apt and dnf, and https://example.org/broj,
# where the repositories stand, replaced by the release's own, served on
# the loopback.  The two commands, each after the tools that its section
# installs, with no case skipped; the install from the source and its
# uninstall.  Then, as the maintainer would by doc/releasing.md, the
# release's tools (--needs), a key, a signed release and its check, and
# the next release, for the user to install from and upgrade to; broj
# installed from the apt repository as the README's first section says,
# upgraded, and removed with the repository and its key; and the same
# with dnf, by doc/dnf.md.  It changes the system it runs on, as root: CI
# runs it in a bare root of each Debian release.
set -euo pipefail
cd "$(dirname "$0")/../.."
fail() {
    echo "tests/ci/readme.sh: $*" >&2
    exit 1
}
((EUID == 0)) || fail "it runs the README's commands with sudo as root, so it must run as root"
tmp=$(mktemp -d)
# shellcheck source=tests/ci/http.sh
source tests/ci/http.sh
cleanup() {
    http_stop
    gpgconf --kill all 2>/dev/null || :
    rm -rf "$tmp"
}
trap cleanup EXIT
export DEBIAN_FRONTEND=noninteractive
printf 'APT::Get::Assume-Yes "true";\nquiet "2";\n' >/etc/apt/apt.conf.d/90yes
sudo() {
    "$@"
}
# run COMMAND: runs a command of the README as its user types it.
run() {
    echo "tests/ci/readme.sh: $1" >&2
    eval "$1"
}
# code FILE [SECTION]: the lines of code of FILE, or of its SECTION, under
# its "## " heading, without their indent.
code() {
    awk -v heading="## ${2:-}" -v all="${2:-yes}" '$0 == heading { on = 1; next } /^## / { on = 0 }
        (on || all == "yes") && /^    [^ ]/ { sub(/^    /, ""); print }' "$1"
}
# one PATTERN LINES: the one line of LINES that PATTERN, an extended
# regular expression, matches.
one() {
    local found
    found=$(grep -E -- "$1" <<<"$2") || fail "the README has no command that matches $1"
    [[ $(wc -l <<<"$found") == 1 ]] || fail "the README has more than one command that matches $1"
    echo "$found"
}

# The two commands, each after the tools that its section installs.
for section in 'Build and run' 'Build and test'; do
    while read -r line; do
        run "$line"
    done < <(code README.md "$section" | grep '^sudo apt-get install ')
done
read -r _ _ revision < <(cmake -P release/changelog.cmake)
[[ $(run "$(code README.md 'Build and run' | grep -v '^sudo ')" | tail -n 1) == 'U varijabli broj pohranjena je vrijednost: 52' ]] ||
    fail "the README's build and run does not print broj's line"
run "$(code README.md 'Build and test' | grep -v '^sudo ')" | tee "$tmp/ctest.log"
! grep -E '\(Skipped\)$' "$tmp/ctest.log" || fail "the README's tests skip cases, with all its prerequisites"

# The install from the source, and its removal, which leaves what was
# there before.
from_source=$(code README.md 'Install from the source')
find /usr/local -xdev ! -type d | LC_ALL=C sort >"$tmp/before"
run "$(one '^sudo cmake --install ' "$from_source")"
[[ $(/usr/local/bin/broj) == 'U varijabli broj pohranjena je vrijednost: 52' ]] ||
    fail "the README's install from the source gives no /usr/local/bin/broj that prints broj's line"
run "$(one '^sudo cmake --build .* uninstall$' "$from_source")"
find /usr/local -xdev ! -type d | LC_ALL=C sort | diff "$tmp/before" - >&2 ||
    fail "the README's uninstall does not leave /usr/local as it was, save its folders"

# The maintainer's release, which the user installs from: its tools, for
# the default preset, a key and the release, by doc/releasing.md.
release=$(code doc/releasing.md "The release's tools")
run "$(one '^sudo apt-get install .*release/make --needs ' "$release" | sed 's/--needs /--needs default /')"
# Here there is no terminal for gpg to ask at: the key made and the
# passphrase given to gpg-agent, from a file, as the text says.
signing=$(code doc/releasing.md 'Signing and publishing')
(umask 077 && echo "the walk's passphrase" >~/.broj-passphrase)
run "$(one '^gpg --batch .*--passphrase-file .*--quick-gen-key ' "$signing")"
key=$(gpg --list-keys --with-colons | awk -F: '/^fpr/ { print $10; exit }')
run "$(one '^echo \| gpg .*--detach-sign' "$signing" | sed "s/KEYID/$key/")"
run "release/make --sign $key default </dev/null"
run "release/make --check --keyring dist/broj-archive-keyring.gpg --preset default"
# The fingerprint as the maintainer publishes it.
published=$(one '^gpg --show-keys ' "$(code doc/releasing.md 'Signing and publishing')")
published=$(eval "$published")
next=$(tests/ci/next.sh "$PWD" "$tmp/next" "$key" "<-0500>5")

# The repositories, served as the maintainer publishes them.
served=$tmp/served
mkdir "$served"
http_serve "$served" "$tmp"
# serve DIST: publishes the release in DIST.
serve() {
    rm -rf "${served:?}"/*
    cp -a "$1/apt" "$1/rpm" "$1/broj-archive-keyring.gpg" "$served/"
}
serve dist
# as_user LINE: LINE with the repositories' URL replaced.
as_user() {
    echo "${1//https:\/\/example.org\/broj/$url}"
}
# installed HOW: broj, installed HOW, passes the driver's plain case.
installed() {
    (cd "$tmp" && sh "$source/tests/broj.sh" /usr/bin/broj plain) || fail "broj, installed $1, fails"
}

source=$PWD
cd "$tmp"
while read -r line; do
    if [[ $line == 'gpg --show-keys '* ]]; then
        [[ $(run "$line") == "$published" ]] || fail "the key's fingerprint is not the one published"
        continue
    fi
    run "$(as_user "$line")"
    if [[ $line == *'apt install broj' ]]; then
        installed "with apt"
        serve "$tmp/next/dist"
        # shellcheck disable=SC2016 # the README's code, in backquotes
        run "$(grep -o '`sudo apt update && sudo apt upgrade`' "$source/README.md" | tr -d '`')"
        # shellcheck disable=SC2016 # dpkg-query's field
        [[ $(dpkg-query -W -f '${Version}' broj) == "$next-$revision" ]] || fail "apt upgrade did not bring broj $next"
        serve "$source/dist"
    fi
done < <(code "$source/README.md" Install && code "$source/README.md" 'Removing it')
[[ ! -e /usr/bin/broj ]] || fail "the README's removal leaves /usr/bin/broj"
! apt-cache show broj >/dev/null 2>&1 || fail "after the README's removal, apt still knows broj"

# dnf, by doc/dnf.md, whose .repo file is its block from [broj] on.
repo=false
while read -r line; do
    if [[ $line == '[broj]' ]]; then
        repo=true
        : >/etc/yum.repos.d/broj.repo
    fi
    if $repo; then
        as_user "$line" >>/etc/yum.repos.d/broj.repo
        [[ $line != metadata_expire=* ]] || repo=false
        continue
    fi
    run "$(as_user "$line")"
    if [[ -f /etc/dnf/dnf.conf ]] && ! grep -q '^assumeyes=' /etc/dnf/dnf.conf; then
        echo assumeyes=True >>/etc/dnf/dnf.conf
    fi
    if [[ $line == 'sudo dnf install broj' ]]; then
        installed "with dnf"
        serve "$tmp/next/dist"
        # dnf counts the age of its index in whole seconds, and with
        # metadata_expire=0 still takes one of no seconds as new: a user's
        # upgrade comes later than that.
        sleep 1
        # shellcheck disable=SC2016 # the code, in backquotes
        run "$(grep -o '`sudo dnf upgrade`' "$source/doc/dnf.md" | tr -d '`')"
        [[ $(rpm -q --qf '%{VERSION}' broj) == "$next" ]] || fail "dnf upgrade did not bring broj $next"
    fi
done < <(code "$source/doc/dnf.md")
[[ ! -e /usr/bin/broj ]] || fail "doc/dnf.md's removal leaves /usr/bin/broj"
! rpm -q broj >/dev/null 2>&1 || fail "after doc/dnf.md's removal, rpm still has broj"
[[ -z $(find /var/cache/dnf -name 'broj*' -print -quit) ]] || fail "doc/dnf.md's removal leaves dnf's cache of the repository"
echo "tests/ci/readme.sh: the README, walked from a bare system to broj $next installed, upgraded and removed with apt and dnf"
