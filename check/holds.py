# usage: python3 check/holds.py DIST SOURCE-TREE PROGRAMS EPOCH VERSION REVISION WINDOWS [ARCH:RPM-ARCH...]
#
# Holds each artefact of the release in DIST to exactly what check/holds.json
# says a release holds, for check/release: the members of every archive
# with their types, modes, owners, owners' names, times and links; every
# field of the packages' control, every RPM tag, and so every relationship,
# script, trigger and capability, which a release has none of; the
# repositories' trees, Release, indexes, repomd.xml and primary.xml; and
# the Windows program's header and version strings.  Prints each fault, a
# line each.  SOURCE-TREE is the source tarball unpacked, PROGRAMS the
# list of its files that are executable, and WINDOWS true where the
# release has the zip.
import email.parser
import fnmatch
import gzip
import hashlib
import io
import json
import lzma
import os
import re
import stat
import struct
import subprocess
import sys
import tarfile
import tempfile
import time
import xml.etree.ElementTree as ET
import zipfile

here = os.path.dirname(os.path.abspath(__file__))
dist, tree, programs_file, epoch, version, revision, windows = sys.argv[1:8]
architectures = [a.split(":") for a in sys.argv[8:]]
epoch = int(epoch)
debian_version = f"{version}-{revision}"
with open(os.path.join(here, "holds.json")) as f:
    holds = json.load(f)


def say(message):
    print(message, flush=True)


def fill(text, **more):
    values = dict(version=version, debian_version=debian_version, revision=revision, epoch=epoch, **more)
    return text.format(**values)


def run(*command):
    done = subprocess.run(command, capture_output=True)
    if done.returncode:
        raise RuntimeError(f"{command[0]} fails: {done.stderr.decode(errors='replace').strip()}")
    return done.stdout


# paragraphs TEXT: the deb822 paragraphs of TEXT, each as (NAME, VALUE)
# pairs in their order, by the RFC 822 parser that deb822 is a form of.
def paragraphs(text):
    for block in re.split(r"\n\s*\n", text.strip("\n")):
        if block.strip():
            yield email.parser.HeaderParser().parsestr(block + "\n").items()


def one_paragraph(text):
    found = list(paragraphs(text))
    return dict(found[0]) if len(found) == 1 else None


# The source package's control, which the .deb's fields come from.
control = {}
try:
    with open(os.path.join(tree, "packaging/debian/control")) as f:
        for paragraph in paragraphs(f.read()):
            control.update({name: value for name, value in paragraph if name not in control})
except OSError:
    pass
programs = set()
if os.path.isfile(programs_file):
    with open(programs_file) as f:
        programs = {line.rstrip("\n") for line in f if line.strip()}
copyright_line = ""
try:
    with open(os.path.join(tree, "LICENSE")) as f:
        copyright_line = next((line.strip() for line in f if line.startswith("Copyright")), "")
except OSError:
    pass


# expected VALUE: what a field whose description is VALUE must be, or None
# for any value.
def expected(value, **more):
    if value == "@any":
        return None
    if value.startswith("@control:"):
        return control.get(value[len("@control:"):], "")
    if value == "@copyright":
        return copyright_line
    return fill(value, **more)


def unfold(value):
    return re.sub(r"\n\s*", " ", value or "").strip()


# fields LABEL GOT WANT: the fields GOT, (NAME, VALUE) pairs, are exactly
# those of WANT, a name and its description each.
def fields(label, got, want, computed={}, **more):
    seen = set()
    for name, value in got:
        if name in seen:
            say(f"{label}: has the field {name} twice")
        seen.add(name)
        if name not in want:
            say(f"{label}: has a field {name}: {unfold(value)}, which a release does not give it")
            continue
        wanted = computed.get(name, expected(want[name], **more))
        if wanted is not None and unfold(value) != unfold(wanted):
            say(f"{label}: its {name} is {unfold(value)}, not {unfold(wanted)}")
    for name in want:
        if name not in seen:
            say(f"{label}: has no field {name}")


kinds = {"f": "file", "d": "folder"}


def kind(member):
    if member.isfile():
        return "f"
    if member.isdir():
        return "d"
    if member.issym():
        return f"symbolic link to {member.linkname}"
    if member.islnk():
        return f"hard link to {member.linkname}"
    return "device or pipe"


# tar LABEL DATA HOLDS MEMBERS: the tar archive DATA holds exactly
# MEMBERS, [TYPE, MODE, PATH] each, with the owner, the time and the
# header of HOLDS.
def tar(label, data, holds_, members):
    magic = {"ustar": b"ustar\x0000", "gnu": b"ustar  \x00"}[holds_.get("header", "ustar")]
    uid, gid, uname, gname = holds_["owner"]
    want = {path.rstrip("/"): (kind_, mode) for kind_, mode, path in members}
    plain = uncompressed(data)
    try:
        with tarfile.open(fileobj=io.BytesIO(plain), mode="r:") as archive:
            got = archive.getmembers()
    except (tarfile.TarError, EOFError, OSError, ValueError) as e:
        say(f"{label} cannot be read as a tar archive: {e}")
        return {}
    seen = {}
    for member in got:
        name = member.name.rstrip("/")
        if name in seen:
            say(f"{label}: holds {name} twice")
        seen[name] = member
        if name not in want:
            say(f"{label}: holds {name}, which a release does not put in it")
            continue
        kind_, mode = want[name]
        if kind(member) != kind_:
            say(f"{label}: {name} is a {kind(member)}, not a {kinds[kind_]}")
        if member.mode != int(mode, 8):
            say(f"{label}: {name} has mode {member.mode:04o}, not {mode}")
        if (member.uid, member.gid) != (uid, gid) or (member.uname, member.gname) != (uname, gname):
            say(f"{label}: {name} belongs to {member.uid}/{member.gid} ({member.uname or '-'}:{member.gname or '-'}),"
                f" not {uid}/{gid} ({uname or '-'}:{gname or '-'})")
        if member.mtime != epoch:
            say(f"{label}: {name} is dated {time.strftime('%Y-%m-%d %H:%M:%S', time.gmtime(member.mtime))},"
                f" not at the release's time")
        if member.pax_headers:
            say(f"{label}: {name} has extended headers: {', '.join(sorted(member.pax_headers))}")
    for name in want:
        if name not in seen:
            say(f"{label}: does not hold {name}")
    headers(label, plain, got, magic)
    return seen


# uncompressed DATA: DATA, a tar archive as gzip or xz compresses it or
# as it is, decompressed once: tarfile would decompress it again for
# each member that it seeks back to.
def uncompressed(data):
    for opener in (gzip.decompress, lzma.decompress):
        try:
            return opener(data)
        except Exception:
            continue
    return data


# headers LABEL PLAIN MEMBERS MAGIC: every header of the uncompressed tar
# PLAIN, that of each member and those of its long names, has MAGIC.
def headers(label, plain, members, magic):
    wrong = set()
    for member in members:
        at = member.offset
        while at < member.offset_data:
            if plain[at + 257:at + 265] != magic:
                wrong.add(member.name)
            at += 512
    for name in sorted(wrong):
        say(f"{label}: the header of {name} is not in the {'GNU' if b'  ' in magic else 'ustar'} format")


def read(name):
    with open(os.path.join(dist, name), "rb") as f:
        return f.read()


def exists(name):
    return os.path.isfile(os.path.join(dist, name))


# The Linux archives.
for arch, rpm_arch in architectures:
    want = holds["tarball"]
    name = fill(want["name"], arch=arch)
    if exists(name):
        tar(name, read(name), want, [[k, m, fill(p, arch=arch)] for k, m, p in want["members"]])


# ar LABEL DATA: the members of the ar archive DATA, as (NAME, MTIME, UID,
# GID, MODE), each header read as ar(5) lays it out.
def ar(label, data):
    if data[:8] != b"!<arch>\n":
        say(f"{label} is not an ar archive")
        return []
    members, at = [], 8
    while at + 60 <= len(data):
        header = data[at:at + 60]
        if header[58:60] != b"`\n":
            say(f"{label}: its member at {at} has no ar header")
            break
        name = header[0:16].decode(errors="replace").rstrip().rstrip("/")
        numbers = [header[a:b].decode(errors="replace").strip() for a, b in ((16, 28), (28, 34), (34, 40), (40, 48), (48, 58))]
        try:
            mtime, uid, gid = (int(n or 0) for n in numbers[:3])
            mode, size = int(numbers[3] or 0, 8), int(numbers[4])
        except ValueError:
            say(f"{label}: its member {name} has a header that is not numbers")
            break
        members.append((name, mtime, uid, gid, mode, data[at + 60:at + 60 + size]))
        at += 60 + size + size % 2
    return members


for arch, rpm_arch in architectures:
    want = holds["deb"]
    name = fill(want["name"], arch=arch)
    if not exists(name):
        continue
    members = ar(name, read(name))
    if [m[0] for m in members] != want["ar"]["members"]:
        say(f"{name}: its ar members are {' '.join(m[0] for m in members)}, not {' '.join(want['ar']['members'])}")
    for member, mtime, uid, gid, mode, _ in members:
        if [uid, gid] != want["ar"]["owner"]:
            say(f"{name}: ar: {member} belongs to {uid}/{gid}, not {want['ar']['owner'][0]}/{want['ar']['owner'][1]}")
        if mode & 0o7777 != int(want["ar"]["mode"], 8):
            say(f"{name}: ar: {member} has mode {mode & 0o7777:04o}, not {want['ar']['mode']}")
        if mtime != epoch:
            say(f"{name}: ar: {member} is dated {time.strftime('%Y-%m-%d %H:%M:%S', time.gmtime(mtime))},"
                f" not at the release's time")
    parts = {m[0].split(".")[0]: m[5] for m in members}
    tar(f"{name}: control", parts.get("control", b""), want, want["control-members"])
    tar(f"{name}", parts.get("data", b""), want, want["data-members"])
    try:
        fields(name, one_paragraph(run("dpkg-deb", "--field", os.path.join(dist, name)).decode()).items(), want["control"],
               arch=arch)
    except (RuntimeError, AttributeError) as e:
        say(f"{name}: its control cannot be read: {e}")


# The RPMs, each tag of their header as rpm --xml gives it.
def rpm_tags(path):
    root = ET.fromstring(run("rpm", "-qp", "--nosignature", "--xml", path))
    return {tag.get("name"): [value.text or "" for value in tag] for tag in root}


# build_requires: what the source tree's spec needs to build, as rpmspec
# reads it.
def build_requires(options):
    try:
        return run("rpmspec", "-q", "--buildrequires", *options, os.path.join(tree, "packaging/broj.spec")).decode().split()
    except RuntimeError as e:
        say(f"packaging/broj.spec of the source tarball cannot be read by rpmspec: {e}")
        return []


flag_bits = {"config": 1, "doc": 2, "icon": 4, "missingok": 8, "noreplace": 16, "specfile": 32, "ghost": 64,
             "license": 128, "readme": 256, "pubkey": 2048, "artifact": 4096}


def rpm(label, path, want, **more):
    try:
        tags = rpm_tags(path)
    except (RuntimeError, ET.ParseError) as e:
        say(f"{label} cannot be read by rpm: {e}")
        return None
    for tag, values in tags.items():
        if tag not in want["tags"]:
            say(f"{label}: has the tag {tag}: {', '.join(v.strip() for v in values)[:200]}, which a release does not give it")
            continue
        description = want["tags"][tag]
        if isinstance(description, list):
            patterns = [fill(p, **more) for p in description if p != "@buildrequires"]
            if "@buildrequires" in description:
                patterns += build_requires(want.get("buildrequires", []))
            for value in values:
                if not any(fnmatch.fnmatchcase(value, p) for p in patterns):
                    say(f"{label}: its {tag} has {value}, which a release does not give it")
        elif description != "@any" and values != [expected(description, **more)]:
            say(f"{label}: its {tag} is {', '.join(values)}, not {expected(description, **more)}")
    for tag, description in want["tags"].items():
        if description != "@any" and tag not in tags and not isinstance(description, list):
            say(f"{label}: has no tag {tag}")
    # The files, from the tags that rpm installs them by.
    dirs, bases, indexes = tags.get("Dirnames", []), tags.get("Basenames", []), tags.get("Dirindexes", [])
    paths = [dirs[int(i)] + b if int(i) < len(dirs) else b for i, b in zip(indexes, bases)]
    columns = [tags.get(t, []) for t in ("Filemodes", "Fileusername", "Filegroupname", "Filemtimes", "Fileflags", "Filelinktos")]
    got = {}
    for path_, *row in zip(paths, *columns):
        got[path_] = row
    files = {fill(p, **more): (k, m, f) for k, m, p, f in want["files"]}
    for path_, (mode, user, group, mtime, flags, link) in got.items():
        if path_ not in files:
            say(f"{label}: holds {path_}, which a release does not put in it")
            continue
        kind_, mode_, flag = files[path_]
        mode = int(mode)
        want_type = stat.S_IFREG if kind_ == "f" else stat.S_IFDIR
        if stat.S_IFMT(mode) != want_type or link:
            say(f"{label}: {path_} is not a {kinds[kind_]}{' but a link to ' + link if link else ''}")
        if stat.S_IMODE(mode) != int(mode_, 8):
            say(f"{label}: {path_} has mode {stat.S_IMODE(mode):04o}, not {mode_}")
        if [user, group] != want["owner"]:
            say(f"{label}: {path_} belongs to {user}:{group}, not {':'.join(want['owner'])}")
        if int(mtime) != epoch:
            say(f"{label}: {path_} is dated {mtime}, not at the release's time")
        if int(flags) != (flag_bits[flag] if flag else 0):
            marks = [n for n, b in flag_bits.items() if int(flags) & b] or ["nothing"]
            say(f"{label}: {path_} is marked {' '.join(marks)}, not {flag or 'nothing'}")
    for path_ in files:
        if path_ not in got:
            say(f"{label}: does not hold {path_}")
    return tags


released_tags = {}
for arch, rpm_arch in architectures:
    name = fill(holds["rpm"]["name"], rpm_arch=rpm_arch)
    if exists(name):
        isa = run("rpm", "--target", rpm_arch, "--eval", "%{?_isa}").decode().strip()
        released_tags[name] = rpm(name, os.path.join(dist, name), holds["rpm"], rpm_arch=rpm_arch, isa=isa)
name = fill(holds["srpm"]["name"])
if architectures and exists(name):
    rpm(name, os.path.join(dist, name), holds["srpm"])


# The source tarball: files only, each with its header, owner and time.
want = holds["source"]
name = fill(want["name"])
if exists(name):
    top = f"broj-{version}"
    data = read(name)
    try:
        with tarfile.open(fileobj=io.BytesIO(uncompressed(data)), mode="r:") as archive:
            files = [m.name for m in archive.getmembers()]
    except (tarfile.TarError, EOFError, OSError) as e:
        files = []
    tar(name, data, want, [["f", "0755" if f in programs else "0644", f] for f in files if f.startswith(top + "/")])
    # Names outside its folder are named by check/source, with the files
    # that the tree has.
    for f in files:
        if not f.startswith(top + "/"):
            say(f"{name}: holds {f}, outside {top}/")

# The Debian source package's debian/: the source tree's packaging/debian.
want = holds["debian"]
name = fill(want["name"])
if architectures and exists(name):
    members = [["d", "0755", "debian"]]
    base = os.path.join(tree, "packaging/debian")
    for folder, subfolders, names in os.walk(base):
        subfolders.sort()
        relative = os.path.relpath(folder, base)
        for sub in subfolders:
            members.append(["d", "0755", os.path.normpath(f"debian/{relative}/{sub}")])
        for n in names:
            source_path = os.path.normpath(f"broj-{version}/packaging/debian/{relative}/{n}")
            members.append(["f", "0755" if source_path in programs else "0644", os.path.normpath(f"debian/{relative}/{n}")])
    tar(name, read(name), want, members)
want = holds["dsc"]
name = fill(want["name"])
if architectures and exists(name):
    with open(os.path.join(dist, name), errors="replace") as f:
        text = f.read()
    paragraph = one_paragraph(text)
    if text.startswith("-----BEGIN PGP SIGNED MESSAGE-----"):
        say(f"{name}: is signed, which a release's is not")
    elif paragraph is None:
        say(f"{name}: is not one paragraph of fields")
    else:
        build_depends = ", ".join(d.strip() for d in unfold(control.get("Build-Depends", "")).split(","))
        fields(name, paragraph.items(), want["fields"], {"Build-Depends": build_depends})


# version_strings RESOURCE: the (NAME, VALUE) pairs of the string tables
# of the version resource RESOURCE, its nodes read as VS_VERSIONINFO lays
# them out, or None where it is not one.
def version_strings(resource):
    def node(at):
        length, value_length, kind_ = struct.unpack_from("<HHH", resource, at)
        end = resource.index(b"\0\0", at + 6)
        while (end - at - 6) % 2:
            end = resource.index(b"\0\0", end + 1)
        key = resource[at + 6:end].decode("utf-16-le")
        value_at = (end + 2 + 3) & ~3
        size = value_length * 2 if kind_ == 1 else value_length
        value = resource[value_at:value_at + size]
        children, child = [], (value_at + size + 3) & ~3
        while child < at + length:
            children.append(node(child))
            child = (child + children[-1][3] + 3) & ~3
        return key, value, children, length

    try:
        key, _, children, _ = node(0)
        if key != "VS_VERSION_INFO":
            return None
        pairs = []
        for child_key, _, tables, _ in children:
            if child_key == "StringFileInfo":
                for _, _, strings, _ in tables:
                    pairs += [(k, v.decode("utf-16-le").rstrip("\0")) for k, v, _, _ in strings]
        return pairs
    except (struct.error, ValueError, UnicodeDecodeError):
        return None


# The Windows zip, each entry read by Python's zipfile, and its program's
# header as objdump reads it.
want = holds["zip"]
name = fill(want["name"])
if windows == "true" and exists(name):
    try:
        archive = zipfile.ZipFile(os.path.join(dist, name))
        entries = archive.infolist()
    except (zipfile.BadZipFile, OSError) as e:
        say(f"{name} cannot be read as a zip archive: {e}")
        entries = []
    members = {fill(p): (k, m) for k, m, p in want["members"]}
    # Its times have two seconds' precision: the release's, or the even
    # second before it.
    when = time.gmtime(epoch - epoch % 2)[:6]
    seen = set()
    for entry in entries:
        if entry.filename in seen:
            say(f"{name}: holds {entry.filename} twice")
        seen.add(entry.filename)
        if entry.filename not in members:
            say(f"{name}: holds {entry.filename}, which a release does not put in it")
            continue
        kind_, mode = members[entry.filename]
        unix = entry.external_attr >> 16
        if entry.create_system != 3 or stat.S_IFMT(unix) != stat.S_IFREG or entry.is_dir():
            say(f"{name}: {entry.filename} is not a file of Unix permissions")
        if stat.S_IMODE(unix) != int(mode, 8):
            say(f"{name}: {entry.filename} has mode {stat.S_IMODE(unix):04o}, not {mode}")
        if entry.date_time != when:
            say(f"{name}: {entry.filename} is dated {entry.date_time}, not at the release's time")
        if entry.extra or entry.comment:
            say(f"{name}: {entry.filename} has an extra field or a comment")
    for path_ in members:
        if path_ not in seen:
            say(f"{name}: does not hold {path_}")
    if entries and archive.comment:
        say(f"{name}: has a comment")
    top = f"broj-{version}-win64/"
    for text in want["texts"]:
        if top + text in seen:
            data = archive.read(top + text)
            if data and not data.endswith(b"\r\n") or re.search(rb"\r(?!\n)|(?<!\r)\n", data):
                say(f"{name}: {text} has lines that do not end in CR LF, as Windows' do")
    if top + "broj.exe" in seen:
        with tempfile.NamedTemporaryFile(suffix=".exe") as f:
            f.write(archive.read(top + "broj.exe"))
            f.flush()
            try:
                header = run("objdump", "-p", f.name).decode(errors="replace")
            except RuntimeError as e:
                header = None
                say(f"{name}: broj.exe is not a PE program that objdump reads: {e}")
            try:
                resource = run("wrestool", "-x", "--raw", "--type=16", f.name)
            except RuntimeError:
                resource = b""
        values, flags, last = {}, {}, None
        for line in (header or "").splitlines():
            if m := re.fullmatch(r".*:\s+file format (\S+)", line):
                values["file format"] = m.group(1)
            elif m := re.fullmatch(r"([A-Za-z][A-Za-z0-9/]*)\s+(\S.*?)\s*", line):
                last = m.group(1)
                values[last] = re.sub(r"\s+", " ", m.group(2))
                flags[last] = []
            elif m := re.fullmatch(r"\t+([A-Za-z_][A-Za-z0-9_ ]*?)\s*", line):
                if last in ("Characteristics", "DllCharacteristics"):
                    flags[last].append(m.group(1))
            elif m := re.fullmatch(r"\tDLL Name: (.*)", line):
                values.setdefault("DLL Name", [])
                values["DLL Name"].append(m.group(1))
            else:
                last = None
        for field, value in want["pe"].items() if header is not None else ():
            if field in ("Characteristics", "DllCharacteristics"):
                got = sorted(flags.get(field, []))
                if got != sorted(value):
                    say(f"{name}: broj.exe's {field} are {', '.join(got) or 'none'}, not {', '.join(value)}")
            elif field == "DLL Name":
                got = sorted(d.lower() for d in values.get(field, []))
                if got != sorted(d.lower() for d in value):
                    say(f"{name}: broj.exe needs {', '.join(got) or 'nothing'}, not {', '.join(value)}")
            elif values.get(field) != re.sub(r"\s+", " ", value):
                say(f"{name}: broj.exe's {field} is {values.get(field, 'not there')}, not {value}")
        strings = version_strings(resource)
        if strings is None:
            say(f"{name}: broj.exe's version information cannot be read")
        else:
            fields(f"{name}: broj.exe's version strings", strings, want["strings"])



# tree FOLDER: the files under FOLDER of DIST, as paths in it.
def tree_of(folder):
    found = set()
    for at, subfolders, names in os.walk(os.path.join(dist, folder)):
        for n in names:
            found.add(os.path.relpath(os.path.join(at, n), os.path.join(dist, folder)))
    return found


# exact_tree LABEL FOLDER WANT PACKAGES: FOLDER of DIST holds the files
# WANT and no other, and of them the PACKAGES at least; the rest that are
# missing, and the signatures, are named by the checks that read them.
def exact_tree(label, folder, want, packages):
    if not os.path.isdir(os.path.join(dist, folder)):
        return
    got = tree_of(folder)
    for path_ in sorted(got - want):
        say(f"{label}: holds {path_}, which a release does not put in it")
    for path_ in sorted(packages - got):
        say(f"{label}: does not hold {path_}")


signed = os.path.isfile(os.path.join(dist, "SHA256SUMS.asc")) or os.path.isfile(os.path.join(dist, "broj-archive-keyring.gpg"))
digests = {"MD5sum": "md5", "SHA1": "sha1", "SHA256": "sha256"}

# The apt repository: its files, its Release, and the one entry of each
# index, which is the pool's .deb's control and its sums.
want = holds["apt"]
suite = "dists/stable"
indexes = [fill(i, arch=arch) for arch, _ in architectures for i in want["indexes"]]
pool = {fill(want["pool"], arch=arch): arch for arch, _ in architectures}
files = {f"{suite}/Release"} | {f"{suite}/{i}" for i in indexes} | set(pool)
if signed:
    files |= set(want["signed"])
exact_tree("apt", "apt", files, set(pool))
release = os.path.join(dist, "apt", suite, "Release")
if os.path.isfile(release):
    with open(release, errors="replace") as f:
        paragraph = one_paragraph(f.read())
    if paragraph is None:
        say("apt: its Release is not one paragraph of fields")
    else:
        sums = sorted(line.split()[2] for line in paragraph.get("SHA256", "").strip().splitlines() if len(line.split()) == 3)
        fields("apt: its Release", paragraph.items(), want["release"], {
            "Date": time.strftime("%a, %d %b %Y %H:%M:%S +0000", time.gmtime(epoch)),
            "Architectures": " ".join(sorted(a for a, _ in architectures)),
            "SHA256": None,
        })
        if sums != sorted(indexes):
            say(f"apt: its Release gives the sums of {' '.join(sums) or 'nothing'}, not of {' '.join(sorted(indexes))}")
for arch, _ in architectures:
    index = os.path.join(dist, "apt", suite, f"main/binary-{arch}/Packages")
    deb = fill(holds["deb"]["name"], arch=arch)
    filename = fill(want["pool"], arch=arch)
    if not os.path.isfile(index) or not exists(deb):
        continue
    with open(index, errors="replace") as f:
        entries = list(paragraphs(f.read()))
    if len(entries) != 1:
        say(f"apt: main/binary-{arch}/Packages has {len(entries)} entries, not the one of {filename}")
    pooled = os.path.join(dist, "apt", filename)
    try:
        own = one_paragraph(run("dpkg-deb", "--field", os.path.join(dist, deb)).decode())
    except RuntimeError:
        continue
    for entry in entries:
        entry = list(entry)
        got = dict(entry)
        computed = {"Filename": filename}
        if got.get("Filename") == filename and os.path.isfile(pooled):
            with open(pooled, "rb") as f:
                data = f.read()
            computed["Size"] = str(len(data))
            for field, algorithm in digests.items():
                computed[field] = hashlib.new(algorithm, data).hexdigest()
        description = {name: name for name in list(own) + want["entry"]}
        for name in want["entry"]:
            computed.setdefault(name, None)
        fields(f"apt: main/binary-{arch}/Packages's entry of {got.get('Filename', 'no file')}", entry, description,
               {**{n: v for n, v in own.items()}, **computed})

# The dnf repository: its files, the metadata that repomd.xml names, and
# primary.xml's one entry of each RPM, whose relationships are its own.
want = holds["dnf"]
rpms = {fill(want["rpm"], rpm_arch=r): r for _, r in architectures}
files = set(rpms) | {"repodata/repomd.xml"} | (set(want["signed"]) if signed else set())
repomd_path = os.path.join(dist, "rpm/repodata/repomd.xml")
common = "{http://linux.duke.edu/metadata/common}"
rpm_ns = "{http://linux.duke.edu/metadata/rpm}"
primary = repomd = None
if os.path.isfile(repomd_path):
    try:
        repomd = ET.parse(repomd_path).getroot()
    except ET.ParseError:
        pass
    if repomd is not None:
        kinds_ = []
        for data in repomd.iter("{http://linux.duke.edu/metadata/repo}data"):
            kinds_.append(data.get("type"))
            location = data.find("{http://linux.duke.edu/metadata/repo}location")
            if location is not None:
                files.add(location.get("href"))
                if data.get("type") == "primary":
                    primary = location.get("href")
        if sorted(kinds_) != sorted(want["metadata"]):
            say(f"rpm: its repomd.xml names the metadata {' '.join(kinds_)}, not {' '.join(want['metadata'])}")
# Without a repomd.xml that names them, its metadata is not known.
if repomd is not None:
    exact_tree("rpm", "rpm", files, set(rpms))
# Each RPM that dnf installs is the release's, and only signed: its
# header, but for the signature, is that of the RPM of DIST.
signed_tags = {}
for href in rpms:
    if not os.path.isfile(os.path.join(dist, "rpm", href)):
        continue
    try:
        tags = rpm_tags(os.path.join(dist, "rpm", href))
    except (RuntimeError, ET.ParseError) as e:
        say(f"rpm: {href} cannot be read by rpm: {e}")
        continue
    signed_tags[href] = tags
    own = released_tags.get(href)
    if own is not None:
        unsigned = {t: v for t, v in tags.items() if t not in holds["rpm"]["signature"]}
        differ = [tag for tag in sorted(set(unsigned) | set(own)) if unsigned.get(tag) != own.get(tag)]
        if differ:
            say(f"rpm: {href} is not the release's {href}, signed: its {', '.join(differ)} differ")
if primary and os.path.isfile(os.path.join(dist, "rpm", primary)):
    try:
        with gzip.open(os.path.join(dist, "rpm", primary)) as f:
            metadata = ET.parse(f).getroot()
    except (OSError, EOFError, ET.ParseError) as e:
        metadata = None
        say(f"rpm: its {primary} cannot be read: {e}")
    listed = {}
    for package in (metadata if metadata is not None else []):
        location = package.find(common + "location")
        href = location.get("href") if location is not None else None
        if href in listed or href not in rpms:
            say(f"rpm: its primary.xml lists {href}{' twice' if href in listed else ', which is not an RPM of the release'}")
            continue
        listed[href] = package
        tags = signed_tags.get(href)
        if tags is None:
            continue
        version_ = package.find(common + "version")
        got = (package.findtext(common + "name"), package.findtext(common + "arch"),
               version_.get("epoch") if version_ is not None else None,
               version_.get("ver") if version_ is not None else None, version_.get("rel") if version_ is not None else None)
        own = (tags.get("Name", [""])[0], tags.get("Arch", [""])[0], "0", tags.get("Version", [""])[0],
               tags.get("Release", [""])[0])
        if got != own:
            say(f"rpm: its primary.xml gives {href} {'-'.join(map(str, got))}, not {'-'.join(own)}")
        form = package.find(common + "format")
        names = [child.tag.replace(rpm_ns, "").replace(common, "") for child in (form if form is not None else [])]
        for n in names:
            if n not in want["format"]:
                say(f"rpm: its primary.xml gives {href} {n}, which a release does not give it")
        provided = form.find(rpm_ns + "provides") if form is not None else None
        provides = sorted(e.get("name") for e in (provided if provided is not None else []))
        if provides != sorted(tags.get("Providename", [])):
            say(f"rpm: its primary.xml gives {href} the Provides {', '.join(provides)}, not its own, {', '.join(sorted(tags.get('Providename', [])))}")
    for href in sorted(set(rpms) - set(listed)):
        if metadata is not None:
            say(f"rpm: its primary.xml does not list {href}")
