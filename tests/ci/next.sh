#!/usr/bin/env bash
# usage: tests/ci/next.sh SOURCE OUT KEYID ZONE [PRESET...]
#
# The next release, for an upgrade to come from: a clone of the git tree
# SOURCE in OUT, with one new entry at the top of its changelog, as a
# maintainer makes a release, dated now in ZONE (a TZ, such as
# '<+0530>-5:30') at an odd second, which a zip cannot store; committed,
# and its release of the PRESETs (the default preset alone if none) made
# there, signed with KEYID of the keyring that GNUPGHOME names, and
# checked.  Prints the new version.
set -euo pipefail
source=$1 out=$2 key=$3 zone=$4
shift 4
presets=("${@:-default}")
read -r version _ revision < <(cmake -P "$source/release/changelog.cmake")
next=${version%.*}.$((${version##*.} + 1))
git clone -q "$source" "$out"
cd "$out"
# Now, or the second before.
now=$((($(date +%s) - 1) | 1))
{
    printf 'broj (%s-%s) unstable; urgency=medium\n\n  * A release to upgrade to.\n\n' "$next" "$revision"
    printf ' -- The broj authors <broj@example.org>  %s\n\n' "$(TZ=$zone LC_ALL=C date -R -d "@$now")"
    cat packaging/debian/changelog
} >changelog
mv changelog packaging/debian/changelog
git -c user.name=broj -c user.email=broj@example.org commit -qam "broj $next"
release/make --sign "$key" "${presets[@]}" >/dev/null
checked=()
for preset in "${presets[@]}"; do
    checked+=(--preset "$preset")
done
release/make --check --keyring dist/broj-archive-keyring.gpg "${checked[@]}" >/dev/null
echo "$next"
