#!/usr/bin/env bash
# usage: tests/next.sh SOURCE OUT KEYID
#
# The next release, for an upgrade to come from: a clone of the git tree
# SOURCE in OUT, where only the version and the changelogs' entries are
# new, committed, and its release of the default preset made there,
# signed with KEYID of the keyring that GNUPGHOME names.
set -euo pipefail
source=$1 out=$2 key=$3
read -r version _ revision < <(cmake -P "$source/packaging/changelog.cmake")
next=${version%.*}.$((${version##*.} + 1))
git clone -q "$source" "$out"
cd "$out"
sed -i "s/^project(broj VERSION $version$/project(broj VERSION $next/" CMakeLists.txt
sed -i "s/^Version: .*/Version:        $next/; /^%changelog$/a * $(LC_ALL=C date -u '+%a %b %d %Y') broj <broj@example.org> - $next-1\\n- A release to upgrade to.\\n" \
    packaging/broj.spec
{
    printf 'broj (%s-%s) unstable; urgency=medium\n\n  * A release to upgrade to.\n\n' "$next" "$revision"
    printf ' -- The broj authors <broj@example.org>  %s\n\n' "$(date -uR)"
    cat packaging/debian/changelog
} >changelog
mv changelog packaging/debian/changelog
git -c user.name=broj -c user.email=broj@example.org commit -qam "broj $next"
packaging/release --sign "$key" default >/dev/null
echo "$next"
