#!/bin/sh
# usage: uninstall.sh CMAKE SOURCE GENERATOR CXX
#
# Builds SOURCE with CMAKE in a build tree of its own, as an install
# writes its tree's install_manifest.txt, which is the user's to keep.
# Then for each case of the table it installs broj beside files of the
# user's, runs `cmake --build DIR --target uninstall` as a user would, and
# compares what is left with what the install left: the files that the
# manifest lists are to be gone, and everything else, folders too, to
# stay as it was.  The user's files are compared byte for byte.

cmake=$1 source=$2 generator=$3 cxx=$4
export LC_ALL=C
# Who removes an install made by someone else: as root, nobody; as
# anyone else, the install's folders lose their write bits.
if [ "$(id -u)" = 0 ] && ! setpriv --reuid=65534 --regid=65534 --clear-groups true 2>/dev/null; then
    echo "SKIP: needs setpriv to uninstall as another user than root"
    exit 77
fi

# Each row is a case and what it shows.
table() {
    cat <<'ROWS'
prefix          an install under --prefix is removed, the user's files stay
destdir         an install under DESTDIR is removed there, given DESTDIR again
destdir-kept    an install under DESTDIR is removed there, without DESTDIR
other-destdir   an uninstall with another DESTDIR than the install's removes nothing
gone            a file removed by hand is named, and the rest removed
not-yours       a user who may not remove the files removes none, and is told
ROWS
}

umask 022
if [ "$(id -u)" = 0 ]; then
    # nobody must reach the source and the build tree, which a folder of
    # 0700 on the way to this one (mktemp's, a home's) would keep from it:
    # both are made again in a folder that it can reach.
    work=$(mktemp -d) && chmod 755 "$work" && mkdir "$work/source" || exit 99
    trap 'rm -rf "$work"' EXIT
    for part in CMakeLists.txt LICENSE cmake doc packaging release src tests; do
        cp -a "$source/$part" "$work/source/" || exit 99
    done
    source=$work/source
    cd "$work" || exit 99
else
    rm -rf uninstall.d && mkdir uninstall.d && cd uninstall.d || exit 99
fi
if ! "$cmake" -S "$source" -B build -G "$generator" -DCMAKE_CXX_COMPILER="$cxx" \
    -DBUILD_TESTING=OFF -DBROJ_STATIC=OFF >build.log 2>&1 ||
    ! "$cmake" --build build >>build.log 2>&1; then
    cat build.log
    exit 99
fi

result=0
fail() {
    printf 'FAIL: %s\n' "$*"
    result=1
}
table >cases
while read -r case why; do
    mkdir "$case" || exit 99
    prefix=$PWD/$case/prefix root=''
    mkdir -p "$prefix/bin" "$prefix/share/man/man1" || exit 99
    echo "the user's own" >"$prefix/bin/mine"
    echo "the user's own page" >"$prefix/share/man/man1/mine.1"
    cp "$prefix/bin/mine" "$prefix/share/man/man1/mine.1" . || exit 99
    case $case in
    destdir* | other-destdir)
        root=$PWD/$case/root
        # Where an uninstall that forgot DESTDIR would remove broj.
        echo "not the install's" >"$prefix/bin/broj"
        ;;
    esac
    DESTDIR=$root "$cmake" --install build --prefix "$prefix" >install.log 2>&1 || {
        cat install.log
        fail "$case ($why): cmake --install failed"
        continue
    }
    # What the install put, as its manifest lists it.
    sed "s|^|$root|" build/install_manifest.txt | sort >installed
    [ -s installed ] || fail "$case ($why): the manifest lists nothing"

    # The uninstall's DESTDIR, and whether it removes anything.
    destdir='' removes=true
    : >expected_errors
    case $case in
    destdir) destdir=$root ;;
    other-destdir)
        destdir=$PWD/$case/elsewhere removes=false
        echo "DESTDIR is $destdir, but the install was into DESTDIR=$root" >expected_errors
        ;;
    gone)
        rm "$prefix/bin/broj"
        echo "broj: $prefix/bin/broj is gone already" >expected_errors
        ;;
    not-yours)
        removes=false
        cat installed >expected_errors
        ;;
    esac
    find "$case" | sort >before
    if $removes; then
        sed "s|^$PWD/||" installed | comm -23 before - >expected
    else
        cp before expected
    fi

    if [ "$case" = not-yours ]; then
        if [ "$(id -u)" = 0 ]; then
            set -- setpriv --reuid=65534 --regid=65534 --clear-groups
        else
            chmod a-w "$prefix/bin" "$prefix/share/man/man1" || exit 99
            set --
        fi
    else
        set --
    fi
    "$@" env DESTDIR="$destdir" "$cmake" --build build --target uninstall >out 2>errors
    status=$?
    chmod -R u+w "$case"
    if $removes; then
        [ $status = 0 ] || fail "$case ($why): exited $status: $(cat errors)"
        diff expected_errors errors >/dev/null ||
            fail "$case ($why): said on standard error: $(cat errors), not: $(cat expected_errors)"
    else
        [ $status != 0 ] || fail "$case ($why): exited 0"
        # As CMake wraps its errors' lines.
        said=$(tr -s ' \n' '  ' <errors)
        while read -r line; do
            case $said in
            *"$line"*) ;;
            *) fail "$case ($why): did not say '$line', but: $(cat errors)" ;;
            esac
        done <expected_errors
    fi
    find "$case" | sort >left
    diff expected left >difference ||
        fail "$case ($why): left what it should not, or removed what it should not (< expected, > left):
$(cat difference)"
    if ! cmp -s mine "$prefix/bin/mine" || ! cmp -s mine.1 "$prefix/share/man/man1/mine.1"; then
        fail "$case ($why): the user's files changed"
    fi
done <cases
exit $result
