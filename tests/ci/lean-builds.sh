#!/usr/bin/env bash
# usage: tests/ci/lean-builds.sh DIST ROOT
#
# Builds broj from the source packages that the release in DIST
# publishes, in ROOT, a Debian root of this machine's release made for
# it, with only what each build needs.  First the Debian source package
# with the build tools and cmake alone: with the nocheck profile it must
# build, and with its checks on it must fail, naming a test tool that
# it lacks.  Then, with rpm, cmake, g++, make and what the cases need,
# and dpkg, dpkg-query and dpkg-architecture hidden, as a machine with
# rpm but no dpkg would: the source tarball's spec read with rpmspec -q,
# rpmbuild -ta --nodeps, rpmbuild --rebuild --nodeps of the source RPM
# and, with the notice then read from the toolchain, rpmbuild --rebuild
# --nodeps --with static.  Each RPM build must run every case, and the
# RPM's License must name broj's MIT licence, the LGPL and GCC's runtime
# exception; the static one's notice must name the C library and GCC
# with their versions.  Needs root.
set -euo pipefail
dist=$(realpath -- "$1") root=$2
here=$(dirname "$0")
# shellcheck source=/dev/null # the machine's
release=$(. /etc/os-release && echo "$VERSION_CODENAME")
# The source packages, taken at once: the root takes a while to make.
srpm=$(cd "$dist" && echo broj-*.src.rpm)
version=$(rpm -qp --nosignature --qf '%{VERSION}' "$dist/$srpm")
sources=$(mktemp -d)
trap 'rm -rf "$sources"' EXIT
cp "$dist/$srpm" "$dist/broj-$version.tar.gz" "$sources/"
"$here/root.sh" make "$release" "$root" >/dev/null
cp -r "$sources" "$root/dist"
# shellcheck disable=SC2016 # the root's script
"$here/root.sh" run "$root" bash -c '
    set -euo pipefail
    install() {
        DEBIAN_FRONTEND=noninteractive apt-get install -qq -y --no-install-recommends "$@" >/dev/null
    }
    failed=0
    install build-essential debhelper cmake
    srpm=$1 tarball=$2 source=/build/source/broj-$3
    mkdir /build /build/source
    tar -xzf "/dist/$tarball" -C /build/source
    cp -a "$source/packaging/debian" "$source/debian"
    if (cd "$source" && DEB_BUILD_OPTIONS=nocheck dpkg-buildpackage -b --no-sign -Pnocheck) >/build/nocheck.log 2>&1; then
        echo "PASS dpkg-buildpackage -Pnocheck with only debhelper and cmake"
    else
        tail -n 30 /build/nocheck.log
        echo "FAIL dpkg-buildpackage -Pnocheck with only debhelper and cmake"
        failed=1
    fi
    if (cd "$source" && dpkg-buildpackage -b --no-sign -d) >/build/check.log 2>&1; then
        echo "FAIL dpkg-buildpackage with its checks on and no test tool passes"
        failed=1
    elif grep -q "^skips.sh: a build with its checks on must run every case" /build/check.log &&
        grep -q "strace" /build/check.log; then
        echo "PASS dpkg-buildpackage with its checks on and no test tool fails, naming strace"
    else
        tail -n 30 /build/check.log
        echo "FAIL dpkg-buildpackage with its checks on and no test tool fails, but not for a skipped case"
        failed=1
    fi
    rm -rf "$source/debian" "$source"/obj-*
    install rpm cpio strace locales libc-l10n man-db groff-base
    for tool in dpkg dpkg-query dpkg-architecture; do
        mv "$(command -v "$tool")" /root/
    done
    ! command -v dpkg dpkg-query dpkg-architecture
    cd /dist
    # build NAME RPMBUILD-ARGUMENT...: rpmbuild, in a folder of its own.
    build() {
        local name=$1 license
        shift
        if ! rpmbuild --define "_topdir /build/$name" "$@" >"/build/$name.log" 2>&1; then
            tail -n 30 "/build/$name.log"
            echo "FAIL rpmbuild $* without dpkg"
            return 1
        fi
        grep -q "^100% tests passed" "/build/$name.log" || {
            echo "FAIL rpmbuild $* without dpkg ran no cases"
            return 1
        }
        license=$(rpm -qp --qf "%{LICENSE}" /build/"$name"/RPMS/*/broj-[0-9]*.rpm)
        [[ $license == *MIT* && $license == *LGPL-* && $license == *"WITH GCC-exception-"* ]] || {
            echo "FAIL rpmbuild $* without dpkg gives the License $license"
            return 1
        }
        # The notice of the static broj, read from the toolchain, names the
        # C library and GCC with their versions.
        if [[ " $* " == *" --with static "* ]]; then
            (cd "/build/$name" && rpm2cpio RPMS/*/broj-[0-9]*.rpm >payload &&
                cpio --quiet -i --to-stdout ./usr/share/licenses/broj/THIRD-PARTY-NOTICES <payload >notice)
            grep -Eq "^    glibc [0-9][0-9.]* \(LGPL-2\.1-or-later\)$" "/build/$name/notice" &&
                grep -Eq "^    gcc [0-9][0-9.]* \(GPL-3\.0-or-later WITH GCC-exception-3\.1\)$" "/build/$name/notice" || {
                cat "/build/$name/notice"
                echo "FAIL rpmbuild $* without dpkg gives a notice that does not name glibc and gcc with their versions"
                return 1
            }
        fi
        echo "PASS rpmbuild $* without dpkg, every case run, License $license"
    }
    if rpmspec -q --qf "%{NAME} %{VERSION}-%{RELEASE} %{LICENSE}\n" "$source/packaging/broj.spec"; then
        echo "PASS rpmspec -q packaging/broj.spec without dpkg"
    else
        echo "FAIL rpmspec -q packaging/broj.spec without dpkg"
        failed=1
    fi
    build ta -ta --nodeps "$tarball" & ta=$!
    build rebuild --rebuild --nodeps "$srpm" & rebuild=$!
    build static --rebuild --nodeps --with static "$srpm" & static=$!
    for job in $ta $rebuild $static; do
        wait "$job" || failed=1
    done
    exit $failed
' _ "$srpm" "broj-$version.tar.gz" "$version"
