#!/usr/bin/env bash
# usage: tests/ci/rebuild.sh DIST
#
# Builds the machine's own packages again from what the release in DIST
# publishes, as a rebuilder and as a distribution would, each build in a
# folder of its own and all at once.  A rebuilder's, with the release's
# static build that the packages record: dpkg-buildpackage with the
# pkg.broj.static profile from the unpacked Debian source package, which
# must give the .deb of DIST byte for byte; rpmbuild --rebuild --with
# static of the source RPM, with no SOURCE_DATE_EPOCH and no define,
# which must give DIST's RPM byte for byte; and rpmbuild -ta --with static
# of the source tarball, its payload, build time, packager and host.  A
# distribution's, with no option: dpkg-buildpackage must give a dynamic,
# hardened broj and a -dbgsym package, whose build blhc finds nothing in;
# rpmbuild --rebuild, with the machine's distribution's flags for rpm's
# own, a dynamic broj and a debuginfo package.  A cross-build for arm64
# without qemu must fail, naming it.  Every other build must run
# every case, and lintian must find nothing in the .changes of either
# .deb build.  Needs dpkg-dev, debhelper, rpmbuild, devscripts'
# hardening-check, blhc and what the cases need.
set -euo pipefail
dist=$(realpath -- "$1")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
srpm=$(cd "$dist" && echo broj-*.src.rpm)
version=$(rpm -qp --nosignature --qf '%{VERSION}' "$dist/$srpm")
release=$(rpm -qp --nosignature --qf '%{RELEASE}' "$dist/$srpm")
arch=$(rpm --eval '%{_arch}')
rpm=broj-$version-$release.$arch.rpm
dsc=$(cd "$dist" && echo broj_*.dsc)
deb=${dsc%.dsc}_$(dpkg --print-architecture).deb
unset SOURCE_DATE_EPOCH

# A distribution's rpm, as Fedora's sets it up: the distribution's flags,
# which are this machine's with all of its hardening, and a debuginfo
# package of every package, which rpm 4.20 makes on Linux of itself, and
# an older rpm where %install asks for it.
hardened() {
    DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"
}
{
    echo "%optflags $(hardened CPPFLAGS) $(hardened CXXFLAGS)"
    echo "%build_ldflags $(hardened LDFLAGS)"
    if [[ -z $(rpm --eval '%{?_enable_debug_packages}') ]]; then
        echo '%_enable_debug_packages 1'
        printf '%s\\\n' '%install %{?_enable_debug_packages:%{?buildsubdir:%{debug_package}}}' '%%install'
        echo '%{nil}'
    fi
} >"$tmp/distribution.macros"
# Fortify finds nothing to protect in broj, whose one copy, memcpy, is
# into a string's buffer, of a size that only run time knows; blhc holds
# the build to -D_FORTIFY_SOURCE.  A program has control flow protection
# only if every object that it is linked from has, and where the C
# library's start file has none, as Debian's have not, no program of the
# distribution has it, however it was compiled.
checks=(--nofortify)
if [[ $(readelf -nW "$(c++ -print-file-name=Scrt1.o)") != *"feature: "* ]]; then
    checks+=(--nocfprotection)
    [[ $(hardening-check --help 2>&1) != *--nobranchprotection* ]] || checks+=(--nobranchprotection)
fi

# The builds, each a function run in a folder of its own, $tmp/NAME,
# with its log beside it, and the command that it stands for.
declare -A said
# shellcheck disable=SC2317 # called by name
{
    said[rpm_rebuild]="rpmbuild --rebuild --with static $srpm"
    rpm_rebuild() {
        rpmbuild --rebuild --nodeps --with static --define "_topdir $PWD/top" "$dist/$srpm"
    }
    said[rpm_ta]="rpmbuild -ta --with static broj-$version.tar.gz"
    rpm_ta() {
        rpmbuild -ta --nodeps --with static --define "_topdir $PWD/top" "$dist/broj-$version.tar.gz"
    }
    said[rpm_distribution]="rpmbuild --rebuild $srpm, by a distribution's rpm"
    rpm_distribution() {
        rpmbuild --rebuild --nodeps --load "$tmp/distribution.macros" --define "_topdir $PWD/top" "$dist/$srpm"
    }
    said[deb_static]="dpkg-buildpackage --build-profiles=pkg.broj.static of $dsc"
    deb_static() {
        dpkg-source --extract "$dist/$dsc" src && (cd src && dpkg-buildpackage --build=binary --no-sign \
            --build-profiles=pkg.broj.static)
    }
    said[deb_distribution]="dpkg-buildpackage of $dsc"
    deb_distribution() {
        dpkg-source --extract "$dist/$dsc" src && (cd src && dpkg-buildpackage --build=binary --no-sign)
    }
}
# A cross-build for arm64 with its checks on, where no qemu is on the
# PATH to run the cases with.
cross=$(dpkg-architecture -a arm64 -qDEB_HOST_GNU_TYPE 2>/dev/null)
mkdir "$tmp/no-qemu"
IFS=: read -ra directories <<<"$PATH"
for directory in "${directories[@]}"; do
    for program in "$directory"/*; do
        name=${program##*/}
        [[ $name == qemu-* || ! -f $program || -L $tmp/no-qemu/$name ]] || ln -s "$program" "$tmp/no-qemu/$name"
    done
done
# shellcheck disable=SC2317 # called by name
{
    said[deb_cross]="dpkg-buildpackage --host-arch arm64 --build-profiles=cross of $dsc, without qemu"
    deb_cross() {
        command -v "$cross-g++" >/dev/null || {
            echo "no $cross-g++ to cross-build with"
            return 99
        }
        dpkg-source --extract "$dist/$dsc" src && (cd src && PATH=$tmp/no-qemu dpkg-buildpackage --build=binary \
            --no-sign --host-arch arm64 --build-profiles=cross)
    }
}
builds=(rpm_rebuild rpm_ta rpm_distribution deb_static deb_distribution deb_cross)
declare -A job
for name in "${builds[@]}"; do
    mkdir "$tmp/$name"
    (cd "$tmp/$name" && "$name") >"$tmp/$name.log" 2>&1 &
    job[$name]=$!
done

failed=0
fail() {
    echo "FAIL $*"
    failed=1
}
# distributed COMMAND ROOT DEBUG KIND: whether the broj in ROOT, which
# COMMAND built as a distribution builds it, is dynamic and hardened, with
# DEBUG, its package of debug symbols (KIND), beside it; fails if not.
distributed() {
    if ! readelf -dW "$2/usr/bin/broj" | grep -q '(NEEDED)'; then
        fail "$1 links broj statically"
    elif [[ ! -f $3 ]]; then
        fail "$1 makes no $4 package"
    elif ! hardening-check --quiet "${checks[@]}" "$2/usr/bin/broj"; then
        fail "$1 gives a broj that hardening-check finds fault with"
    else
        return 0
    fi
    return 1
}
header() {
    rpm -qp --nosignature --qf '%{PAYLOADDIGEST} %{BUILDTIME} %{PACKAGER} %{BUILDHOST}' "$1"
}
for name in "${builds[@]}"; do
    command=${said[$name]}
    top=$tmp/$name/top
    if [[ $name == deb_cross ]]; then
        if wait "${job[$name]}"; then
            fail "$command passes"
        elif grep -q '^skips.sh: a build with its checks on must run every case' "$tmp/$name.log" &&
            grep -q 'no qemu-aarch64' "$tmp/$name.log"; then
            echo "PASS $command fails, naming qemu-aarch64"
        else
            cat "$tmp/$name.log"
            fail "$command fails, but not for the cases that it could not run"
        fi
        continue
    elif ! wait "${job[$name]}"; then
        cat "$tmp/$name.log"
        fail "$command"
        continue
    elif ! grep -q '^100% tests passed' "$tmp/$name.log"; then
        fail "$command ran no cases, or not all of them passed"
        continue
    fi
    case $name in
    rpm_rebuild)
        if cmp -s "$top/RPMS/$arch/$rpm" "$dist/$rpm"; then
            echo "PASS $command gives $rpm"
        else
            fail "$command gives another $rpm: $(header "$top/RPMS/$arch/$rpm"), not $(header "$dist/$rpm")"
        fi
        ;;
    rpm_ta)
        if [[ $(header "$top/RPMS/$arch/$rpm") == "$(header "$dist/$rpm")" ]]; then
            echo "PASS $command gives $rpm's payload, build time, packager and host"
        else
            fail "$command gives $(header "$top/RPMS/$arch/$rpm"), not $rpm's $(header "$dist/$rpm")"
        fi
        ;;
    rpm_distribution)
        mkdir "$tmp/$name/root"
        (cd "$tmp/$name/root" && rpm2cpio "$top/RPMS/$arch/$rpm" >payload && cpio --quiet -id <payload)
        if distributed "$command" "$tmp/$name/root" "$top/RPMS/$arch/broj-debuginfo-$version-$release.$arch.rpm" \
            debuginfo; then
            echo "PASS $command gives a dynamic, hardened broj with a debuginfo package"
        fi
        ;;
    deb_static)
        if cmp -s "$tmp/$name/$deb" "$dist/$deb"; then
            echo "PASS $command gives $deb"
        else
            fail "$command gives another $deb"
        fi
        ;;
    deb_distribution)
        mkdir "$tmp/$name/root"
        dpkg-deb --extract "$tmp/$name/$deb" "$tmp/$name/root"
        if distributed "$command" "$tmp/$name/root" "$tmp/$name/broj-dbgsym_${deb#broj_}" -dbgsym; then
            if blhc --debian "$tmp/$name.log"; then
                echo "PASS $command gives a dynamic, hardened broj with a -dbgsym package, and blhc finds nothing"
            else
                fail "blhc finds fault with the build of $command"
            fi
        fi
        ;;
    esac
done
# lintian on the .changes of the two .deb builds, which hold the binary
# packages and their .buildinfo, as a sponsor reads them.  The source
# package claims the policy of Debian's newest release, which the
# lintian of an older one does not know.
if lintian --allow-root --fail-on error,warning,info,pedantic,experimental --info --pedantic \
    --display-experimental --suppress-tags newer-standards-version "$tmp"/deb_{static,distribution}/*.changes; then
    echo "PASS lintian on the .changes of both .deb builds"
else
    fail "lintian on the .changes of both .deb builds"
fi
exit $failed
