#!/usr/bin/env bash
# usage: tests/release.sh DIST [PLANT...]
#
# The release check's own test: plants each fault of the table below, one
# at a time, in a copy of the good release in DIST, with SHA256SUMS made
# again unless the fault is in the sums, and expects `packaging/release
# --check` to fail, naming that fault and no other but, where a package
# is planted, that the repository holds another.  The unplanted copy
# must pass.  With PLANTs, only those.
set -euo pipefail
source=$(cd "$(dirname "$0")/.." && pwd)
dist=$(realpath -- "$1")
shift

# A plant's name, then what each fault that the check names must say, as
# an extended regular expression; the function of the same name plants it.
table() {
    cat <<'EOF'
none                 -
missing              ^broj_@V@_s390x\.deb is missing$
stray                ^notes\.txt is not part of a release$
sums-partial         ^SHA256SUMS does not list broj-
sums-wrong           ^SHA256SUMS: .*(FAILED|WARNING)
machine              ^broj-@V@-linux-s390x\.tar\.gz: bin/broj is (not ELF64|not big endian|not for IBM S/390)
float-abi            ^broj-@V@-linux-armel\.tar\.gz: bin/broj does not have the soft-float ABI
dynamic              ^broj-@V@-linux-amd64\.tar\.gz: bin/broj is not linked statically$
owner                ^broj-@V@-linux-amd64\.tar\.gz: .* belongs to 1000/1000, not root$
mode                 ^broj-@V@-linux-amd64\.tar\.gz: .*/LICENSE has mode -rw-rw-r--
dated                ^broj_@V@_amd64\.deb: .* is dated|^apt: pool/main/b/broj/broj_@V@_amd64\.deb is not
source-no-tests      ^broj-@V@\.tar\.gz does not hold the files|^[<>] broj-@V@/tests/
source-ustar         ^broj-@V@\.tar\.gz is not in GNU tar's format$
built-using-binaries ^broj_@V@_amd64\.deb: its Built-Using (names the binary package|names no)|^apt: pool/main/b/broj/broj_@V@_amd64\.deb is not
exe-version          ^broj-@V@-win64\.zip: broj\.exe's FILEVERSION is 1\.1\.0\.0, not
exe-elevated         ^broj-@V@-win64\.zip: broj\.exe's manifest asks for requireAdministrator
exe-manifest-broken  ^broj-@V@-win64\.zip: broj\.exe's manifest is not well-formed XML
zip-readme-lf        ^broj-@V@-win64\.zip: README\.txt has lines that do not end in CR LF
apt-other-deb        ^apt: pool/main/b/broj/broj_@V@_s390x\.deb is not broj_@V@_s390x\.deb$
apt-packages-changed ^apt: Release: .*main/binary-amd64/Packages: FAILED|^apt: Release: sha256sum: WARNING
rpm-other-payload    ^rpm: broj-@V@-1\.s390x\.rpm does not hold what
rpm-primary-changed  ^rpm: repodata/.*primary\.xml\.gz does not have the sum
EOF
}

read -r version epoch < <(cmake -P "$source/packaging/changelog.cmake")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The plants' helpers keep their files in $scratch, the plant's own folder.
#
# retar ARCHIVE TAR-OPTION...: packs ARCHIVE, a .tar.gz, again from
# $scratch/tree as a release does, with the TAR-OPTIONs last.
retar() {
    rm -rf "$scratch/tree"
    mkdir "$scratch/tree"
    tar -xzf "$1" -C "$scratch/tree"
    local archive=$1
    shift
    "${fix[@]}"
    # The source tarball holds files only, the packages' folders too.
    local depth=(-mindepth 1 -maxdepth 1) entries
    if [[ $archive == "broj-$version.tar.gz" ]]; then
        depth=(-type f)
    fi
    mapfile -t entries < <(cd "$scratch/tree" && find . "${depth[@]}" -printf '%P\n')
    (cd "$scratch/tree" && tar --create --format=ustar --sort=name --owner=0 --group=0 --numeric-owner \
        --mtime=@"$epoch" "$@" -- "${entries[@]}") | gzip -9n >"$archive"
}
fix=(true)
# in_zip COMMAND...: runs COMMAND in the unpacked zip, and zips it again.
in_zip() {
    local zip=$PWD/broj-$version-win64.zip
    rm -rf "$scratch/zip"
    mkdir "$scratch/zip"
    unzip -q "$zip" -d "$scratch/zip"
    (cd "$scratch/zip/broj-$version-win64" && "$@")
    rm "$zip"
    (cd "$scratch/zip" && find . -exec touch -h -d "@$epoch" {} + &&
        find . -type f -printf '%P\n' | LC_ALL=C sort | TZ=UTC0 zip -X -D -q "$zip" -@)
}
# overwrite FILE FROM TO: writes TO, padded with spaces to the length of
# FROM, over the first FROM in the binary FILE.
overwrite() {
    local offset
    offset=$(LC_ALL=C grep -abo -F "$2" "$1" | head -n 1 | cut -d: -f1)
    [[ -n $offset && ${#3} -le ${#2} ]] || return 99
    printf '%-*s' "${#2}" "$3" | dd of="$1" bs=1 seek="$offset" conv=notrunc status=none
}

# shellcheck disable=SC2317,SC2016 # called from the table; dpkg-query's and eval's words
{
    none() { :; }
    missing() { rm "broj_${version}_s390x.deb"; }
    stray() { echo notes >notes.txt; }
    sums-partial() { grep '\.deb$' SHA256SUMS >sums && mv sums SHA256SUMS; }
    sums-wrong() { sed -i '1s/^./0/; 1s/^00/11/' SHA256SUMS; }
    machine() {
        tar -xzf "broj-$version-linux-riscv64.tar.gz" -C "$scratch" "broj-$version-linux-riscv64/bin/broj"
        fix=(cp "$scratch/broj-$version-linux-riscv64/bin/broj" "$scratch/tree/broj-$version-linux-s390x/bin/broj")
        retar "broj-$version-linux-s390x.tar.gz"
    }
    float-abi() {
        tar -xzf "broj-$version-linux-armhf.tar.gz" -C "$scratch" "broj-$version-linux-armhf/bin/broj"
        fix=(cp "$scratch/broj-$version-linux-armhf/bin/broj" "$scratch/tree/broj-$version-linux-armel/bin/broj")
        retar "broj-$version-linux-armel.tar.gz"
    }
    dynamic() {
        fix=(cp /bin/true "$scratch/tree/broj-$version-linux-amd64/bin/broj")
        retar "broj-$version-linux-amd64.tar.gz"
    }
    owner() { retar "broj-$version-linux-amd64.tar.gz" --owner=1000 --group=1000; }
    mode() {
        fix=(chmod 664 "$scratch/tree/broj-$version-linux-amd64/LICENSE")
        retar "broj-$version-linux-amd64.tar.gz"
    }
    dated() {
        dpkg-deb --raw-extract "broj_${version}_amd64.deb" "$scratch/deb"
        SOURCE_DATE_EPOCH=$((epoch + 86400)) dpkg-deb --root-owner-group -Zxz --build "$scratch/deb" \
            "broj_${version}_amd64.deb" >/dev/null
    }
    source-no-tests() {
        fix=(rm -r "$scratch/tree/broj-$version/tests")
        retar "broj-$version.tar.gz" --mode=u=rwX,go=rX --format=gnu
    }
    source-ustar() { retar "broj-$version.tar.gz" --mode=u=rwX,go=rX; }
    built-using-binaries() {
        dpkg-deb --raw-extract "broj_${version}_amd64.deb" "$scratch/deb"
        # The binary packages that hold the static libraries, not their sources.
        binaries=$(for library in libc.a libstdc++.a; do
            dpkg-query -S "$(realpath "$(g++ -print-file-name=$library)")" | cut -d: -f1
        done | xargs dpkg-query -W -f '${Package} (= ${Version}), ')
        sed -i "s/^Built-Using: .*/Built-Using: ${binaries%, }/" "$scratch/deb/DEBIAN/control"
        touch -d "@$epoch" "$scratch/deb/DEBIAN/control"
        SOURCE_DATE_EPOCH=$epoch dpkg-deb --root-owner-group -Zxz --build "$scratch/deb" \
            "broj_${version}_amd64.deb" >/dev/null
    }
    exe-version() {
        # The minor half of FILEVERSION's first word, after the signature.
        in_zip eval 'offset=$(LC_ALL=C grep -abo -P "\xbd\x04\xef\xfe" broj.exe | head -n 1 | cut -d: -f1) &&
            printf "\001" | dd of=broj.exe bs=1 seek=$((offset + 8)) conv=notrunc status=none'
    }
    exe-elevated() {
        in_zip overwrite broj.exe 'level="asInvoker" uiAccess="false"' 'level="requireAdministrator"'
    }
    exe-manifest-broken() { in_zip overwrite broj.exe '</security>' '</securitx>'; }
    zip-readme-lf() { in_zip sed -i 's/\r$//' README.txt; }
    apt-other-deb() { cp "broj_${version}_riscv64.deb" "apt/pool/main/b/broj/broj_${version}_s390x.deb"; }
    apt-packages-changed() { echo >>apt/dists/stable/main/binary-amd64/Packages; }
    rpm-other-payload() { cp "rpm/broj-$version-1.riscv64.rpm" "rpm/broj-$version-1.s390x.rpm"; }
    rpm-primary-changed() {
        local primary
        primary=$(find rpm/repodata -name '*primary.xml.gz')
        gzip -dc "$primary" | sed 's/<summary>/<summary>A /' | gzip -9n >"$scratch/primary" &&
            cat "$scratch/primary" >"$primary"
    }
}

# try PLANT: plants PLANT in a copy of its own, and says whether the check
# named it, and it alone.
try() {
    local plant=$1 want copy=$tmp/$1 status=0 ok
    want=$(table | awk -v plant="$plant" '$1 == plant { $1 = ""; sub(/^ +/, ""); print }')
    [[ -n $want ]] || { echo "FAIL $plant: no such plant"; return 1; }
    want=${want//@V@/${version//./\\.}}
    mkdir "$copy" && cp -a "$dist" "$copy/dist"
    scratch=$copy
    (cd "$copy/dist" && "$plant") || { echo "FAIL $plant: could not plant it"; return 1; }
    if [[ $plant != sums-* ]]; then
        # The sums, as the release writes them, of all but themselves, their
        # signature and its key.
        # shellcheck disable=SC2094 # SHA256SUMS is left out of what is summed
        (cd "$copy/dist" && find . -maxdepth 1 -type f ! -name 'SHA256SUMS*' \
            ! -name broj-archive-keyring.gpg -printf '%f\n' | LC_ALL=C sort | xargs sha256sum -- >SHA256SUMS)
    fi
    "$source/packaging/release" --check "$copy/dist" >/dev/null 2>"$copy/faults" || status=$?
    # The lines that name a fault, without the prefix and the closing count.
    sed -n 's/^packaging\/release --check: //p' "$copy/faults" | grep -v ' faults in ' >"$copy/named" || true
    if [[ $want == - ]]; then
        ok=$((status == 0))
    else
        ok=$((status == 1 && $(wc -l <"$copy/named") > 0))
        ! grep -Evq -- "$want" "$copy/named" || ok=0
    fi
    if ((ok)); then
        echo "PASS $plant"
    else
        echo "FAIL $plant: --check exited $status, naming:"
        cat "$copy/faults"
        return 1
    fi
}

if (($#)); then
    plants=("$@")
else
    mapfile -t plants < <(table | awk '{ print $1 }')
fi
# Several at a time, each into its own log, shown in the table's order.
jobs=$(nproc 2>/dev/null || echo 2)
running=0
for plant in "${plants[@]}"; do
    if ((running >= jobs)); then
        wait -n || true
        running=$((running - 1))
    fi
    (if try "$plant" >"$tmp/$plant.log" 2>&1; then echo 0; else echo 1; fi >"$tmp/$plant.status") &
    running=$((running + 1))
done
wait
passed=0 failed=0
for plant in "${plants[@]}"; do
    cat "$tmp/$plant.log"
    if [[ $(cat "$tmp/$plant.status") == 0 ]]; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
    fi
done
echo "release check: $passed passed, $failed failed"
((failed == 0))
