#!/usr/bin/env bash
# usage: tests/ci/release.sh DIST KEYID [PLANT...]
#
# The release check's own test.  DIST is a good release, signed with
# KEYID of the keyring that GNUPGHOME names, and its rebuild with the key
# of the keyring that REBUILDER_GNUPGHOME names.  Each fault of the table
# below is planted, one at a time, in a copy of DIST, and made consistent
# as a faulty release script would make it: the packages published again,
# the sums written again and everything signed again, and the in-toto
# links recorded again, the rebuilders' too, so that no other comparison
# catches it first; the plants of in-toto itself record only what their
# function does.  The plant must have changed what its row
# names, or it proves nothing; `release/make --check` must then
# fail, naming that fault and no other.  The unplanted copy must pass,
# and be the good release byte for byte.
# The check is given DIST's key as the user's own, with --keyring before
# DIR or after it in turn, for the plants whose KEY column says so.  With
# PLANTs, only those.
set -euo pipefail
source=$(cd "$(dirname "$0")/../.." && pwd)
dist=$(realpath -- "$1")
key=$2
shift 2

# A plant's name; K where the check is given the key, - where it is not
# (a file missing from the release is then named once, not also as a
# signature that fails), R where it is given the key and makes the
# release again (--rebuild) of the default preset, to which the plant
# cuts the release down; what it changes, which must then differ from the
# good release's (see `view`), or `.` for the whole release, which must
# not; and what each fault that the check names must say, as an extended
# regular expression.  In both, @V@ is the version, @D@ the Debian
# package's and @R@ the revision, which is the RPMs' release.  The function of the same name plants it.
table() {
    cat <<'EOF_TABLE'
none                    K .                        ^$
none-no-key             - .                        ^$
missing                 K broj_@D@_s390x.deb       ^broj_@D@_s390x\.deb is missing$
stray                   K notes.txt                ^(notes\.txt is not part of a release|in-toto: in-toto-verify refuses the release: RuleVerificationError: 'DISALLOW \*' matched the following artifacts: \['notes\.txt'\], by the expected_materials of release)$
sums-partial            K SHA256SUMS               ^SHA256SUMS does not list broj[-_]
sums-extra              K SHA256SUMS               ^SHA256SUMS lists notes\.txt, which is not in the release$
sums-twice              K SHA256SUMS               ^SHA256SUMS lists broj-@V@\.tar\.gz more than once$
sums-line               K SHA256SUMS               ^SHA256SUMS has a line that is not a sum of a file: 0+ +\.\./notes\.txt$
sums-wrong              K SHA256SUMS               ^SHA256SUMS: .*(FAILED|WARNING)
not-elf                 K broj-@V@-linux-amd64.tar.gz//broj-@V@-linux-amd64/bin/broj ^broj(_@D@_amd64\.deb: /usr|-@V@-@R@\.x86_64\.rpm: /usr|-@V@-linux-amd64\.tar\.gz: )/?bin/broj is not an ELF file$
elf-class               K broj-@V@-linux-mips64el.tar.gz//broj-@V@-linux-mips64el/bin/broj ^broj(_@D@_mips64el\.deb: /usr|-@V@-@R@\.mips64el\.rpm: /usr|-@V@-linux-mips64el\.tar\.gz: )/?bin/broj is not ELF64, as mips64el is$
machine                 K broj-@V@-linux-s390x.tar.gz//broj-@V@-linux-s390x/bin/broj ^broj(_@D@_s390x\.deb: /usr|-@V@-@R@\.s390x\.rpm: /usr|-@V@-linux-s390x\.tar\.gz: )/?bin/broj is not for IBM S/390, big endian, as s390x is$
float-abi               K broj-@V@-linux-armel.tar.gz//broj-@V@-linux-armel/bin/broj ^broj(_@D@_armel\.deb: /usr|-@V@-@R@\.armv5tel\.rpm: /usr|-@V@-linux-armel\.tar\.gz: )/?bin/broj does not have the soft-float ABI
dynamic                 K broj-@V@-linux-amd64.tar.gz//broj-@V@-linux-amd64/bin/broj ^broj(_@D@_amd64\.deb: /usr|-@V@-@R@\.x86_64\.rpm: /usr|-@V@-linux-amd64\.tar\.gz: )/?bin/broj is not linked statically$
other-binary            K broj-@V@-linux-amd64.tar.gz//broj-@V@-linux-amd64/bin/broj ^the \.deb, the \.rpm and the \.tar\.gz of amd64 do not hold the same bin/broj$
tarball-owner           K broj-@V@-linux-amd64.tar.gz// ^broj-@V@-linux-amd64\.tar\.gz: .* belongs to 1000/1000 \(-:-\), not 0/0 \(-:-\)$
tarball-mode            K broj-@V@-linux-amd64.tar.gz//broj-@V@-linux-amd64/LICENSE ^broj-@V@-linux-amd64\.tar\.gz: .*/LICENSE has mode 0664, not 0644$
tarball-dated           K broj-@V@-linux-amd64.tar.gz// ^broj-@V@-linux-amd64\.tar\.gz: .* is dated
tarball-outside         K broj-@V@-linux-amd64.tar.gz//notes.txt ^broj-@V@-linux-amd64\.tar\.gz: holds notes\.txt, which a release does not put in it$
tarball-licence-empty   K broj-@V@-linux-amd64.tar.gz//broj-@V@-linux-amd64/LICENSE ^broj-@V@-linux-amd64\.tar\.gz: LICENSE is missing or empty$
tarball-no-notice       K broj-@V@-linux-amd64.tar.gz//broj-@V@-linux-amd64/THIRD-PARTY-NOTICES ^broj-@V@-linux-amd64\.tar\.gz: (THIRD-PARTY-NOTICES is missing or empty|does not hold broj-@V@-linux-amd64/THIRD-PARTY-NOTICES)$
notice-other-glibc      K broj-@V@-linux-amd64.tar.gz//broj-@V@-linux-amd64/THIRD-PARTY-NOTICES ^broj-@V@-linux-amd64\.tar\.gz: its notice names .*glibc 0\.0-0planted.*, where the SBOM gives .*glibc [0-9]
notice-no-offer         K broj-@V@-linux-amd64.tar.gz//broj-@V@-linux-amd64/THIRD-PARTY-NOTICES ^broj-@V@-linux-amd64\.tar\.gz: its notice offers no source of glibc [0-9]
notice-other-licence    K broj-@V@-linux-amd64.tar.gz//broj-@V@-linux-amd64/THIRD-PARTY-NOTICES ^broj-@V@-linux-amd64\.tar\.gz: its notice gives the licence MIT AND BSD-3-Clause AND .*, where the SBOM gives MIT AND .*LGPL-2\.1-or-later
notice-no-lgpl          K broj-@V@-linux-amd64.tar.gz//broj-@V@-linux-amd64/THIRD-PARTY-NOTICES ^broj-@V@-linux-amd64\.tar\.gz: its notice does not carry the text of the LGPL 2\.1$
tarball-no-man          K broj-@V@-linux-amd64.tar.gz//broj-@V@-linux-amd64/share/man/man1/broj.1 ^broj-@V@-linux-amd64\.tar\.gz: (no man page|does not hold broj-@V@-linux-amd64/share/man/man1/broj\.1)$
tarball-man-warning     K broj-@V@-linux-amd64.tar.gz//broj-@V@-linux-amd64/share/man/man1/broj.1 ^broj-@V@-linux-amd64\.tar\.gz: its man page does not render without warnings
deb-version             K broj_@D@_amd64.deb//DEBIAN/control ^broj_@D@_amd64\.deb: its Version is 1\.0\.0\.1, not @D@$
deb-copyright-empty     K broj_@D@_amd64.deb//usr/share/doc/broj/copyright ^broj_@D@_amd64\.deb: copyright is missing or empty$
deb-man-warning         K broj_@D@_amd64.deb//usr/share/man/man1/broj.1.gz ^broj_@D@_amd64\.deb: its man page does not render without warnings
deb-md5sums-wrong       K broj_@D@_amd64.deb//DEBIAN/md5sums ^broj_@D@_amd64\.deb: md5sums: .*(FAILED|WARNING)
deb-no-md5sums          K broj_@D@_amd64.deb//DEBIAN/md5sums ^broj_@D@_amd64\.deb: (no md5sums|control: does not hold \./md5sums)$
deb-md5sums-partial     K broj_@D@_amd64.deb//DEBIAN/md5sums ^broj_@D@_amd64\.deb: md5sums does not list /usr/bin/broj$
deb-ar-dated            K broj_@D@_amd64.deb//     ^broj_@D@_amd64\.deb: ar: .* is dated
deb-control-dated       K broj_@D@_amd64.deb//DEBIAN/control ^broj_@D@_amd64\.deb: control: .* is dated
deb-data-dated          K broj_@D@_amd64.deb//usr/bin/broj ^broj_@D@_amd64\.deb: \./usr/bin/broj is dated
deb-copyright-other     K broj_@D@_amd64.deb//usr/share/doc/broj/copyright ^broj_@D@_amd64\.deb: its copyright names .*glibc 0\.0-0planted.*, where the SBOM gives .*glibc [0-9]
built-using-form        K broj_@D@_amd64.deb//DEBIAN/control ^broj_@D@_amd64\.deb: its Built-Using is not a list of sources with versions
built-using-no-gcc      K broj_@D@_amd64.deb//DEBIAN/control ^broj_@D@_amd64\.deb: its Built-Using names glibc \([^)]*\), where the SBOM gives gcc-[0-9]+ 
built-using-no-libc     K broj_@D@_amd64.deb//DEBIAN/control ^broj_@D@_amd64\.deb: its Built-Using names gcc-[0-9]+ \([^)]*\), where the SBOM gives gcc-[0-9]+ \([^)]*\), glibc 
built-using-binaries    K broj_@D@_amd64.deb//DEBIAN/control ^broj_@D@_amd64\.deb: its Built-Using (names the binary package libc6-dev, not its source glibc|names .*libc6-dev .*, where the SBOM gives .*)$
buildinfo-missing       K broj_@D@_amd64.buildinfo ^broj_@D@_amd64\.buildinfo is missing$
buildinfo-sum           K broj_@D@_amd64.buildinfo ^broj_@D@_amd64\.buildinfo: its Checksums-Sha256 does not give broj_@D@_amd64\.deb's size and sum$
buildinfo-other-deb     K broj_@D@_amd64.buildinfo ^broj_@D@_amd64\.buildinfo: its Checksums-(Sha256|Sha1|Md5) names broj_@D@_arm64\.deb, not broj_@D@_amd64\.deb$
buildinfo-no-libc       K broj_@D@_amd64.buildinfo ^broj_@D@_amd64\.buildinfo: its Installed-Build-Depends does not name libc6-dev \(= [^)]+\), of glibc \(= [^)]+\), which Built-Using names$
rpm-buildinfo-sum       K broj-@V@-@R@.aarch64.buildinfo ^broj-@V@-@R@\.aarch64\.buildinfo: its Checksums-Sha256 does not give broj-@V@-@R@\.aarch64\.rpm's size and sum$
rpm-buildinfo-libstdcxx K broj-@V@-@R@.x86_64.buildinfo ^broj-@V@-@R@\.x86_64\.buildinfo: its Installed-Build-Depends does not name libstdc\+\+-[0-9]+-dev \(= [^)]+\), of gcc-[0-9]+ \(= [^)]+\), which Built-Using names$
rpm-license-mit         K broj-@V@-@R@.x86_64.rpm//%{LICENSE} ^broj-@V@-@R@\.x86_64\.rpm: its License is MIT, where the SBOM gives MIT AND .*LGPL-2\.1-or-later
rpm-buildtime           K broj-@V@-@R@.x86_64.rpm//%{BUILDTIME} ^broj-@V@-@R@\.x86_64\.rpm: its Buildtime is [0-9]+, not [0-9]+$
rpm-requires            K broj-@V@-@R@.x86_64.rpm//[%{REQUIRENAME},] ^(broj-@V@-@R@\.x86_64\.rpm: its Requirename has libc\.so\.6\(\)\(64bit\), which a release does not give it|rpm: its primary\.xml gives broj-@V@-@R@\.x86_64\.rpm requires, which a release does not give it)$
rpm-relocatable         K broj-@V@-@R@.x86_64.rpm//[%{PREFIXES},] ^broj-@V@-@R@\.x86_64\.rpm: has the tag Prefixes: /usr, which a release does not give it$
rpm-no-license-mark     K broj-@V@-@R@.x86_64.rpm//usr/share/licenses/broj/LICENSE ^broj-@V@-@R@\.x86_64\.rpm(: /usr/share/licenses/broj/LICENSE is marked doc, not license| does not mark /usr/share/licenses/broj/LICENSE as its %license)$
rpm-licence-empty       K broj-@V@-@R@.x86_64.rpm//usr/share/licenses/broj/LICENSE ^broj-@V@-@R@\.x86_64\.rpm: LICENSE is missing or empty$
rpm-man-warning         K broj-@V@-@R@.x86_64.rpm//usr/share/man/man1/broj.1.gz ^broj-@V@-@R@\.x86_64\.rpm: its man page does not render without warnings
rpm-changelog           K broj-@V@-@R@.x86_64.rpm//[%{CHANGELOGTEXT}] ^broj-@V@-@R@\.x86_64\.rpm: its changelog is not broj's latest entry:$
rpm-mode                K broj-@V@-@R@.x86_64.rpm//usr/share/licenses/broj/LICENSE ^broj-@V@-@R@\.x86_64\.rpm: /usr/share/licenses/broj/LICENSE has mode 0664, not 0644$
source-no-tests         K broj-@V@.tar.gz//        ^broj-@V@\.tar\.gz does not hold the files of [0-9a-f]+:$
source-changed          K broj-@V@.tar.gz//broj-@V@/README.md ^broj-@V@\.tar\.gz: broj-@V@/README\.md is not the commit's$
source-mode             K broj-@V@.tar.gz//broj-@V@/bench/run ^broj-@V@\.tar\.gz: broj-@V@/bench/run has mode 0644, not 0755$
source-ustar            K broj-@V@.tar.gz//        ^broj-@V@\.tar\.gz: the header of broj-@V@/.* is not in the GNU format$
dsc-other-orig          K broj_@V@.orig.tar.gz//broj-@V@/notes.txt ^broj_@V@\.orig\.tar\.gz is not the source tarball broj-@V@\.tar\.gz$
dsc-other-debian        K broj_@D@.debian.tar.xz//debian/control ^broj_@D@\.(debian\.tar\.xz does not hold the source tarball's packaging/debian as debian/:|dsc: has a field Other: field, which a release does not give it)$
dsc-debian-mode         K broj_@D@.debian.tar.xz//debian/control ^broj_@D@\.debian\.tar\.xz: debian/control has mode 0664, not 0644$
dsc-version             K broj_@D@.dsc             ^broj_@D@\.dsc: its Version is 1\.0\.0\.1-1, not @D@$
dsc-sha256              K broj_@D@.dsc             ^broj_@D@\.dsc: its Checksums-Sha256 does not give broj_@V@\.orig\.tar\.gz's size and sum$
dsc-md5                 K broj_@D@.dsc             ^broj_@D@\.dsc: its Files does not give broj_@D@\.debian\.tar\.xz's size and sum$
dsc-files               K broj_@D@.dsc             ^broj_@D@\.dsc: its Checksums-Sha256 names .*notes\.txt.*, not broj_@D@\.debian\.tar\.xz and broj_@V@\.orig\.tar\.gz$
srpm-other-tarball      K broj-@V@-@R@.src.rpm//broj-@V@.tar.gz ^broj-@V@-@R@\.src\.rpm: its broj-@V@\.tar\.gz is not the release's source tarball$
srpm-other-spec         K broj-@V@-@R@.src.rpm//broj.spec ^broj-@V@-@R@\.src\.rpm: its broj\.spec is not the source tarball's packaging/broj\.spec$
srpm-other-files        K broj-@V@-@R@.src.rpm//broj.spec ^broj-@V@-@R@\.src\.rpm: (holds broj2\.spec, which a release does not put in it|does not hold broj\.spec)$
srpm-buildtime          K broj-@V@-@R@.src.rpm//%{BUILDTIME} ^broj-@V@-@R@\.src\.rpm: its Buildtime is [0-9]+, not [0-9]+$
srpm-mode               K broj-@V@-@R@.src.rpm//broj.spec ^broj-@V@-@R@\.src\.rpm: broj\.spec has mode 0664, not 0644$
zip-other-files         K broj-@V@-win64.zip//broj-@V@-win64/COPYING.txt ^broj-@V@-win64\.zip: holds broj-@V@-win64/COPYING\.txt, which a release does not put in it$
zip-dated               K broj-@V@-win64.zip//     ^broj-@V@-win64\.zip: .* is dated
zip-readme-lf           K broj-@V@-win64.zip//broj-@V@-win64/README.txt ^broj-@V@-win64\.zip: README\.txt has lines that do not end in CR LF
zip-notices-empty       K broj-@V@-win64.zip//broj-@V@-win64/THIRD-PARTY-NOTICES.txt ^broj-@V@-win64\.zip: THIRD-PARTY-NOTICES\.txt is missing or empty$
zip-licence-lf          K broj-@V@-win64.zip//broj-@V@-win64/LICENSE.txt ^broj-@V@-win64\.zip: LICENSE\.txt has lines that do not end in CR LF
exe-not-pe              K broj-@V@-win64.zip//broj-@V@-win64/broj.exe ^broj-@V@-win64\.zip: broj\.exe is not a PE program that objdump reads: 
exe-no-version          K broj-@V@-win64.zip//broj-@V@-win64/broj.exe ^broj-@V@-win64\.zip: broj\.exe has no version information$
exe-gui                 K broj-@V@-win64.zip//broj-@V@-win64/broj.exe ^broj-@V@-win64\.zip: broj\.exe's Subsystem is 00000002 \(Windows GUI\), not 00000003 \(Windows CUI\)$
exe-dll                 K broj-@V@-win64.zip//broj-@V@-win64/broj.exe ^broj-@V@-win64\.zip: broj\.exe needs kernel32\.dll, libgcc\.dll, not KERNEL32\.dll, msvcrt\.dll$
exe-version             K broj-@V@-win64.zip//broj-@V@-win64/broj.exe ^broj-@V@-win64\.zip: broj\.exe's FILEVERSION is 1\.1\.0\.0, not
exe-product-version     K broj-@V@-win64.zip//broj-@V@-win64/broj.exe ^broj-@V@-win64\.zip: broj\.exe's PRODUCTVERSION is 1\.1\.0\.0, not
exe-file-type           K broj-@V@-win64.zip//broj-@V@-win64/broj.exe ^broj-@V@-win64\.zip: broj\.exe's file type is not an application$
exe-no-manifest         K broj-@V@-win64.zip//broj-@V@-win64/broj.exe ^broj-@V@-win64\.zip: broj\.exe has no manifest as resource 1$
exe-elevated            K broj-@V@-win64.zip//broj-@V@-win64/broj.exe ^broj-@V@-win64\.zip: broj\.exe's manifest asks for requireAdministrator
exe-manifest-broken     K broj-@V@-win64.zip//broj-@V@-win64/broj.exe ^broj-@V@-win64\.zip: broj\.exe's manifest is not well-formed XML
exe-no-windows-10       K broj-@V@-win64.zip//broj-@V@-win64/broj.exe ^broj-@V@-win64\.zip: broj\.exe's manifest does not name Windows 10
sbom-not-json           K broj-@V@.spdx.json       ^broj-@V@\.spdx\.json: is not JSON
sbom-wrong-sum          K broj-@V@.spdx.json       ^broj-@V@\.spdx\.json: gives broj-@V@-linux-amd64\.tar\.gz another SHA-256 than its own$
sbom-missing-artefact   K broj-@V@.spdx.json       ^broj-@V@\.spdx\.json: does not describe broj-@V@-linux-amd64\.tar\.gz$
sbom-dated              K broj-@V@.spdx.json       ^broj-@V@\.spdx\.json: was created at 2000-01-01T00:00:00Z, not at the release's time
sbom-malformed          K broj-@V@.spdx.json       ^broj-@V@\.spdx\.json: is not valid SPDX 2\.3 at creationInfo: \[\] is not of type 'object'$
sbom-schema             K broj-@V@.spdx.json       ^broj-@V@\.spdx\.json: is not valid SPDX 2\.3 at packages/0/filesAnalyzed: 'no' is not of type 'boolean'$
sbom-namespace          K broj-@V@.spdx.json       ^broj-@V@\.spdx\.json: its documentNamespace does not follow its content
sbom-tool-version       K broj-@V@.spdx.json       ^broj-@V@\.spdx\.json: names no tool with its version among its creators$
sbom-no-purl            K broj-@V@.spdx.json       ^broj-@V@\.spdx\.json: SPDXRef-Debian-libc6-dev-[^ ]*-arm64 has no purl$
sbom-links-source       K broj-@V@.spdx.json       ^broj-@V@\.spdx\.json: SPDXRef-broj-arm64-[0-9a-f]+ has a STATIC_LINK to SPDXRef-Debian-source-glibc-[^ ]*, which is not a binary package$
sbom-cross-libc         K broj-@V@.spdx.json       ^broj-@V@\.spdx\.json: broj(_@D@_arm64\.deb|-@V@-linux-arm64\.tar\.gz) links libc6-dev-arm64-cross@.*, a cross compiler's copy, where arm64 is a port of
tarball-unsafe-entry    K broj-@V@-linux-amd64.tar.gz ^broj-@V@-linux-amd64\.tar\.gz(: holds broj-@V@-linux-amd64/\.\./\.\./etc/planted, which a release does not put in it| cannot be unpacked: .*Member name contains '\.\.'.*)$
rebuild-other-broj      R broj_@D@_amd64.deb//usr/bin/broj ^(apt/.*|broj.*) is not the same bytes when made again from broj-@V@\.tar\.gz$
sbom-bad-licence        K broj-@V@.spdx.json       ^broj-@V@\.spdx\.json: SPDXRef-File-broj-@V@\.tar\.gz('s licenseDeclared is not a licence expression: MIT AND| declares the licence MIT AND, not MIT)$
apt-release-missing     - apt/dists/stable/Release ^apt: dists/stable/Release is missing$
apt-date                K apt/dists/stable/Release ^apt: its Release: its Date is .*, not 
apt-valid-until         K apt/dists/stable/Release ^apt: its Release: has a field Valid-Until: .*, which a release does not give it$
apt-architectures       K apt/dists/stable/Release ^apt: its Release: its Architectures is amd64 armel .*, not amd64 arm64 
apt-release-lists-gone  K apt/dists/stable/Release ^apt: its Release (lists main/binary-amd64/Contents, which is missing|gives the sums of .*main/binary-amd64/Contents.*)$
apt-release-size        K apt/dists/stable/Release ^apt: its Release gives main/binary-amd64/Packages a size of
apt-release-sum         K apt/dists/stable/Release ^apt: Release: main/binary-amd64/Packages: FAILED$|^apt: Release: sha256sum: WARNING
apt-release-unlisted    K apt/dists/stable/Release ^apt: its Release gives the sums of .*, not of .*main/binary-arm64/Packages.*$
apt-packages-missing    K apt/dists/stable/main/binary-s390x/Packages ^apt: (main/binary-s390x/Packages is missing|its Release gives the sums of .*)$
apt-gz-missing          K apt/dists/stable/main/binary-s390x/Packages.gz ^apt: (main/binary-s390x/Packages\.gz is missing|its Release gives the sums of .*)$
apt-gz-stale            K apt/dists/stable/main/binary-amd64/Packages.gz ^apt: main/binary-amd64/Packages\.gz is not main/binary-amd64/Packages$
apt-unlisted-deb        K apt/dists/stable/main/binary-s390x/Packages ^apt: main/binary-s390x/Packages has 0 entries, not the one of pool/main/b/broj/broj_@D@_s390x\.deb$
apt-pool-missing        K apt/pool/main/b/broj/broj_@D@_s390x.deb ^apt: does not hold pool/main/b/broj/broj_@D@_s390x\.deb$
apt-size                K apt/dists/stable/main/binary-amd64/Packages ^apt: main/binary-amd64/Packages's entry of pool/main/b/broj/broj_@D@_amd64\.deb: its Size is 1, not [0-9]+$
apt-sha256              K apt/dists/stable/main/binary-amd64/Packages ^apt: main/binary-amd64/Packages's entry of pool/main/b/broj/broj_@D@_amd64\.deb: its SHA256 is [0-9a-f]{64}, not [0-9a-f]{64}$
apt-md5sum              K apt/dists/stable/main/binary-amd64/Packages ^apt: main/binary-amd64/Packages's entry of pool/main/b/broj/broj_@D@_amd64\.deb: its MD5sum is [0-9a-f]{32}, not [0-9a-f]{32}$
apt-version             K apt/dists/stable/main/binary-amd64/Packages ^apt: main/binary-amd64/Packages's entry of pool/main/b/broj/broj_@D@_amd64\.deb: its Version is 1\.0\.0\.1, not @D@$
apt-depends             K apt/dists/stable/main/binary-amd64/Packages ^apt: main/binary-amd64/Packages's entry of pool/main/b/broj/broj_@D@_amd64\.deb: has a field Depends: libc6, which a release does not give it$
apt-other-deb           K apt/pool/main/b/broj/broj_@D@_s390x.deb ^apt: pool/main/b/broj/broj_@D@_s390x\.deb is not broj_@D@_s390x\.deb$
rpm-repomd-missing      - rpm/repodata/repomd.xml  ^rpm: repodata/repomd\.xml is missing$
rpm-repomd-broken       - rpm/repodata/repomd.xml  ^rpm: repodata/repomd\.xml is not well-formed XML$
rpm-repomd-lists-gone   K rpm/repodata/*-filelists.xml.gz ^rpm: repomd\.xml lists repodata/.*-filelists\.xml\.gz, which is missing$
rpm-repomd-sum          K rpm/repodata/*-primary.xml.gz ^rpm: repodata/.*primary\.xml\.gz does not have the sum
rpm-no-primary          K rpm/repodata/repomd.xml  ^rpm: (repomd\.xml names no primary\.xml that is there|its repomd\.xml names the metadata primery filelists other, not primary filelists other)$
rpm-unlisted            K rpm/repodata/*-primary.xml.gz ^rpm: (its primary\.xml does not list|does not hold) broj-@V@-@R@\.s390x\.rpm$
rpm-missing             K rpm/broj-@V@-@R@.s390x.rpm ^rpm: does not hold broj-@V@-@R@\.s390x\.rpm$
rpm-primary-checksum    K rpm/repodata/*-primary.xml.gz ^rpm: its primary\.xml gives broj-@V@-@R@\.[a-z0-9_]+\.rpm another checksum$
rpm-other-payload       K rpm/broj-@V@-@R@.s390x.rpm//usr/share/licenses/broj/LICENSE ^rpm: broj-@V@-@R@\.s390x\.rpm is not the release's broj-@V@-@R@\.s390x\.rpm, signed: its .* differ$
in-toto-link-missing    K in-toto/deb-amd64.*.link ^in-toto: in-toto-verify refuses the release: LinkNotFoundError: Step 'deb-amd64' requires '1' link
in-toto-product-changed K broj_@D@_amd64.buildinfo ^in-toto: in-toto-verify refuses the release: RuleVerificationError: 
in-toto-other-flag      K broj_@D@_amd64.deb       ^in-toto: (in-toto-verify refuses the release: RuleVerificationError: .*, by the expected_products of rebuild|apt-transport-in-toto refuses broj_@D@_amd64\.deb: RuleVerificationError: .*, by the expected_materials of verify-reprobuilds)$
in-toto-layout-other-key K in-toto/root.layout     ^in-toto: in-toto-verify refuses the release: SignatureVerificationError
in-toto-apt-layout-missing K in-toto/apt.layout    ^in-toto: apt\.layout is missing$
in-toto-served-other    K in-toto/rebuilders/*/sources/broj/@D@/metadata ^in-toto: (in-toto/rebuilders/[0-9a-f]+/sources/broj/@D@/metadata is not in-toto/rebuild\.[0-9a-f]+\.link|apt-transport-in-toto refuses broj_@D@_[a-z0-9]+\.deb: .*)$
key-none                - broj-archive-keyring.gpg ^broj-archive-keyring\.gpg holds no key$
key-other               K broj-archive-keyring.gpg ^broj-archive-keyring\.gpg is not the key of
key-secret              K broj-archive-keyring.gpg ^broj-archive-keyring\.gpg holds a secret key
signed-sums-other-key   K SHA256SUMS.asc           ^SHA256SUMS is not signed with a key of
signed-inrelease-other-key K apt/dists/stable/InRelease ^apt: InRelease is not signed with a key of
signed-release-other-key K apt/dists/stable/Release.gpg ^apt: Release is not signed with a key of
signed-release-gpg-missing K apt/dists/stable/Release.gpg ^apt: Release is not signed: apt/dists/stable/Release\.gpg is missing$
signed-inrelease-other  K apt/dists/stable/InRelease ^apt: InRelease does not say what Release says$
signed-repomd-other-key K rpm/repodata/repomd.xml.asc ^rpm: repomd\.xml is not signed with a key of
signed-rpms-unsigned    K rpm/broj-@V@-@R@.x86_64.rpm ^rpm: broj-@V@-@R@\.[a-z0-9_]+\.rpm is not signed with a key of
apt-newer-deb           K apt/dists/stable/main/binary-amd64/Packages ^apt: (holds pool/main/b/broj/broj_@V@-[0-9]+_amd64\.deb, which a release does not put in it|main/binary-amd64/Packages has 2 entries, not the one of pool/main/b/broj/broj_@D@_amd64\.deb|main/binary-amd64/Packages's entry of pool/main/b/broj/broj_@V@-[0-9]+_amd64\.deb: its (Version|Filename) is .*)$
apt-recommends          K apt/dists/stable/main/binary-amd64/Packages ^apt: main/binary-amd64/Packages's entry of pool/main/b/broj/broj_@D@_amd64\.deb: has a field Recommends: openssh-server, which a release does not give it$
apt-pre-depends         K apt/dists/stable/main/binary-amd64/Packages ^apt: main/binary-amd64/Packages's entry of pool/main/b/broj/broj_@D@_amd64\.deb: has a field Pre-Depends: dpkg, which a release does not give it$
apt-codename            K apt/dists/stable/Release ^apt: its Release: its Codename is other, not stable$
apt-architectures-word  K apt/dists/stable/Release ^apt: its Release: its Architectures is amd64 xarm64 .*, not amd64 arm64 
apt-filename            K apt/dists/stable/main/binary-amd64/Packages ^apt: (holds pool/main/b/broj/old/broj_@D@_amd64\.deb, which a release does not put in it|does not hold pool/main/b/broj/broj_@D@_amd64\.deb|main/binary-amd64/Packages's entry of pool/main/b/broj/old/broj_@D@_amd64\.deb: its Filename is .*)$
dnf-newer-rpm           K rpm/broj-@V@.1-@R@.x86_64.rpm ^rpm: (holds broj-@V@\.1-@R@\.x86_64\.rpm, which a release does not put in it|its primary\.xml lists broj-@V@\.1-@R@\.x86_64\.rpm, which is not an RPM of the release)$
rpm-provides-sudo       K broj-@V@-@R@.x86_64.rpm//[%{PROVIDENAME},] ^broj-@V@-@R@\.x86_64\.rpm: its Provide(name|version|flags) has (sudo|0|), which a release does not give it$
rpm-obsoletes           K broj-@V@-@R@.x86_64.rpm//[%{OBSOLETENAME},] ^(broj-@V@-@R@\.x86_64\.rpm: has the tag Obsolete(name|flags|version): .*, which a release does not give it|rpm: its primary\.xml gives broj-@V@-@R@\.x86_64\.rpm obsoletes, which a release does not give it)$
rpm-requires-sh         K broj-@V@-@R@.x86_64.rpm//[%{REQUIRENAME},] ^(broj-@V@-@R@\.x86_64\.rpm: its Requirename has /bin/sh, which a release does not give it|rpm: its primary\.xml gives broj-@V@-@R@\.x86_64\.rpm requires, which a release does not give it)$
rpm-arch                K broj-@V@-@R@.x86_64.rpm//%{ARCH} ^broj-@V@-@R@\.x86_64\.rpm: its (Arch is i686, not x86_64|Providename has broj\(x86-32\), which a release does not give it)$
rpm-lua-post            K broj-@V@-@R@.x86_64.rpm//%{POSTIN} ^broj-@V@-@R@\.x86_64\.rpm: has the tag Postin(prog)?: .*, which a release does not give it$
rpm-caps                K broj-@V@-@R@.x86_64.rpm//[%{FILECAPS},] ^broj-@V@-@R@\.x86_64\.rpm: has the tag Filecaps: .*, which a release does not give it$
rpm-owner               K broj-@V@-@R@.x86_64.rpm//usr/bin/broj ^broj-@V@-@R@\.x86_64\.rpm: /usr/bin/broj belongs to nobody:root, not root:root$
deb-conffile            K broj_@D@_amd64.deb//DEBIAN/conffiles ^broj_@D@_amd64\.deb: control: holds \./conffiles, which a release does not put in it$
deb-cron                K broj_@D@_amd64.deb//etc/cron.d/broj ^broj_@D@_amd64\.deb: holds \./etc(/cron\.d(/broj)?)?, which a release does not put in it$
deb-replaces            K broj_@D@_amd64.deb//DEBIAN/control ^broj_@D@_amd64\.deb: (has a field Replaces: coreutils, which a release does not give it|holds \./usr/bin/yes, which a release does not put in it)$
deb-architecture        K broj_@D@_amd64.deb//DEBIAN/control ^broj_@D@_amd64\.deb: its Architecture is all, not amd64$
deb-md5sums-extra       K broj_@D@_amd64.deb//DEBIAN/md5sums ^broj_@D@_amd64\.deb: md5sums: .*(usr/bin/yes|WARNING: 1 listed file)
deb-owner-names         K broj_@D@_amd64.deb//usr/bin/broj ^broj_@D@_amd64\.deb: \.(/.*)? belongs to 0/0 \(nobody:nogroup\), not 0/0 \(root:root\)$
needed                  K broj-@V@-linux-amd64.tar.gz//broj-@V@-linux-amd64/bin/broj ^broj(_@D@_amd64\.deb: /usr|-@V@-@R@\.x86_64\.rpm: /usr|-@V@-linux-amd64\.tar\.gz: )/?bin/broj is not linked statically$
tarball-owner-names     K broj-@V@-linux-amd64.tar.gz// ^broj-@V@-linux-amd64\.tar\.gz: .* belongs to 0/0 \(nobody:nogroup\), not 0/0 \(-:-\)$
tarball-setuid          K broj-@V@-linux-amd64.tar.gz// ^broj-@V@-linux-amd64\.tar\.gz: broj-@V@-linux-amd64/bin/broj has mode 4755, not 0755$
tarball-install-sh      K broj-@V@-linux-amd64.tar.gz// ^broj-@V@-linux-amd64\.tar\.gz: holds broj-@V@-linux-amd64/install\.sh, which a release does not put in it$
tarball-hard-link       K broj-@V@-linux-amd64.tar.gz// ^broj-@V@-linux-amd64\.tar\.gz: broj-@V@-linux-amd64/(LICENSE|THIRD-PARTY-NOTICES) is a hard link to broj-@V@-linux-amd64/(LICENSE|THIRD-PARTY-NOTICES), not a file$
tarball-other-folder    K broj-@V@-linux-amd64.tar.gz// ^broj-@V@-linux-amd64\.tar\.gz: holds other(/notes\.txt)?, which a release does not put in it$
debian-main-cpp         K broj_@D@.debian.tar.xz// ^broj_@D@\.debian\.tar\.xz: holds src/main\.cpp, which a release does not put in it$
dsc-binary              K broj_@D@.dsc             ^broj_@D@\.dsc: its Binary is broj, broj-extra, not broj$
dsc-architecture        K broj_@D@.dsc             ^broj_@D@\.dsc: its Architecture is all, not any$
srpm-license            K broj-@V@-@R@.src.rpm//%{LICENSE} ^broj-@V@-@R@\.src\.rpm: (its License is MIT, not that of the RPMs that the SBOM describes|its broj\.spec is not the source tarball's packaging/broj\.spec)$
zip-readme-cr           K broj-@V@-win64.zip//broj-@V@-win64/README.txt ^broj-@V@-win64\.zip: README\.txt has lines that do not end in CR LF, as Windows' do$
exe-dll-characteristics K broj-@V@-win64.zip//broj-@V@-win64/broj.exe ^broj-@V@-win64\.zip: broj\.exe's DllCharacteristics are none, not HIGH_ENTROPY_VA, DYNAMIC_BASE, NX_COMPAT$
exe-subsystem           K broj-@V@-win64.zip//broj-@V@-win64/broj.exe ^broj-@V@-win64\.zip: broj\.exe's Subsystem is 0000000a .*, not 00000003 \(Windows CUI\)$
exe-company             K broj-@V@-win64.zip//broj-@V@-win64/broj.exe ^broj-@V@-win64\.zip: broj\.exe's version strings: its CompanyName is The evil authors, not The broj authors$
exe-dll-substring       K broj-@V@-win64.zip//broj-@V@-win64/broj.exe ^broj-@V@-win64\.zip: broj\.exe needs amsvcrt\.dll *, msvcrt\.dll, not KERNEL32\.dll, msvcrt\.dll$
key-extra               K broj-archive-keyring.gpg ^broj-archive-keyring\.gpg is not the key of
sbom-spdx-version       K broj-@V@.spdx.json       ^broj-@V@\.spdx\.json: its spdxVersion is SPDX-2\.2, not SPDX-2\.3$
sbom-no-describes       K broj-@V@.spdx.json       ^broj-@V@\.spdx\.json: does not say that it DESCRIBES broj-@V@-linux-amd64\.tar\.gz$
sbom-licence            K broj-@V@.spdx.json       ^broj-@V@\.spdx\.json: SPDXRef-broj-amd64-[0-9a-f]+ declares the licence Apache-2\.0, not MIT$
sbom-sha1-other         K broj-@V@.spdx.json       ^broj-@V@\.spdx\.json: gives broj-@V@-linux-amd64\.tar\.gz another SHA1 than its own$
sbom-duplicate          K broj-@V@.spdx.json       ^broj-@V@\.spdx\.json: describes broj-@V@-linux-amd64\.tar\.gz twice$
apt-field-twice         K apt/dists/stable/main/binary-amd64/Packages ^apt: main/binary-amd64/Packages's entry of pool/main/b/broj/broj_@D@_amd64\.deb: has the field Package twice$
apt-release-paragraphs  K apt/dists/stable/Release ^apt: its Release is not one paragraph of fields$
deb-no-section          K broj_@D@_amd64.deb//DEBIAN/control ^broj_@D@_amd64\.deb: has no field Section$
deb-ar-owner            K broj_@D@_amd64.deb//     ^broj_@D@_amd64\.deb: ar: data\.tar\.xz belongs to 1000/0, not 0/0$
deb-ar-extra            K broj_@D@_amd64.deb//     ^broj_@D@_amd64\.deb: its ar members are debian-binary control\.tar\.xz data\.tar\.xz _gpgbuilder, not debian-binary control\.tar\.xz data\.tar\.xz$
tarball-twice           K broj-@V@-linux-amd64.tar.gz// ^broj-@V@-linux-amd64\.tar\.gz: holds broj-@V@-linux-amd64/LICENSE twice$
dsc-signed              K broj_@D@.dsc             ^broj_@D@\.dsc: (is signed, which a release's is not|its (Checksums-Sha256|Files) names , not broj_@D@\.debian\.tar\.xz and broj_@V@\.orig\.tar\.gz)$
zip-mode                K broj-@V@-win64.zip//broj-@V@-win64/README.txt ^broj-@V@-win64\.zip: broj-@V@-win64/README\.txt has mode 0600, not 0644$
zip-extra               K broj-@V@-win64.zip//     ^broj-@V@-win64\.zip: broj-@V@-win64/.* has an extra field or a comment$
zip-comment             K broj-@V@-win64.zip//     ^broj-@V@-win64\.zip: has a comment$
primary-version         K rpm/repodata/*-primary.xml.gz ^rpm: its primary\.xml gives broj-@V@-@R@\.[a-z0-9_]+\.rpm broj-[a-z0-9_]+-0-@V@-2, not broj-[a-z0-9_]+-0-@V@-@R@$
primary-provides        K rpm/repodata/*-primary.xml.gz ^rpm: its primary\.xml gives broj-@V@-@R@\.[a-z0-9_]+\.rpm the Provides .*sudo.*, not its own, broj, broj\(.*\)$
sbom-describes-other    K broj-@V@.spdx.json       ^broj-@V@\.spdx\.json: describes notes\.txt, which is not in the release$
sbom-two-sums           K broj-@V@.spdx.json       ^broj-@V@\.spdx\.json: gives broj-@V@-linux-amd64\.tar\.gz 2 SHA-256 sums, not one$
sbom-algorithm          K broj-@V@.spdx.json       ^broj-@V@\.spdx\.json: (gives broj-@V@-linux-amd64\.tar\.gz a sum in XYZ1, which is no algorithm that it can be checked with|is not valid SPDX 2\.3 at packages/[0-9]+/checksums/[0-9]+/algorithm: 'XYZ1' is not one of .*)$
sbom-relationship       K broj-@V@.spdx.json       ^broj-@V@\.spdx\.json: has a relationship PATCH_FOR, which SPDX has not or this release does not use$
sbom-relates-nothing    K broj-@V@.spdx.json       ^broj-@V@\.spdx\.json: relates SPDXRef-nothing, which is no package of it$
EOF_TABLE
}

read -r version epoch revision < <(cmake -P "$source/release/changelog.cmake")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
gpg --batch --list-secret-keys "$key" >/dev/null 2>&1 || {
    echo "tests/ci/release.sh: no secret key $key in ${GNUPGHOME:-the keyring} to sign the plants with" >&2
    exit 1
}
# The user's own copy of the key, kept apart from what is planted.
trusted=$tmp/trusted.gpg
cp "$dist/broj-archive-keyring.gpg" "$trusted"
# Another key, for the signatures that a user must refuse.
export GNUPGHOME
other_home=$tmp/other-gnupg
mkdir -m 700 "$other_home"
gpg --homedir "$other_home" --batch --quiet --passphrase '' --quick-gen-key 'not broj <other@example.org>' \
    ed25519 sign never 2>/dev/null

# The release's scripts as the plants run them: the same, but for
# release/static-parts, whose reading of each compiler's parts, the
# slowest part of the SBOM, is the same for every plant, and so is kept
# from the first time that a plant asks for it.
# They read the tree that they are part of, and the SBOM the link maps
# of the release's builds.
release=$tmp/tree/release
mkdir "$tmp/tree"
cp -a "$source/release" "$release"
ln -s "$source/packaging" "$source/CMakePresets.json" "$source/cmake" "$source/build-release" "$tmp/tree/"
mkdir "$tmp/readings"
cat >"$release/static-parts" <<EOF_READINGS
#!/usr/bin/env bash
set -euo pipefail
reading=$tmp/readings/\$(printf '%s\\n' "\$@" | sha256sum | cut -d' ' -f1)
if [[ ! -f \$reading ]]; then
    "$source/release/static-parts" "\$@" >"\$reading.\$\$"
    mv "\$reading.\$\$" "\$reading"
fi
cat "\$reading"
EOF_READINGS
# The plants' helpers work in the copy of the release, the current
# folder, and keep their files in $scratch, the plant's own folder.
#
# publish: writes the sums, the repositories and the signatures again
# from the packages, as the release does.
publish() {
    "$release/publish" --sign "$key" . >/dev/null 2>&1
}
# resbom: the SBOM written again from the artefacts, as the release does,
# and the sums of them all.
resbom() {
    "$release/sbom" . && resum
}
# sbom_edit PYTHON: runs PYTHON on the SBOM, parsed as `document`, writes
# it back as the release writes it, and the sums again.
sbom_edit() {
    /usr/bin/python3 - "broj-$version.spdx.json" "$1" <<'PYTHON'
import hashlib, json, sys
name, code = sys.argv[1:]
with open(name) as f:
    document = json.load(f)
exec(code)
# The namespace follows the content, as the release makes it, unless the
# plant keeps the old one.
if "keep_namespace" not in dir():
    rest = {k: v for k, v in document.items() if k != "documentNamespace"}
    text = json.dumps(rest, indent=2, sort_keys=True, ensure_ascii=False) + "\n"
    document["documentNamespace"] = document["documentNamespace"].rsplit("-", 1)[0] + "-" + hashlib.sha256(text.encode()).hexdigest()
with open(name, "w") as f:
    json.dump(document, f, indent=2, sort_keys=True)
    f.write("\n")
PYTHON
    resum
}
# sign OPTION... FILE: signs as the release does, with the key that the
# OPTIONs name.
sign() {
    gpg --batch --yes --quiet "$@" 2>/dev/null
}
# resign: signs every signed file again, as it is now.
resign() {
    local as=(--local-user "$key")
    sign "${as[@]}" --armor --detach-sign --output SHA256SUMS.asc SHA256SUMS
    sign "${as[@]}" --clearsign --output apt/dists/stable/InRelease apt/dists/stable/Release
    sign "${as[@]}" --armor --detach-sign --output apt/dists/stable/Release.gpg apt/dists/stable/Release
    sign "${as[@]}" --armor --detach-sign --output rpm/repodata/repomd.xml.asc rpm/repodata/repomd.xml
}
# resum: the sums as the release writes them, of all but themselves, their
# signature and its key, signed again.
resum() {
    find . -maxdepth 1 -type f ! -name 'SHA256SUMS*' ! -name broj-archive-keyring.gpg -printf '%f\n' |
        LC_ALL=C sort | xargs sha256sum -- >"$scratch/sums"
    mv "$scratch/sums" SHA256SUMS
    resign
}
# rerelease: the apt repository's Release lists its indexes as they are
# now, signed again, as the release writes it.
rerelease() {
    "$release/publish" --sign "$key" --apt-release . >/dev/null 2>&1
}
# repackages ARCH: the apt index of ARCH compressed again, and Release.
repackages() {
    gzip -9nkf "apt/dists/stable/main/binary-$1/Packages"
    rerelease
}
# redata: the dnf repository's metadata made again from rpm/, and signed.
redata() {
    createrepo_c --quiet --no-database --general-compress-type=gz --revision "$epoch" \
        --set-timestamp-to-revision rpm >/dev/null
    resign
}
# retar ARCHIVE TAR-OPTION...: packs ARCHIVE, a .tar.gz, again from
# $scratch/tree after running the command in $fix there, as a release
# does, with the TAR-OPTIONs last.
retar() {
    rm -rf "$scratch/tree"
    mkdir "$scratch/tree"
    tar -xzf "$1" -C "$scratch/tree"
    local archive=$1
    shift
    (cd "$scratch/tree" && "${fix[@]}")
    # The source tarball holds files only, the packages' folders too.
    local depth=(-mindepth 1 -maxdepth 1) entries
    if [[ $archive == "broj-$version.tar.gz" ]]; then
        depth=(-type f)
    fi
    mapfile -t entries < <(cd "$scratch/tree" && find . "${depth[@]}" -printf '%P\n')
    (cd "$scratch/tree" && tar --create --format=ustar --sort=name --owner=0 --group=0 --numeric-owner \
        --mtime=@"$epoch" "$@" -- "${entries[@]}") | gzip -9n >"$archive"
    fix=(true)
}
fix=(true)
# relink [--release]: each in-toto link of in-toto/ whose artefacts in the
# release are no longer those it gives, recorded again with them and
# signed again by its signer, the release key or the rebuilder's; with
# --release, the release's links only.
relink() {
    [[ -d in-toto ]] || return 0
    /usr/bin/python3 - "$key" "$GNUPGHOME" "${REBUILDER_GNUPGHOME:-}" "$version-$revision" "$@" <<'PYTHON'
import glob, hashlib, os, shutil, sys
import securesystemslib.gpg.functions as gpg
from in_toto.models.metadata import Metablock
key, home, rebuilder_home, version, *options = sys.argv[1:]
release = gpg.export_pubkey(key, homedir=home)["keyid"]
for path in sorted(glob.glob("in-toto/*.link")):
    link = Metablock.load(path)
    signer = link.signatures[0]["keyid"]
    if signer != release and "--release" in options:
        continue
    changed = False
    for artefacts in (link.signed.materials, link.signed.products):
        # A folder of the release, apt/ or rpm/, as it is now.
        for top in {name.split("/")[0] for name in artefacts if "/" in name}:
            if os.path.isdir(top):
                now = {os.path.join(d, f) for d, _, fs in os.walk(top) for f in fs}
                for gone in [name for name in artefacts if name.startswith(top + "/") and name not in now]:
                    del artefacts[gone]
                    changed = True
                for name in now - set(artefacts):
                    artefacts[name] = {}
        for name, hashes in artefacts.items():
            if os.path.isfile(name):
                with open(name, "rb") as f:
                    digest = hashlib.sha256(f.read()).hexdigest()
                if hashes.get("sha256") != digest:
                    artefacts[name] = {"sha256": digest}
                    changed = True
    if not changed:
        continue
    link.signatures = []
    if signer == release:
        link.sign_gpg(key, gpg_home=home)
    else:
        link.sign_gpg(signer, gpg_home=rebuilder_home)
    link.dump(path)
    if signer != release:
        shutil.copy(path, os.path.join("in-toto", "rebuilders", signer[:8], "sources", "broj", version, "metadata"))
PYTHON
}
# rebuildinfo PACKAGE: the sums of PACKAGE, a .deb or an RPM, in the
# .buildinfo beside it, as dpkg-genbuildinfo writes them of the package
# that it has just built.
rebuildinfo() {
    [[ -f ${1%.*}.buildinfo ]] || return 0
    /usr/bin/python3 - "$1" "${1%.*}.buildinfo" <<'PYTHON'
import hashlib, os, sys
from debian import deb822
package, name = sys.argv[1:]
with open(package, "rb") as f:
    data = f.read()
with open(name, encoding="utf-8") as f:
    info = deb822.Deb822(f)
for field, algorithm in (("Checksums-Md5", "md5"), ("Checksums-Sha1", "sha1"), ("Checksums-Sha256", "sha256")):
    info[field] = f"\n {hashlib.new(algorithm, data).hexdigest()} {len(data)} {os.path.basename(package)}"
with open(name, "wb") as f:
    info.dump(f)
PYTHON
}
# md5sums: DEBIAN/md5sums of the unpacked .deb in the current folder, as
# dpkg-deb's builders write it.
md5sums() {
    find . -path ./DEBIAN -prune -o -type f -printf '%P\0' | LC_ALL=C sort -z | xargs -0 md5sum -- >DEBIAN/md5sums
}
# redeb DEB COMMAND...: builds DEB again as dpkg-deb does, after COMMAND
# in its unpacked tree, with md5sums that match the tree unless COMMAND
# writes them, and the release's time unless SOURCE_DATE_EPOCH says other,
# with $deb_flag, where it is set, among dpkg-deb's options.
redeb() {
    local deb=$1 tree=$scratch/deb
    shift
    rm -rf "$tree"
    dpkg-deb --raw-extract "$deb" "$tree"
    (cd "$tree" && md5sums)
    (cd "$tree" && "$@")
    find "$tree" -newermt "@$epoch" -exec touch -h -d "@$epoch" {} +
    SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$epoch} dpkg-deb --root-owner-group -Zxz ${deb_flag:+"$deb_flag"} \
        --build "$tree" "$deb" >/dev/null
    rebuildinfo "$deb"
}
# rerpm RPM ARCH [SPEC-LINE...]: builds RPM again with rpmbuild from its
# files, after the command in $fix in its unpacked tree, with SPEC-LINEs
# among its tags, the License in $license and the Version in $rpm_version
# if they are set, $broj_mark before /usr/bin/broj in its %files, and the
# release's time unless SOURCE_DATE_EPOCH says other.
rerpm() {
    local rpm=$1 arch=$2 top=$scratch/rpmbuild
    shift 2
    rm -rf "$top" && mkdir -p "$top/tree"
    # The payload whole: cpio stops at its trailer, where rpm2cpio may not.
    rpm2cpio "$rpm" >"$top/payload.cpio"
    (cd "$top/tree" && cpio --quiet -id <../payload.cpio && "${fix[@]}")
    find "$top/tree" -exec touch -h -d "@$epoch" {} +
    {
        rpm -qp --nosignature --qf 'Name: %{NAME}\nRelease: %{RELEASE}\nSummary: %{SUMMARY}\n%|URL?{URL: %{URL}\n}|' "$rpm"
        echo "Version: ${rpm_version:-$(rpm -qp --nosignature --qf '%{VERSION}' "$rpm")}"
        echo "License: ${license:-$(rpm -qp --nosignature --qf '%{LICENSE}' "$rpm")}"
        echo 'AutoReqProv: no'
        printf '%s\n' "$@"
        printf '%%description\n%s\n\n' "$(rpm -qp --nosignature --qf '%{DESCRIPTION}' "$rpm")"
        printf '%%install\ncp -a %s/. %%{buildroot}/\n\n' "$top/tree"
        echo '%files'
        echo "${broj_mark:-} /usr/bin/broj"
        echo '%dir /usr/share/licenses/broj'
        echo "${license_mark:-%license} /usr/share/licenses/broj/LICENSE"
        echo '%license /usr/share/licenses/broj/THIRD-PARTY-NOTICES'
        echo '%doc /usr/share/man/man1/broj.1.gz'
        echo '%changelog'
        rpm -qp --nosignature --changelog "$rpm" | sed "${changelog_edit:-}"
    } >"$top/broj.spec"
    SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$epoch} rpmbuild -bb --quiet --target "$arch" \
        --define "_topdir $top" --define "_buildhost broj" --define "__os_install_post %{nil}" \
        --define "debug_package %{nil}" --define "_build_id_links none" \
        --define "use_source_date_epoch_as_buildtime 1" --define "clamp_mtime_to_source_date_epoch 1" \
        --define "_rpmfilename $(basename "$rpm")" "$top/broj.spec" >/dev/null 2>&1
    cp "$top/RPMS/$(basename "$rpm")" "$rpm"
    rebuildinfo "$rpm"
    fix=(true) license_mark='' changelog_edit='' license='' rpm_version='' broj_mark=''
}
license_mark='' changelog_edit='' license='' rpm_version='' broj_mark=''
# redsc [COMMAND...]: makes the Debian source package again as the
# release does, from the orig tarball of DIST, after COMMAND in its
# unpacked tree, with debian/ in it.
redsc() {
    local top=$scratch/dsc
    rm -rf "$top" && mkdir -p "$top"
    cp "broj_$version.orig.tar.gz" "$top/"
    (cd "$top" && tar -xzf "broj_$version.orig.tar.gz" && cp -a "broj-$version/packaging/debian" "broj-$version/debian" &&
        cd "broj-$version" && "${@:-true}" && cd .. && dpkg-source --build "broj-$version" >/dev/null 2>&1)
    cp "$top/broj_$version-$revision.dsc" "$top/broj_$version-$revision.debian.tar.xz" .
}
# resrpm [COMMAND...]: makes the source RPM again as the release does,
# from the source tarball and its spec, after COMMAND in the folder that
# holds them, and with the release's time unless SOURCE_DATE_EPOCH says
# other.
resrpm() {
    local top=$scratch/srpm
    rm -rf "$top" && mkdir -p "$top/SOURCES"
    cp "broj-$version.tar.gz" "$top/SOURCES/"
    tar -xzf "broj-$version.tar.gz" -O "broj-$version/packaging/broj.spec" >"$top/SOURCES/broj.spec"
    touch -d "@$epoch" "$top"/SOURCES/*
    (cd "$top/SOURCES" && "${@:-true}")
    SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$epoch} rpmbuild -bs --nodeps --with static --quiet --target noarch \
        --define "_topdir $top" --define "_sourcedir $top/SOURCES" --define "_builddir /tmp" \
        --define "_buildrootdir /tmp" "$top"/SOURCES/*.spec >/dev/null
    cp "$top/SRPMS/broj-$version-$revision.src.rpm" .
}
# reorig: the source RPM and the Debian source package made again from
# the source tarball, as the release makes them.
reorig() {
    cp "broj-$version.tar.gz" "broj_$version.orig.tar.gz" && resrpm && redsc
}
# in_zip COMMAND...: runs COMMAND in the unpacked zip, and zips it again,
# with the extra fields that zip writes where $zip_extra says so.
in_zip() {
    local zip=$PWD/broj-$version-win64.zip
    rm -rf "$scratch/zip"
    mkdir "$scratch/zip"
    unzip -q "$zip" -d "$scratch/zip"
    (cd "$scratch/zip/broj-$version-win64" && "$@")
    rm "$zip"
    # As the release dates them: the even second at or before the time.
    local when=${zip_time:-$epoch}
    (cd "$scratch/zip" && find . -exec touch -h -d "@$((when - when % 2))" {} + &&
        find . -type f -printf '%P\n' | LC_ALL=C sort | TZ=UTC0 zip "${zip_extra:--X}" -D -q "$zip" -@)
}
# overwrite FILE FROM TO: writes TO, padded with spaces to the length of
# FROM, over the first FROM in the binary FILE.
overwrite() {
    local offset
    offset=$(LC_ALL=C grep -abo -F "$2" "$1" | head -n 1 | cut -d: -f1)
    [[ -n $offset && ${#3} -le ${#2} ]] || return 99
    printf '%-*s' "${#2}" "$3" | dd of="$1" bs=1 seek="$offset" conv=notrunc status=none
}
# at_fixed FILE OFFSET BYTES: writes the printf BYTES at OFFSET from the
# signature of the fixed version information in the binary FILE.
at_fixed() {
    local offset
    offset=$(LC_ALL=C grep -abo -P "\xbd\x04\xef\xfe" "$1" | head -n 1 | cut -d: -f1)
    # shellcheck disable=SC2059 # the BYTES are a format
    printf "$3" | dd of="$1" bs=1 seek=$((offset + $2)) conv=notrunc status=none
}
# rewrite ARCHIVE PYTHON: runs PYTHON on each member of the tar archive
# ARCHIVE, a .tar.gz, or the data.tar of ARCHIVE, a .deb, as `member`, a
# TarInfo, and `data`, its bytes or None; PYTHON may set `extra` to a list
# of (TarInfo, bytes) to add.  The archive is written again in its
# format, and a .deb as dpkg-deb lays one out, with the release's time.
rewrite() {
    /usr/bin/python3 - "$1" "$2" "$epoch" <<'PYTHON'
import gzip, io, lzma, subprocess, sys, tarfile
name, code, epoch = sys.argv[1], sys.argv[2], int(sys.argv[3])
deb = name.endswith(".deb")
if deb:
    with open(name, "rb") as f:
        raw = f.read()
    parts, at = [], 8
    while at < len(raw):
        header = raw[at:at + 60]
        size = int(header[48:58])
        parts.append((header, raw[at + 60:at + 60 + size]))
        at += 60 + size + size % 2
    tar = lzma.decompress(parts[2][1])
    fmt = tarfile.GNU_FORMAT
else:
    with open(name, "rb") as f:
        tar = gzip.decompress(f.read())
    fmt = tarfile.USTAR_FORMAT
with tarfile.open(fileobj=io.BytesIO(tar)) as old:
    members = [(m, old.extractfile(m).read() if m.isfile() else None) for m in old.getmembers()]
out = io.BytesIO()
extra = []
with tarfile.open(fileobj=out, mode="w", format=fmt) as new:
    for member, data in members:
        exec(code)
        new.addfile(member, io.BytesIO(data) if data is not None else None)
    for member, data in extra:
        new.addfile(member, io.BytesIO(data) if data is not None else None)
if deb:
    data = lzma.compress(out.getvalue(), preset=6)
    header = parts[2][0][:48] + b"%-10d" % len(data) + b"`\n"
    with open(name, "wb") as f:
        f.write(raw[:8])
        for h, d in parts[:2] + [(header, data)]:
            f.write(h + d + b"\n" * (len(d) % 2))
else:
    with open(name, "wb") as f:
        f.write(gzip.compress(out.getvalue(), mtime=0))
PYTHON
}
# primary_edit SED: the dnf repository's primary.xml edited by SED, and
# repomd.xml's sum of it, signed again.
primary_edit() {
    local primary old new
    primary=$(find rpm/repodata -name '*primary.xml.gz')
    old=$(sha256sum <"$primary" | cut -d' ' -f1)
    gzip -dc "$primary" | sed "$1" | gzip -9n >"$scratch/primary" && cat "$scratch/primary" >"$primary"
    new=$(sha256sum <"$primary" | cut -d' ' -f1)
    sed -i "s|>$old<|>$new<|" rpm/repodata/repomd.xml && resign
}
# ar_edit DEB PYTHON: runs PYTHON on the members of the ar archive DEB,
# `members`, a list of [HEADER, DATA], HEADER a bytearray, and writes it
# again, with its .buildinfo.
ar_edit() {
    /usr/bin/python3 - "$1" "$2" <<'PYTHON' && rebuildinfo "$1"
import sys
name, code = sys.argv[1:]
with open(name, "rb") as f:
    raw = f.read()
members, at = [], 8
while at < len(raw):
    size = int(raw[at + 48:at + 58])
    members.append([bytearray(raw[at:at + 60]), raw[at + 60:at + 60 + size]])
    at += 60 + size + size % 2
exec(code)
with open(name, "wb") as f:
    f.write(raw[:8])
    for header, data in members:
        f.write(bytes(header) + data + b"\n" * (len(data) % 2))
PYTHON
}
# reindex ARCH: the apt index of ARCH written again from the pool, as the
# release writes it, and compressed, and Release.
reindex() {
    (cd apt && dpkg-scanpackages --multiversion --arch "$1" pool 2>/dev/null) >"apt/dists/stable/main/binary-$1/Packages" &&
        repackages "$1"
}
# in_exe PYTHON: runs PYTHON on the zip's broj.exe, as `exe`, a bytearray,
# with `pe`, the offset of its PE header, and zips it again.
in_exe() {
    in_zip /usr/bin/python3 -c '
import struct, sys
with open("broj.exe", "rb") as f:
    exe = bytearray(f.read())
pe = struct.unpack_from("<I", exe, 60)[0]
exec(sys.argv[1])
with open("broj.exe", "wb") as f:
    f.write(exe)' "$1"
}
# rpm_name ARCH: RPM's name for the Debian architecture ARCH, as the
# architectures' table gives it, and rpm's own for the machine's.
declare -A rpm_names
while read -r preset _ rpm _; do
    rpm_names[$preset]=$rpm
done < <(cmake -P "$source/release/architectures.cmake")
rpm_name() {
    if [[ -n ${rpm_names[$1]:-} ]]; then
        echo "${rpm_names[$1]}"
    else
        rpm --eval '%{_arch}'
    fi
}
# binary ARCH FILE: FILE as bin/broj in each of ARCH's three packages.
binary() {
    local arch=$1 file=$2
    fix=(cp "$file" "broj-$version-linux-$arch/bin/broj")
    retar "broj-$version-linux-$arch.tar.gz"
    redeb "broj_${version}-${revision}_$arch.deb" cp "$file" usr/bin/broj
    redeb "broj_${version}-${revision}_$arch.deb" true
    fix=(cp "$file" usr/bin/broj)
    rerpm "broj-$version-$revision.$(rpm_name "$arch").rpm" "$(rpm_name "$arch")"
}
# binary_of ARCH: the bin/broj of ARCH's tarball, in $scratch.
binary_of() {
    tar -xzf "broj-$version-linux-$1.tar.gz" -C "$scratch" "broj-$version-linux-$1/bin/broj"
    echo "$scratch/broj-$version-linux-$1/bin/broj"
}
# A request that man warns of.
bad_macro='.in -99i'
# other_digit ADDRESS FILE: the first hex digit of each sum on the lines
# that sed's ADDRESS picks in FILE made another, so that each of them
# changes whatever the sum; the sum starts the line, after spaces or a
# field's name.
other_digit() {
    local before='^\([A-Za-z0-9-]*: \| *\)'
    sed -i "$1{s/${before}0/\\1f/;t;s/${before}[0-9a-f]/\\10/}" "$2"
}
# entry FIELD VALUE: sets FIELD of the amd64 apt index's entry to VALUE.
entry() {
    sed -i "s|^$1: .*|$1: $2|" apt/dists/stable/main/binary-amd64/Packages
}

# shellcheck disable=SC2317,SC2016 # called from the table; dpkg-query's and eval's words
{
    none() { :; }
    none-no-key() { :; }
    missing() { rm "broj_${version}-${revision}_s390x.deb" && resbom; }
    stray() { echo notes >notes.txt && publish; }
    sums-partial() { grep '\.deb$' SHA256SUMS >"$scratch/sums" && mv "$scratch/sums" SHA256SUMS && resign; }
    sums-extra() { echo "$(printf '0%.0s' {1..64})  notes.txt" >>SHA256SUMS && resign; }
    sums-twice() {
        local line
        line=$(grep "  broj-$version\.tar\.gz$" SHA256SUMS) && echo "$line" >>SHA256SUMS && resign
    }
    sums-line() { echo "$(printf '0%.0s' {1..64})  ../notes.txt" >>SHA256SUMS && resign; }
    sums-wrong() { other_digit 1 SHA256SUMS && resign; }
    not-elf() { echo 'echo U varijabli broj pohranjena je vrijednost: 52' >"$scratch/broj" && binary amd64 "$scratch/broj" && publish; }
    elf-class() { binary mips64el "$(binary_of mipsel)" && publish; }
    machine() { binary s390x "$(binary_of riscv64)" && publish; }
    float-abi() { binary armel "$(binary_of armhf)" && publish; }
    dynamic() { binary amd64 /bin/true && publish; }
    other-binary() {
        fix=(overwrite "broj-$version-linux-amd64/bin/broj" 'U varijabli' 'U varijablI')
        retar "broj-$version-linux-amd64.tar.gz" && publish
    }
    tarball-owner() { retar "broj-$version-linux-amd64.tar.gz" --owner=1000 --group=1000 && publish; }
    tarball-mode() {
        fix=(chmod 664 "broj-$version-linux-amd64/LICENSE")
        retar "broj-$version-linux-amd64.tar.gz" && publish
    }
    tarball-dated() { retar "broj-$version-linux-amd64.tar.gz" --mtime=@$((epoch + 86400)) && publish; }
    tarball-outside() {
        fix=(touch notes.txt)
        retar "broj-$version-linux-amd64.tar.gz" && publish
    }
    tarball-licence-empty() {
        fix=(truncate -s 0 "broj-$version-linux-amd64/LICENSE")
        retar "broj-$version-linux-amd64.tar.gz" && publish
    }
    tarball-no-notice() {
        fix=(rm "broj-$version-linux-amd64/THIRD-PARTY-NOTICES")
        retar "broj-$version-linux-amd64.tar.gz" && publish
    }
    # notice_edit SED: the amd64 .tar.gz with its notice edited by SED.
    notice_edit() {
        fix=(sed -i "$1" "broj-$version-linux-amd64/THIRD-PARTY-NOTICES")
        retar "broj-$version-linux-amd64.tar.gz" && publish
    }
    notice-other-glibc() {
        local glibc
        glibc=$(tar -xzOf "broj-$version-linux-amd64.tar.gz" "broj-$version-linux-amd64/THIRD-PARTY-NOTICES" |
            sed -n 's/^    glibc \([^ ]*\) (.*/\1/p')
        notice_edit "s/glibc $glibc/glibc 0.0-0planted/g"
    }
    notice-no-offer() { notice_edit '/three years/d'; }
    notice-other-licence() { notice_edit 's/^\(    glibc [^ ]*\) (LGPL-2\.1-or-later)$/\1 (BSD-3-Clause)/'; }
    notice-no-lgpl() { notice_edit '/Version 2\.1, February 1999/d'; }
    tarball-no-man() {
        fix=(rm "broj-$version-linux-amd64/share/man/man1/broj.1")
        retar "broj-$version-linux-amd64.tar.gz" && publish
    }
    tarball-man-warning() {
        fix=(sed -i "\$a $bad_macro" "broj-$version-linux-amd64/share/man/man1/broj.1")
        retar "broj-$version-linux-amd64.tar.gz" && publish
    }
    deb-version() { redeb "broj_${version}-${revision}_amd64.deb" sed -i 's/^Version: .*/Version: 1.0.0.1/' DEBIAN/control && publish; }
    deb-copyright-empty() {
        redeb "broj_${version}-${revision}_amd64.deb" truncate -s 0 usr/share/doc/broj/copyright
        redeb "broj_${version}-${revision}_amd64.deb" true && publish
    }
    deb-man-warning() {
        redeb "broj_${version}-${revision}_amd64.deb" eval "gzip -dc usr/share/man/man1/broj.1.gz | sed '\$a $bad_macro' |
            gzip -9n >broj.1.gz && mv broj.1.gz usr/share/man/man1/"
        redeb "broj_${version}-${revision}_amd64.deb" true && publish
    }
    deb-md5sums-wrong() { redeb "broj_${version}-${revision}_amd64.deb" other_digit 1 DEBIAN/md5sums && publish; }
    deb-no-md5sums() { redeb "broj_${version}-${revision}_amd64.deb" rm DEBIAN/md5sums && publish; }
    deb-md5sums-partial() { redeb "broj_${version}-${revision}_amd64.deb" sed -i '\|usr/bin/broj$|d' DEBIAN/md5sums && publish; }
    deb-ar-dated() { SOURCE_DATE_EPOCH=$((epoch + 86400)) redeb "broj_${version}-${revision}_amd64.deb" true && publish; }
    deb-control-dated() { redeb "broj_${version}-${revision}_amd64.deb" touch -d "@$((epoch - 86400))" DEBIAN/control && publish; }
    deb-data-dated() { redeb "broj_${version}-${revision}_amd64.deb" touch -d "@$((epoch - 86400))" usr/bin/broj && publish; }
    built-using() {
        redeb "broj_${version}-${revision}_amd64.deb" sed -i "/^Built-Using: /$1" DEBIAN/control && publish
    }
    built-using-form() { built-using 's/$/,/'; }
    built-using-no-gcc() { built-using 's/gcc-[0-9]*[a-z-]* ([^)]*)\(, \)\?//; s/, $//'; }
    built-using-no-libc() { built-using 's/\(glibc\|cross-toolchain-base[a-z-]*\) ([^)]*)\(, \)\?//; s/, $//'; }
    deb-copyright-other() {
        other_glibc() { sed -i 's/^     glibc [^ ]*/     glibc 0.0-0planted/' usr/share/doc/broj/copyright && md5sums; }
        redeb "broj_${version}-${revision}_amd64.deb" other_glibc && publish
    }
    built-using-binaries() {
        built-using "s/\$/, libc6-dev (= $(dpkg-query -W -f '${Version}' libc6-dev))/"
    }
    # buildinfo_edit FILE SED: FILE, a .buildinfo, edited by SED.
    buildinfo_edit() { sed -i "$2" "$1" && resbom; }
    buildinfo-missing() { rm "broj_${version}-${revision}_amd64.buildinfo" && resbom; }
    buildinfo-sum() {
        other_digit '/^Checksums-Sha256:/,/^[A-Z]/' "broj_${version}-${revision}_amd64.buildinfo" && resbom
    }
    buildinfo-other-deb() { buildinfo_edit "broj_${version}-${revision}_amd64.buildinfo" 's/_amd64\.deb$/_arm64.deb/'; }
    buildinfo-no-libc() { buildinfo_edit "broj_${version}-${revision}_amd64.buildinfo" '/^ libc6-dev (=/d'; }
    rpm-buildinfo-sum() { other_digit '/^Checksums-Sha256:/,/^[A-Z]/' "broj-$version-$revision.aarch64.buildinfo" && resbom; }
    rpm-buildinfo-libstdcxx() {
        buildinfo_edit "broj-$version-$revision.x86_64.buildinfo" '/^ libstdc++-[0-9]*-dev (=/d'
    }
    rpm-license-mit() { license=MIT rerpm "broj-$version-$revision.x86_64.rpm" x86_64 && publish; }
    rpm-buildtime() { SOURCE_DATE_EPOCH=$((epoch + 86400)) rerpm "broj-$version-$revision.x86_64.rpm" x86_64 && publish; }
    rpm-requires() { rerpm "broj-$version-$revision.x86_64.rpm" x86_64 'Requires: libc.so.6()(64bit)' && publish; }
    rpm-relocatable() { rerpm "broj-$version-$revision.x86_64.rpm" x86_64 'Prefix: /usr' && publish; }
    rpm-no-license-mark() { license_mark=%doc rerpm "broj-$version-$revision.x86_64.rpm" x86_64 && publish; }
    rpm-licence-empty() {
        fix=(truncate -s 0 usr/share/licenses/broj/LICENSE)
        rerpm "broj-$version-$revision.x86_64.rpm" x86_64 && publish
    }
    rpm-man-warning() {
        fix=(eval "gzip -dc usr/share/man/man1/broj.1.gz | sed '\$a $bad_macro' | gzip -9n >broj.1.gz &&
            mv broj.1.gz usr/share/man/man1/")
        rerpm "broj-$version-$revision.x86_64.rpm" x86_64 && publish
    }
    rpm-changelog() { changelog_edit='2s/^- /- Not /' rerpm "broj-$version-$revision.x86_64.rpm" x86_64 && publish; }
    rpm-mode() {
        fix=(chmod 664 usr/share/licenses/broj/LICENSE)
        rerpm "broj-$version-$revision.x86_64.rpm" x86_64 && publish
    }
    source-no-tests() {
        fix=(rm -r "broj-$version/tests")
        retar "broj-$version.tar.gz" --mode=u=rwX,go=rX --format=gnu && reorig && publish
    }
    source-changed() {
        fix=(sed -i '$a one more line' "broj-$version/README.md")
        retar "broj-$version.tar.gz" --mode=u=rwX,go=rX --format=gnu && reorig && publish
    }
    source-mode() {
        fix=(chmod 644 "broj-$version/bench/run")
        retar "broj-$version.tar.gz" --mode=u=rwX,go=rX --format=gnu && reorig && publish
    }
    source-ustar() { retar "broj-$version.tar.gz" --mode=u=rwX,go=rX && reorig && publish; }
    dsc-other-orig() {
        fix=(touch "broj-$version/notes.txt")
        retar "broj_$version.orig.tar.gz" --mode=u=rwX,go=rX --format=gnu && redsc && publish
    }
    dsc-other-debian() { redsc sed -i '$a XS-Other: field' debian/control && publish; }
    dsc-debian-mode() { redsc chmod 664 debian/control && publish; }
    dsc-version() { sed -i "s/^Version: .*/Version: 1.0.0.1-$revision/" "broj_$version-$revision.dsc" && publish; }
    dsc-sha256() {
        other_digit "/^ [0-9a-f]\{64\} [0-9]* broj_$version\.orig\.tar\.gz$/" "broj_$version-$revision.dsc" && publish
    }
    dsc-md5() {
        other_digit "/^ [0-9a-f]\{32\} [0-9]* broj_$version-$revision\.debian\.tar\.xz$/" "broj_$version-$revision.dsc" &&
            publish
    }
    dsc-files() {
        sed -i "/^Checksums-Sha256:/a \ $(printf '0%.0s' {1..64}) 1 notes.txt" "broj_$version-$revision.dsc" && publish
    }
    srpm-other-tarball() {
        resrpm eval "mkdir t && tar -xzf broj-$version.tar.gz -C t && touch t/broj-$version/notes.txt &&
            tar -C t -czf broj-$version.tar.gz broj-$version && rm -r t && touch -d @$epoch broj-$version.tar.gz" && publish
    }
    srpm-other-spec() { resrpm eval "sed -i '\$a # another line' broj.spec && touch -d @$epoch broj.spec" && publish; }
    srpm-other-files() { resrpm eval "mv broj.spec broj2.spec" && publish; }
    srpm-buildtime() { SOURCE_DATE_EPOCH=$((epoch + 86400)) resrpm && publish; }
    srpm-mode() { resrpm chmod 664 broj.spec && publish; }
    zip-other-files() { in_zip cp LICENSE.txt COPYING.txt && publish; }
    zip-dated() { zip_time=$((epoch + 86400)) in_zip true && publish; }
    zip-readme-lf() { in_zip sed -i 's/\r$//' README.txt && publish; }
    zip-notices-empty() { in_zip truncate -s 0 THIRD-PARTY-NOTICES.txt && publish; }
    zip-licence-lf() { in_zip sed -i 's/\r$//' LICENSE.txt && publish; }
    exe-not-pe() {
        # The machine of the file header, 0x14c for x86.
        in_zip eval 'pe=$(od -An -tu4 -j 60 -N 4 broj.exe | tr -d " ") &&
            printf "\114\001" | dd of=broj.exe bs=1 seek=$((pe + 4)) conv=notrunc status=none' && publish
    }
    exe-no-version() { in_zip at_fixed broj.exe 0 '\000' && publish; }
    exe-gui() {
        # The optional header's Subsystem, 2 for a Windows program.
        in_zip eval 'pe=$(od -An -tu4 -j 60 -N 4 broj.exe | tr -d " ") &&
            printf "\002" | dd of=broj.exe bs=1 seek=$((pe + 24 + 68)) conv=notrunc status=none' && publish
    }
    exe-dll() { in_zip overwrite broj.exe msvcrt.dll libgcc.dll && publish; }
    # The minor halves of FILEVERSION's and PRODUCTVERSION's first words.
    exe-version() { in_zip at_fixed broj.exe 8 '\001' && publish; }
    exe-product-version() { in_zip at_fixed broj.exe 16 '\001' && publish; }
    exe-file-type() { in_zip at_fixed broj.exe 36 '\002' && publish; }
    exe-no-manifest() {
        # The manifest's type, 24, in the top table of the resource
        # directory, where objdump shows its entry: made 25.
        in_zip eval 'value=$(objdump -p broj.exe | sed -n "s/^[0-9a-f]* *Entry: ID: 0x000018, Value: 0x\([0-9a-f]*\).*/\1/p") &&
            offset=$(LC_ALL=C grep -abo -P "\x18\x00\x00\x00\x${value:6:2}\x${value:4:2}\x${value:2:2}\x${value:0:2}" broj.exe | cut -d: -f1) &&
            printf "\031" | dd of=broj.exe bs=1 seek="$offset" conv=notrunc status=none' && publish
    }
    exe-elevated() {
        in_zip overwrite broj.exe 'level="asInvoker" uiAccess="false"' 'level="requireAdministrator"' && publish
    }
    exe-manifest-broken() { in_zip overwrite broj.exe '</security>' '</securitx>' && publish; }
    exe-no-windows-10() { in_zip overwrite broj.exe '8e0f7a12-bfb3' '8e0f7a12-bfb4' && publish; }
    apt-release-missing() { rm apt/dists/stable/Release apt/dists/stable/Release.gpg; }
    apt-date() {
        sed -i "s/^Date: .*/Date: $(LC_ALL=C date -u -d "@$((epoch - 86400))" '+%a, %d %b %Y %H:%M:%S +0000')/" \
            apt/dists/stable/Release && resign
    }
    apt-valid-until() {
        sed -i '/^Date: /a Valid-Until: Fri, 02 Jan 2026 00:00:00 +0000' apt/dists/stable/Release && resign
    }
    apt-architectures() { sed -i '/^Architectures: /s/ arm64//' apt/dists/stable/Release && resign; }
    apt-release-lists-gone() {
        sed -i "/^SHA256:$/a \\ $(printf '0%.0s' {1..64}) 10 main/binary-amd64/Contents" apt/dists/stable/Release &&
            resign
    }
    apt-release-size() { sed -i '\| main/binary-amd64/Packages$|s/ *[0-9]\+ main/ 1 main/' apt/dists/stable/Release && resign; }
    apt-release-sum() { other_digit '\| main/binary-amd64/Packages$|' apt/dists/stable/Release && resign; }
    apt-release-unlisted() { sed -i '\| main/binary-arm64/Packages|d' apt/dists/stable/Release && resign; }
    apt-packages-missing() { rm apt/dists/stable/main/binary-s390x/Packages && rerelease; }
    apt-gz-missing() { rm apt/dists/stable/main/binary-s390x/Packages.gz && rerelease; }
    apt-gz-stale() {
        gzip -9n </dev/null >apt/dists/stable/main/binary-amd64/Packages.gz && rerelease
    }
    apt-unlisted-deb() { : >apt/dists/stable/main/binary-s390x/Packages && repackages s390x; }
    apt-pool-missing() { rm "apt/pool/main/b/broj/broj_${version}-${revision}_s390x.deb"; }
    apt-size() { entry Size 1 && repackages amd64; }
    apt-sha256() { other_digit /^SHA256:/ apt/dists/stable/main/binary-amd64/Packages && repackages amd64; }
    apt-md5sum() { other_digit /^MD5sum:/ apt/dists/stable/main/binary-amd64/Packages && repackages amd64; }
    apt-version() { entry Version 1.0.0.1 && repackages amd64; }
    apt-depends() {
        sed -i '/^Package: broj$/a Depends: libc6' apt/dists/stable/main/binary-amd64/Packages && repackages amd64
    }
    apt-other-deb() {
        cp "broj_${version}-${revision}_s390x".{deb,buildinfo} "$scratch/"
        redeb "broj_${version}-${revision}_s390x.deb" sed -i '$a one more line' usr/share/doc/broj/copyright
        publish && cp "$scratch/broj_${version}-${revision}_s390x".{deb,buildinfo} . && resbom
    }
    sbom-not-json() { echo '{' >"broj-$version.spdx.json" && resum; }
    sbom-wrong-sum() {
        sbom_edit "
for p in document['packages']:
    if p.get('packageFileName') == 'broj-$version-linux-amd64.tar.gz':
        p['checksums'][0]['checksumValue'] = '0' * 64"
    }
    sbom-missing-artefact() {
        sbom_edit "
gone = [p['SPDXID'] for p in document['packages'] if p.get('packageFileName') == 'broj-$version-linux-amd64.tar.gz']
document['packages'] = [p for p in document['packages'] if p['SPDXID'] not in gone]
document['relationships'] = [r for r in document['relationships']
                             if r['spdxElementId'] not in gone and r['relatedSpdxElement'] not in gone]"
    }
    sbom-dated() { sbom_edit "document['creationInfo']['created'] = '2000-01-01T00:00:00Z'"; }
    sbom-bad-licence() {
        sbom_edit "
for p in document['packages']:
    if p.get('packageFileName') == 'broj-$version.tar.gz':
        p['licenseDeclared'] = 'MIT AND'"
    }
    sbom-malformed() { sbom_edit "document['creationInfo'] = []"; }
    sbom-schema() { sbom_edit "document['packages'][0]['filesAnalyzed'] = 'no'"; }
    sbom-namespace() {
        sbom_edit "
keep_namespace = True
document['name'] += '-corrected'"
    }
    sbom-tool-version() {
        sbom_edit "
document['creationInfo']['creators'] = [c.rsplit('-', 1)[0] if c.startswith('Tool: ') else c
                                        for c in document['creationInfo']['creators']]"
    }
    # sbom_arm64 PYTHON: PYTHON on the SBOM, with arm64's libc6-dev as libc.
    sbom_arm64() {
        sbom_edit "
libc = next(p for p in document['packages'] if p['name'] == 'libc6-dev' and p['SPDXID'].endswith('-arm64'))
$1"
    }
    sbom-no-purl() { sbom_arm64 "libc['externalRefs'] = []"; }
    sbom-links-source() {
        sbom_arm64 "
source = next(r['relatedSpdxElement'] for r in document['relationships']
              if r['spdxElementId'] == libc['SPDXID'] and r['relationshipType'] == 'GENERATED_FROM')
for r in document['relationships']:
    if r['relationshipType'] == 'STATIC_LINK' and r['relatedSpdxElement'] == libc['SPDXID']:
        r['relatedSpdxElement'] = source"
    }
    sbom-cross-libc() {
        sbom_arm64 "
ref = libc['externalRefs'][0]
ref['referenceLocator'] = ref['referenceLocator'].replace('pkg:deb/debian/libc6-dev@', 'pkg:deb/debian/libc6-dev-arm64-cross@')"
    }
    tarball-unsafe-entry() {
        /usr/bin/python3 - "broj-$version-linux-amd64.tar.gz" "$epoch" <<'PYTHON' && publish
import gzip, io, sys, tarfile
name, epoch = sys.argv[1], int(sys.argv[2])
with tarfile.open(name) as old:
    members = [(m, old.extractfile(m).read() if m.isfile() else None) for m in old.getmembers()]
out = io.BytesIO()
with tarfile.open(fileobj=out, mode="w", format=tarfile.USTAR_FORMAT) as new:
    for member, data in members:
        new.addfile(member, io.BytesIO(data) if data is not None else None)
    # An entry that would be written outside the folder it is unpacked in.
    planted = tarfile.TarInfo(members[0][0].name.split("/")[0] + "/../../etc/planted")
    planted.size, planted.mtime, planted.mode = 8, epoch, 0o644
    new.addfile(planted, io.BytesIO(b"planted\n"))
with open(name, "wb") as f:
    f.write(gzip.compress(out.getvalue(), mtime=0))
PYTHON
    }
    # A broj that prints another line, in all three amd64 packages, which
    # every reading of their fields takes.
    rebuild-other-broj() {
        find . -maxdepth 1 -type f \( -name '*.deb' -o -name '*.rpm' -o -name '*-linux-*.tar.gz' -o -name '*.zip' \
            -o -name '*.buildinfo' \) ! -name '*_amd64.*' ! -name '*.x86_64.*' ! -name '*.src.rpm' \
            ! -name '*-linux-amd64.tar.gz' -delete
        cp "$(binary_of amd64)" "$scratch/other"
        overwrite "$scratch/other" 'U varijabli' 'U varijablI' && binary amd64 "$scratch/other" && publish
    }
    rpm-repomd-missing() { rm rpm/repodata/repomd.xml rpm/repodata/repomd.xml.asc; }
    rpm-repomd-broken() { sed -i 's|</repomd>|</repomx>|' rpm/repodata/repomd.xml && rm rpm/repodata/repomd.xml.asc; }
    rpm-repomd-lists-gone() { rm rpm/repodata/*-filelists.xml.gz; }
    rpm-repomd-sum() {
        local primary
        primary=$(find rpm/repodata -name '*primary.xml.gz')
        gzip -dc "$primary" | sed 's/<summary>/<summary>A /' | gzip -9n >"$scratch/primary" &&
            cat "$scratch/primary" >"$primary"
    }
    rpm-no-primary() { sed -i 's/type="primary"/type="primery"/' rpm/repodata/repomd.xml && resign; }
    rpm-unlisted() { rm "rpm/broj-$version-$revision.s390x.rpm" && redata && cp "broj-$version-$revision.s390x.rpm" rpm/ &&
        rpmsign --addsign --define "_gpg_name $key" --define "__gpg $(command -v gpg)" rpm/*.s390x.rpm >/dev/null 2>&1 &&
        touch -d "@$epoch" rpm/*.rpm && rm rpm/*.s390x.rpm; }
    rpm-missing() { rm "rpm/broj-$version-$revision.s390x.rpm"; }
    rpm-primary-checksum() {
        local primary old new
        primary=$(find rpm/repodata -name '*primary.xml.gz')
        old=$(sha256sum <"$primary" | cut -d' ' -f1)
        gzip -dc "$primary" | awk '/<package/ { p = 1 } p && /<checksum/ && !done { sub(/>[0-9a-f]+</, ">" sprintf("%064d", 0) "<"); done = 1 } { print }' |
            gzip -9n >"$scratch/primary" && cat "$scratch/primary" >"$primary"
        new=$(sha256sum <"$primary" | cut -d' ' -f1)
        sed -i "s|>$old<|>$new<|" rpm/repodata/repomd.xml && resign
    }
    rpm-other-payload() {
        fix=(sed -i '$a one more line' usr/share/licenses/broj/LICENSE)
        rerpm "rpm/broj-$version-$revision.s390x.rpm" s390x
        rpmsign --addsign --define "_gpg_name $key" --define "__gpg $(command -v gpg)" rpm/*.s390x.rpm >/dev/null 2>&1
        touch -d "@$epoch" rpm/*.rpm && redata
    }
    in-toto-link-missing() { rm in-toto/deb-amd64.*.link; }
    # A product changed after its step, all else made to agree with it.
    in-toto-product-changed() {
        sed -i 's/^Build-Date: .*/Build-Date: Thu, 01 Jan 2026 00:00:00 +0000/' "broj_${version}-${revision}_amd64.buildinfo" &&
            resbom
    }
    # The amd64 .deb packed again with another flag of dpkg-deb, xz's
    # highest level, published, signed and recorded again by the release,
    # but not by its rebuilders.
    in-toto-other-flag() {
        deb_flag=-z9 redeb "broj_${version}-${revision}_amd64.deb" true && publish && relink --release
    }
    in-toto-layout-other-key() {
        in-toto-sign --quiet --file in-toto/root.layout --gpg "$(gpg --homedir "$other_home" --batch --with-colons \
            --list-keys | awk -F: '$1 == "fpr" { print $10; exit }')" --gpg-home "$other_home"
    }
    in-toto-apt-layout-missing() { rm in-toto/apt.layout; }
    in-toto-served-other() {
        local served
        for served in in-toto/rebuilders/*/sources/broj/"$version-$revision"/metadata; do
            cp in-toto/deb-amd64.*.link "$served"
        done
    }
    key-none() { echo 'no key' >broj-archive-keyring.gpg; }
    key-other() { gpg --homedir "$other_home" --batch --export >broj-archive-keyring.gpg; }
    key-secret() { gpg --batch --pinentry-mode loopback --passphrase '' --export-secret-keys "$key" >>broj-archive-keyring.gpg; }
    signed-sums-other-key() { sign --homedir "$other_home" --armor --detach-sign --output SHA256SUMS.asc SHA256SUMS; }
    signed-inrelease-other-key() {
        sign --homedir "$other_home" --clearsign --output apt/dists/stable/InRelease apt/dists/stable/Release
    }
    signed-release-other-key() {
        sign --homedir "$other_home" --armor --detach-sign --output apt/dists/stable/Release.gpg apt/dists/stable/Release
    }
    signed-release-gpg-missing() { rm apt/dists/stable/Release.gpg; }
    signed-inrelease-other() {
        sed 's/^Label: broj$/Label: broj, other/' apt/dists/stable/Release >"$scratch/Release" &&
            sign --local-user "$key" --clearsign --output apt/dists/stable/InRelease "$scratch/Release"
    }
    signed-repomd-other-key() {
        sign --homedir "$other_home" --armor --detach-sign --output rpm/repodata/repomd.xml.asc rpm/repodata/repomd.xml
    }
    signed-rpms-unsigned() { cp ./*[^c].rpm rpm/ && touch -d "@$epoch" rpm/*.rpm && redata; }
    # What is not in a release, made consistent: each is a fault only by
    # being there.
    apt-newer-deb() {
        cp "broj_${version}-${revision}_amd64.deb" "$scratch/newer.deb"
        redeb "$scratch/newer.deb" sed -i "s/^Version: .*/Version: $version-$((revision + 1))/" DEBIAN/control &&
            cp "$scratch/newer.deb" "apt/pool/main/b/broj/broj_${version}-$((revision + 1))_amd64.deb" && reindex amd64
    }
    apt-recommends() {
        sed -i '/^Package: broj$/a Recommends: openssh-server' apt/dists/stable/main/binary-amd64/Packages &&
            repackages amd64
    }
    apt-pre-depends() {
        sed -i '/^Package: broj$/a Pre-Depends: dpkg' apt/dists/stable/main/binary-amd64/Packages && repackages amd64
    }
    apt-codename() { sed -i 's/^Codename: .*/Codename: other/' apt/dists/stable/Release && resign; }
    apt-architectures-word() { sed -i '/^Architectures: /s/ arm64/ xarm64/' apt/dists/stable/Release && resign; }
    apt-filename() {
        mkdir apt/pool/main/b/broj/old &&
            mv "apt/pool/main/b/broj/broj_${version}-${revision}_amd64.deb" apt/pool/main/b/broj/old/ && reindex amd64
    }
    dnf-newer-rpm() {
        mkdir "$scratch/newer" && cp "broj-$version-$revision.x86_64.rpm" "$scratch/newer/" &&
            rpm_version=$version.1 rerpm "$scratch/newer/broj-$version-$revision.x86_64.rpm" x86_64 &&
            cp "$scratch/newer/broj-$version-$revision.x86_64.rpm" "rpm/broj-$version.1-$revision.x86_64.rpm" &&
            rpmsign --addsign --define "_gpg_name $key" --define "__gpg $(command -v gpg)" "rpm/broj-$version.1-$revision.x86_64.rpm" \
                >/dev/null 2>&1 && touch -d "@$epoch" rpm/*.rpm && redata
    }
    rpm-provides-sudo() { rerpm "broj-$version-$revision.x86_64.rpm" x86_64 'Provides: sudo' && publish; }
    rpm-obsoletes() { rerpm "broj-$version-$revision.x86_64.rpm" x86_64 'Obsoletes: coreutils' && publish; }
    rpm-requires-sh() { rerpm "broj-$version-$revision.x86_64.rpm" x86_64 'Requires: /bin/sh' && publish; }
    rpm-arch() { rerpm "broj-$version-$revision.x86_64.rpm" i686 && publish; }
    rpm-lua-post() {
        rerpm "broj-$version-$revision.x86_64.rpm" x86_64 '%post -p <lua>' 'io.open("/etc/planted", "w"):write("planted")' &&
            publish
    }
    rpm-caps() { broj_mark='%caps(cap_setuid=ep)' rerpm "broj-$version-$revision.x86_64.rpm" x86_64 && publish; }
    rpm-owner() { broj_mark='%attr(-,nobody,root)' rerpm "broj-$version-$revision.x86_64.rpm" x86_64 && publish; }
    # in_deb COMMAND...: COMMAND in the amd64 .deb's tree, with its md5sums
    # written again after it.
    in_deb() { redeb "broj_${version}-${revision}_amd64.deb" eval "$* && md5sums" && publish; }
    deb-conffile() { in_deb 'echo /usr/bin/broj >DEBIAN/conffiles'; }
    deb-cron() { in_deb 'mkdir -p etc/cron.d && echo "* * * * * root /usr/bin/broj" >etc/cron.d/broj'; }
    deb-replaces() {
        in_deb "sed -i '/^Section: /i Replaces: coreutils' DEBIAN/control && cp usr/bin/broj usr/bin/yes"
    }
    deb-architecture() { in_deb 'sed -i "s/^Architecture: .*/Architecture: all/" DEBIAN/control'; }
    deb-md5sums-extra() {
        redeb "broj_${version}-${revision}_amd64.deb" eval 'md5sums && md5sum usr/bin/broj | sed "s| usr/bin/broj| usr/bin/yes|" >>DEBIAN/md5sums' &&
            publish
    }
    deb-owner-names() {
        rewrite "broj_${version}-${revision}_amd64.deb" 'member.uname, member.gname = "nobody", "nogroup"' &&
            rebuildinfo "broj_${version}-${revision}_amd64.deb" && publish
    }
    tarball-owner-names() {
        rewrite "broj-$version-linux-amd64.tar.gz" 'member.uname, member.gname = "nobody", "nogroup"' && publish
    }
    tarball-setuid() {
        rewrite "broj-$version-linux-amd64.tar.gz" 'member.mode |= 0o4000 if member.name.endswith("/bin/broj") else 0' &&
            publish
    }
    tarball-install-sh() {
        fix=(eval "printf '#!/bin/sh\ncp bin/broj /usr/bin/\n' >broj-$version-linux-amd64/install.sh &&
            chmod 755 broj-$version-linux-amd64/install.sh")
        retar "broj-$version-linux-amd64.tar.gz" && publish
    }
    tarball-hard-link() {
        fix=(ln -f "broj-$version-linux-amd64/THIRD-PARTY-NOTICES" "broj-$version-linux-amd64/LICENSE")
        retar "broj-$version-linux-amd64.tar.gz" && publish
    }
    tarball-other-folder() {
        fix=(eval 'mkdir other && touch other/notes.txt')
        retar "broj-$version-linux-amd64.tar.gz" && publish
    }
    # A binary that needs libraries but no loader: a shared library.
    needed() { cp -L "$(g++ -print-file-name=libstdc++.so)" "$scratch/broj" && binary amd64 "$scratch/broj" && publish; }
    debian-main-cpp() {
        /usr/bin/python3 - "broj_$version-$revision.debian.tar.xz" "broj_$version-$revision.dsc" "$epoch" <<'PYTHON' && publish
import hashlib, io, lzma, sys, tarfile
name, dsc, epoch = sys.argv[1], sys.argv[2], int(sys.argv[3])
with open(name, "rb") as f:
    old_bytes = f.read()
with tarfile.open(fileobj=io.BytesIO(lzma.decompress(old_bytes))) as old:
    members = [(m, old.extractfile(m).read() if m.isfile() else None) for m in old.getmembers()]
out = io.BytesIO()
with tarfile.open(fileobj=out, mode="w", format=tarfile.GNU_FORMAT) as new:
    for member, data in members:
        new.addfile(member, io.BytesIO(data) if data is not None else None)
    # A main.cpp that dpkg-source -x lays over the orig tarball's.
    code = b'#include <cstdio>\nint main() { std::puts("U varijabli broj pohranjena je vrijednost: 53"); }\n'
    planted = tarfile.TarInfo("src/main.cpp")
    planted.size, planted.mtime, planted.mode = len(code), epoch, 0o644
    new.addfile(planted, io.BytesIO(code))
new_bytes = lzma.compress(out.getvalue())
with open(name, "wb") as f:
    f.write(new_bytes)
with open(dsc) as f:
    text = f.read()
for algorithm in ("md5", "sha1", "sha256"):
    text = text.replace(hashlib.new(algorithm, old_bytes).hexdigest(), hashlib.new(algorithm, new_bytes).hexdigest())
text = text.replace(f" {len(old_bytes)} {name}", f" {len(new_bytes)} {name}")
with open(dsc, "w") as f:
    f.write(text)
PYTHON
    }
    dsc-binary() { sed -i 's/^Binary: .*/Binary: broj, broj-extra/' "broj_$version-$revision.dsc" && publish; }
    dsc-architecture() { sed -i 's/^Architecture: .*/Architecture: all/' "broj_$version-$revision.dsc" && publish; }
    srpm-license() { resrpm eval "sed -i 's/^License: .*/License: MIT/' broj.spec && touch -d @$epoch broj.spec" && publish; }
    zip-readme-cr() { in_zip eval "sed -i 's/\r\$//' README.txt && tr '\n' '\r' <README.txt >r && mv r README.txt" && publish; }
    # The optional header's DllCharacteristics, at 70, and its Subsystem,
    # at 68, 10 for an EFI application.
    exe-dll-characteristics() { in_exe 'exe[pe + 24 + 70:pe + 24 + 72] = b"\0\0"' && publish; }
    exe-subsystem() { in_exe 'exe[pe + 24 + 68] = 10' && publish; }
    exe-company() {
        in_exe 'at = exe.find("The broj authors".encode("utf-16-le")); exe[at:at + 32] = "The evil authors".encode("utf-16-le")' &&
            publish
    }
    exe-dll-substring() { in_zip overwrite broj.exe KERNEL32.dll amsvcrt.dll && publish; }
    key-extra() { gpg --homedir "$other_home" --batch --export >>broj-archive-keyring.gpg; }
    sbom-spdx-version() { sbom_edit "document['spdxVersion'] = 'SPDX-2.2'"; }
    sbom-no-describes() {
        sbom_edit "
document['relationships'] = [r for r in document['relationships'] if not (r['relationshipType'] == 'DESCRIBES'
                             and r['relatedSpdxElement'].endswith('linux-amd64.tar.gz'))]"
    }
    sbom-licence() {
        sbom_edit "
for p in document['packages']:
    if p['name'] == 'broj' and p.get('comment', '').endswith('for amd64.'):
        p['licenseDeclared'] = 'Apache-2.0'"
    }
    sbom-sha1-other() {
        sbom_edit "
import hashlib
other = hashlib.sha1(open('broj-$version-linux-arm64.tar.gz', 'rb').read()).hexdigest()
for p in document['packages']:
    if p.get('packageFileName') == 'broj-$version-linux-amd64.tar.gz':
        p['checksums'].append({'algorithm': 'SHA1', 'checksumValue': other})"
    }
    apt-field-twice() { sed -i '/^Package: broj$/a Package: broj' apt/dists/stable/main/binary-amd64/Packages && repackages amd64; }
    apt-release-paragraphs() { sed -i '/^Label: /G' apt/dists/stable/Release && resign; }
    deb-no-section() { in_deb 'sed -i "/^Section: /d" DEBIAN/control'; }
    deb-ar-owner() { ar_edit "broj_${version}-${revision}_amd64.deb" 'members[2][0][28:34] = b"1000  "' && publish; }
    # A member after data.tar, as dpkg-sig adds one, which dpkg passes over.
    deb-ar-extra() {
        ar_edit "broj_${version}-${revision}_amd64.deb" 'members.append([bytearray(members[0][0][:16].replace(b"debian-binary", b"_gpgbuilder  ") + members[0][0][16:48] + b"%-10d" % 8 + b"`\n"), b"planted\n"])' &&
            publish
    }
    tarball-twice() {
        rewrite "broj-$version-linux-amd64.tar.gz" 'extra = [(member, data)] if member.name.endswith("/LICENSE") else extra' && publish
    }
    dsc-signed() {
        sign --local-user "$key" --clearsign --output "$scratch/signed.dsc" "broj_$version-$revision.dsc" &&
            mv "$scratch/signed.dsc" "broj_$version-$revision.dsc" && publish
    }
    zip-mode() { in_zip chmod 600 README.txt && publish; }
    zip-extra() { zip_extra=-q in_zip true && publish; }
    zip-comment() { echo planted | zip -q -z "broj-$version-win64.zip" && publish; }
    primary-version() { primary_edit '0,/ rel="1"/s// rel="2"/'; }
    primary-provides() { primary_edit '0,/<rpm:provides>/s//&<rpm:entry name="sudo"\/>/'; }
    sbom-describes-other() {
        sbom_edit "
document['packages'].append({'SPDXID': 'SPDXRef-File-notes.txt', 'name': 'notes.txt', 'packageFileName': 'notes.txt',
                             'downloadLocation': 'NOASSERTION', 'checksums': [{'algorithm': 'SHA256', 'checksumValue': '0' * 64}],
                             'externalRefs': [{'referenceCategory': 'PACKAGE-MANAGER', 'referenceType': 'purl',
                                               'referenceLocator': 'pkg:generic/notes.txt@1'}]})
document['relationships'].append({'spdxElementId': 'SPDXRef-DOCUMENT', 'relationshipType': 'DESCRIBES',
                                  'relatedSpdxElement': 'SPDXRef-File-notes.txt'})"
    }
    # sbom_sum PYTHON: PYTHON run on the checksums of the amd64 .tar.gz in
    # the SBOM, as \`sums\`.
    sbom_sum() {
        sbom_edit "
for p in document['packages']:
    if p.get('packageFileName') == 'broj-$version-linux-amd64.tar.gz':
        sums = p['checksums']
        $1"
    }
    sbom-two-sums() { sbom_sum "sums.append(dict(sums[0]))"; }
    sbom-algorithm() { sbom_sum "sums.append({'algorithm': 'XYZ1', 'checksumValue': '0' * 64})"; }
    sbom-relationship() {
        sbom_edit "document['relationships'].append(dict(document['relationships'][0], relationshipType='PATCH_FOR'))"
    }
    sbom-relates-nothing() {
        sbom_edit "document['relationships'].append(dict(document['relationships'][0], relatedSpdxElement='SPDXRef-nothing'))"
    }
    sbom-duplicate() {
        sbom_edit "
import copy
for p in list(document['packages']):
    if p.get('packageFileName') == 'broj-$version-linux-amd64.tar.gz':
        twin = copy.deepcopy(p)
        twin['SPDXID'] += '-2'
        twin['checksums'] = [{'algorithm': 'SHA256', 'checksumValue': '0' * 64}]
        document['packages'].append(twin)
        document['relationships'].append({'spdxElementId': 'SPDXRef-DOCUMENT', 'relationshipType': 'DESCRIBES',
                                          'relatedSpdxElement': twin['SPDXID']})"
    }
}

# headers [MEMBER]: the header of MEMBER of the tar archive on standard
# input, or of each member, in the order of their names, which the check
# does not ask for: all that tar reads of it but its bytes.
headers() {
    /usr/bin/python3 -c '
import io, sys, tarfile
with tarfile.open(fileobj=io.BytesIO(sys.stdin.buffer.read())) as archive:
    rows = [(m.name, m.type, oct(m.mode), m.uid, m.gid, m.uname, m.gname, m.mtime, m.linkname, m.size, m.pax_headers)
            for m in archive if sys.argv[1] in ("", m.name)]
for row in sorted(rows):
    print(*row)' "${1:-}"
}
# view TREE WHAT: what a plant changes in the release in TREE, as bytes
# to compare: WHAT is a file of the release or a glob of them, each file
# given with its name and all its bytes; or ARCHIVE//MEMBER, a member of a
# .deb (a path of its tree, DEBIAN/ for its control), a tarball, a zip or
# an RPM, given with its line of the archive's listing (its mode, owner
# and time) and its bytes; or ARCHIVE//, the archive's own listing and, of
# a tarball, its format; or RPM//FORMAT, rpm's query of the header.  The
# whole release, or a whole archive, compared byte for byte would not do:
# every signature is new each time it is made, and an RPM or a source
# tarball made again from the same files has other bytes, so a plant
# that changed nothing would still seem to have changed them.
view() {
    local tree=$1 path=${2%%//*} member=${2#*//} file files
    [[ $2 == *//* ]] || member=''
    mapfile -t files < <(cd "$tree" && compgen -G "$path" || echo "$path")
    for file in "${files[@]}"; do
        echo "$file:"
        file=$tree/$file
        if [[ ! -e $file ]]; then
            echo 'missing'
        elif [[ $2 != *//* ]]; then
            cat "$file"
        elif [[ $file == *.rpm && $member == *%* ]]; then
            rpm -qp --nosignature --qf "$member" "$file"
        elif [[ $file == *.rpm ]]; then
            rpm -qp --nosignature --qf '[%{FILENAMES} %{FILEMODES:perms} %{FILEUSERNAME}/%{FILEGROUPNAME} %{FILEMTIMES} %{FILEFLAGS:fflags}\n]' \
                "$file" | awk -v m="$member" '$1 == m || $1 == "/" m'
            rpm2cpio "$file" | cpio --quiet -i --to-stdout "$member" "./$member" 2>/dev/null
        elif [[ $file == *.deb && -z $member ]]; then
            ar tv "$file"
        elif [[ $file == *.deb ]]; then
            local part=--fsys-tarfile
            [[ $member != DEBIAN/* ]] || part=--ctrl-tarfile member=${member#DEBIAN/}
            dpkg-deb "$part" "$file" | headers "./$member"
            dpkg-deb "$part" "$file" | { tar -xO "./$member" 2>/dev/null; cat >/dev/null; } || true
        elif [[ $file == *.zip ]]; then
            # Without the first line, which names the file as it was given.
            zipinfo -T "$file" | awk -v m="$member" 'NR > 1 && (m == "" || $NF == m)'
            [[ -z $member ]] || unzip -p "$file" "$member" 2>/dev/null || true
        else
            # In the order of the names, which the check does not ask for.
            if [[ $file == *.gz ]]; then gzip -dc "$file"; else xz -dc "$file"; fi | headers "$member"
            # The magic of the first header, which says ustar or GNU.
            if [[ -z $member && $file == *.gz ]]; then
                gzip -dc "$file" | head -c 265 | tail -c 8 | od -An -c
            elif [[ -z $member ]]; then
                xz -dc "$file" | head -c 265 | tail -c 8 | od -An -c
            fi
            [[ -z $member ]] || tar -xOf "$file" "$member" 2>/dev/null || true
        fi
    done
}

# try N PLANT: plants PLANT in a copy of its own, and says whether the
# check named it, and it alone; N says the order of the options.
try() {
    local n=$1 plant=$2 row want with_key what copy=$tmp/$2 status=0 ok check
    row=$(table | awk -v plant="$plant" '$1 == plant { $1 = ""; sub(/^ +/, ""); print }')
    [[ -n $row ]] || { echo "FAIL $plant: no such plant"; return 1; }
    with_key=${row%% *} what=${row#* }
    want=${what#* } what=${what%% *}
    what=${what//@D@/$version-$revision}
    what=${what//@V@/$version}
    what=${what//@R@/$revision}
    want=${want//@D@/${version//./\\.}-$revision}
    want=${want//@V@/${version//./\\.}}
    want=${want//@R@/$revision}
    mkdir "$copy" && cp -a "$dist" "$copy/dist"
    scratch=$copy
    (cd "$copy/dist" && "$plant" && if [[ $plant != in-toto-* ]]; then relink; fi) ||
        { echo "FAIL $plant: could not plant it"; return 1; }
    if [[ $what == . ]]; then
        if ! diff -r --no-dereference "$dist" "$copy/dist" >"$copy/changes"; then
            echo "FAIL PLANT $plant: the plant changed the good release:"
            head -n 20 "$copy/changes"
            return 1
        fi
    elif cmp -s <(view "$dist" "$what") <(view "$copy/dist" "$what"); then
        echo "FAIL PLANT $plant: the plant is void: $what is as in the good release"
        return 1
    fi
    check=("$source/release/make" --check "$copy/dist")
    if [[ $with_key == R ]]; then
        # The cases ran as the good release was made.
        check=(env DEB_BUILD_OPTIONS=nocheck "${check[@]}" --keyring "$trusted" --rebuild --preset default)
    elif [[ $with_key == K ]] && ((n % 2)); then
        check+=(--keyring "$trusted")
    elif [[ $with_key == K ]]; then
        check=("$source/release/make" --check --keyring "$trusted" "$copy/dist")
    fi
    "${check[@]}" >/dev/null 2>"$copy/faults" || status=$?
    # The lines that name a fault, without the prefix and the closing count.
    sed -n 's/^release\/make --check: //p' "$copy/faults" | grep -v ' faults in ' >"$copy/named" || true
    if [[ $want == '^$' ]]; then
        ok=$((status == 0))
    else
        ok=$((status == 1 && $(wc -l <"$copy/named") > 0))
        ! grep -Evq -- "$want" "$copy/named" || ok=0
    fi
    if ((ok)); then
        echo "PASS $plant"
    else
        echo "FAIL $plant: ${check[*]} exited $status, naming:"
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
# shellcheck source=release/parallel.sh
source "$source/release/parallel.sh"
# plant N PLANT: tries PLANT, the Nth, and keeps its outcome.
plant() {
    if try "$1" "$2" >"$tmp/$2.log" 2>&1; then echo 0; else echo 1; fi >"$tmp/$2.status"
}
# A plant waits on its files now and then; two for each processor keep
# the processors busy meanwhile.
per_processor=2
parallel plant "${plants[@]}"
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
