#!/usr/bin/env bash
# usage: tests/ci/rebuild.sh DIST
#
# Builds the machine's own packages again as a distribution or a build
# service would, from what the release in DIST publishes: the .deb with
# dpkg-buildpackage from the unpacked Debian source package, which must
# give the .deb of DIST byte for byte; and the RPM with rpmbuild
# --rebuild from its source RPM, and with rpmbuild -ta from its source
# tarball, each of which must give the payload of the RPM in DIST.  Each
# build must run the cases.  Needs dpkg-dev, debhelper, rpmbuild and what
# the cases need.
set -euo pipefail
dist=$(realpath -- "$1")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
srpm=$(cd "$dist" && echo broj-*.src.rpm)
version=$(rpm -qp --nosignature --qf '%{VERSION}' "$dist/$srpm")
release=$(rpm -qp --nosignature --qf '%{RELEASE}' "$dist/$srpm")
arch=$(rpm --eval '%{_arch}')
rpm=broj-$version-$release.$arch.rpm
payload() {
    rpm -qp --nosignature --qf '%{PAYLOADDIGEST}' "$1"
}
# Debian's rpm knows nothing installed, so no BuildRequires is met there;
# the release's time is the one its changelog gives.
export SOURCE_DATE_EPOCH
SOURCE_DATE_EPOCH=$(rpm -qp --nosignature --qf '%{BUILDTIME}' "$dist/$srpm")
failed=0
for how in "--rebuild $dist/$srpm" "-ta $dist/broj-$version.tar.gz"; do
    top=$tmp/${how%% *}
    # shellcheck disable=SC2086 # the option and its file
    if ! rpmbuild --nodeps --define "_topdir $top" $how >"$top.log" 2>&1; then
        cat "$top.log"
        echo "FAIL rpmbuild $how"
        failed=1
    elif ! grep -q '^100% tests passed' "$top.log"; then
        echo "FAIL rpmbuild $how ran no cases, or not all of them passed"
        failed=1
    elif [[ $(payload "$top/RPMS/$arch/$rpm") != "$(payload "$dist/$rpm")" ]]; then
        echo "FAIL rpmbuild $how gives another payload than $rpm's"
        failed=1
    else
        echo "PASS rpmbuild $how gives $rpm's payload"
    fi
done

dsc=$(cd "$dist" && echo broj_*.dsc)
deb=${dsc%.dsc}_$(dpkg --print-architecture).deb
mkdir "$tmp/deb"
if ! { dpkg-source --extract "$dist/$dsc" "$tmp/deb/broj-$version" &&
    (cd "$tmp/deb/broj-$version" && dpkg-buildpackage --build=binary --no-sign); } >"$tmp/deb.log" 2>&1; then
    cat "$tmp/deb.log"
    echo "FAIL dpkg-buildpackage on $dsc"
    failed=1
elif ! grep -q '^100% tests passed' "$tmp/deb.log"; then
    echo "FAIL dpkg-buildpackage on $dsc ran no cases, or not all of them passed"
    failed=1
elif ! cmp "$tmp/deb/$deb" "$dist/$deb"; then
    echo "FAIL dpkg-buildpackage on $dsc gives another $deb"
    failed=1
else
    echo "PASS dpkg-buildpackage on $dsc gives $deb"
fi
exit $failed
