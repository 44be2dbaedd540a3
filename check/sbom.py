# usage: python3 check/sbom.py DIST SBOM EPOCH DIGEST PRESETS
#
# Reads the SBOM of the release in DIST as an SPDX 2.3 reader takes it,
# for check/sbom: prints each fault it finds, a line each, and
# writes what the SBOM says each artefact holds to DIGEST.  PRESETS is
# the source tarball's CMakePresets.json, whose table says which
# architecture is a port of which Debian release.
import csv, hashlib, json, os, re, sys, time, urllib.parse

import jsonschema

dist, name, epoch, digest, presets_file = sys.argv[1:]
unlisted = {"SHA256SUMS", "SHA256SUMS.asc", "broj-archive-keyring.gpg", name}
try:
    with open(os.path.join(dist, name), encoding="utf-8") as f:
        document = json.load(f)
except ValueError as e:
    sys.exit(print(f"is not JSON: {e}"))

# A licence expression: identifiers joined by AND and OR, an exception
# after WITH, and parentheses.
licence_words = re.compile(r"\s*(\(|\)|AND\b|OR\b|WITH\b|(?:LicenseRef-)?[A-Za-z0-9.+-]+)")


def expression(text):
    if text in ("NOASSERTION", "NONE"):
        return True
    words, at = [], 0
    while at < len(text):
        m = licence_words.match(text, at)
        if not m or not m.group(1):
            return False
        words.append(m.group(1))
        at = m.end()
    depth, want_id = 0, True
    for word in words:
        if word == "(" and want_id:
            depth += 1
        elif word == ")" and not want_id and depth:
            depth -= 1
        elif word in ("AND", "OR", "WITH") and not want_id:
            want_id = True
        elif word not in ("(", ")", "AND", "OR", "WITH") and want_id:
            want_id = False
        else:
            return False
    return depth == 0 and not want_id


def say(message):
    print(message)


# Valid against SPDX 2.3's own schema, from the specification's v2.3.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "spdx-2.3.schema.json"), encoding="utf-8") as f:
    schema = json.load(f)
errors = sorted(jsonschema.Draft7Validator(schema).iter_errors(document), key=lambda e: list(map(str, e.path)))
for error in errors:
    say(f"is not valid SPDX 2.3 at {'/'.join(map(str, error.path)) or 'its top'}: {error.message}")
# What is not SPDX is not read further.
if errors:
    sys.exit()

# Its namespace follows all else that it says.
rest = {k: v for k, v in document.items() if k != "documentNamespace"}
content = hashlib.sha256((json.dumps(rest, indent=2, sort_keys=True, ensure_ascii=False) + "\n").encode()).hexdigest()
if not document.get("documentNamespace", "").endswith("-" + content):
    say(f"its documentNamespace does not follow its content, whose SHA-256 is {content}")
if not any(re.fullmatch(r"Tool: \S+-[0-9][^ ]*", c) for c in document.get("creationInfo", {}).get("creators", [])):
    say("names no tool with its version among its creators")

for field, want in (("spdxVersion", "SPDX-2.3"), ("dataLicense", "CC0-1.0"), ("SPDXID", "SPDXRef-DOCUMENT")):
    if document.get(field) != want:
        say(f"its {field} is {document.get(field)}, not {want}")
if not document.get("name"):
    say("has no name")
if not re.fullmatch(r"[a-z]+://[^#\s]+", document.get("documentNamespace", "")):
    say(f"its documentNamespace is not a URI without a #: {document.get('documentNamespace')}")
created = time.strftime("%Y-%m-%dT%H:%M:%SZ", time.gmtime(int(epoch)))
info = document.get("creationInfo", {})
if info.get("created") != created:
    say(f"was created at {info.get('created')}, not at the release's time, {created}")
if not info.get("creators") or not all(re.match(r"(Tool|Organization|Person): \S", c) for c in info["creators"]):
    say(f"its creators are not tools, organizations or people: {info.get('creators')}")

packages = {}
for package in document.get("packages", []):
    spdxid = package.get("SPDXID", "")
    if not re.fullmatch(r"SPDXRef-[A-Za-z0-9.-]+", spdxid):
        say(f"has a package whose SPDXID is not one: {spdxid}")
    elif spdxid in packages:
        say(f"has two packages {spdxid}")
    packages[spdxid] = package
    for field in ("name", "downloadLocation"):
        if not package.get(field):
            say(f"{spdxid} has no {field}")
    for field in ("licenseDeclared", "licenseConcluded"):
        if field in package and not expression(package[field]):
            say(f"{spdxid}'s {field} is not a licence expression: {package[field]}")
    purls = [r.get("referenceLocator", "") for r in package.get("externalRefs", [])
             if r.get("referenceType") == "purl"]
    if len(purls) != 1 or not re.fullmatch(r"pkg:[a-z]+/[^@?#]+@[^?#]+(\?[^#]*)?", purls[0]):
        say(f"{spdxid} has no purl")
    for checksum in package.get("checksums", []):
        if checksum.get("algorithm") == "SHA256" and not re.fullmatch(r"[0-9a-f]{64}", checksum.get("checksumValue", "")):
            say(f"{spdxid} has a SHA256 that is not one: {checksum.get('checksumValue')}")
types = {"DESCRIBES", "CONTAINS", "STATIC_LINK", "BUILD_TOOL_OF", "GENERATED_FROM"}
purl_of = {spdxid: next((r.get("referenceLocator", "") for r in p.get("externalRefs", [])
                         if r.get("referenceType") == "purl"), "") for spdxid, p in packages.items()}
related = {}
for r in document.get("relationships", []):
    a, t, b = r.get("spdxElementId"), r.get("relationshipType"), r.get("relatedSpdxElement")
    if t not in types:
        say(f"has a relationship {t}, which SPDX has not or this release does not use")
    for end in (a, b):
        if end != "SPDXRef-DOCUMENT" and end not in packages:
            say(f"relates {end}, which is no package of it")
    related.setdefault((a, t), set()).add(b)

# The artefacts: exactly those of DIR, each with its sum, and described.
present = {f for f in os.listdir(dist) if os.path.isfile(os.path.join(dist, f))} - unlisted
described = {}
for spdxid, package in packages.items():
    if "packageFileName" in package:
        if package["packageFileName"] in described:
            say(f"describes {package['packageFileName']} twice")
            continue
        described[package["packageFileName"]] = spdxid
for artefact in sorted(present - described.keys()):
    say(f"does not describe {artefact}")
for artefact in sorted(described.keys() - present):
    say(f"describes {artefact}, which is not in the release")
lines = []
# broj's own code, in the source tarball and in each program, is under
# the licence that check/holds.json gives.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "holds.json")) as f:
    declared = json.load(f)["sbom"]["declared"]
for spdxid, package in packages.items():
    if package.get("name") in ("broj", "broj.exe") or package.get("packageFileName") == name.replace(".spdx.json", ".tar.gz"):
        if package.get("licenseDeclared") != declared:
            say(f"{spdxid} declares the licence {package.get('licenseDeclared')}, not {declared}")
# What is said of a program once, for however many artefacts hold it.
faults = set()
for artefact in sorted(present & described.keys()):
    spdxid = described[artefact]
    package = packages[spdxid]
    # Every sum that it gives, in each algorithm, and a SHA-256 among them.
    with open(os.path.join(dist, artefact), "rb") as f:
        data = f.read()
    algorithms = [c.get("algorithm") for c in package.get("checksums", [])]
    if algorithms.count("SHA256") != 1:
        say(f"gives {artefact} {algorithms.count('SHA256')} SHA-256 sums, not one")
    for c in package.get("checksums", []):
        algorithm = str(c.get("algorithm"))
        named = "SHA-256" if algorithm == "SHA256" else algorithm
        if algorithm.lower() not in hashlib.algorithms_available:
            say(f"gives {artefact} a sum in {algorithm}, which is no algorithm that it can be checked with")
        elif c.get("checksumValue") != hashlib.new(algorithm.lower(), data).hexdigest():
            say(f"gives {artefact} another {named} than its own")
    lines.append((artefact, "described", "yes"))
    if spdxid not in related.get(("SPDXRef-DOCUMENT", "DESCRIBES"), set()):
        say(f"does not say that it DESCRIBES {artefact}")
    for program in sorted(related.get((spdxid, "CONTAINS"), set())):
        p = packages.get(program, {})
        for c in p.get("checksums", []):
            if c.get("algorithm") == "SHA256":
                lines.append((artefact, "binary", c.get("checksumValue")))
        lines.append((artefact, "concluded", p.get("licenseConcluded", "")))
        # An RPM's License is what it declares; a program's, what it holds.
        if artefact.endswith(".rpm"):
            lines.append((artefact, "license", package.get("licenseDeclared", "")))
        else:
            lines.append((artefact, "license", p.get("licenseConcluded", "")))
        # It links binary packages, each made from its source, which is
        # the component or carries it.
        for library in sorted(related.get((program, "STATIC_LINK"), set())):
            purl = purl_of.get(library, "")
            # A source in its place is read as the source it is, so that
            # only this is said of it.
            source_itself = "arch=source" in purl or packages.get(library, {}).get("primaryPackagePurpose") == "SOURCE"
            if (purl and not purl.startswith("pkg:deb/")) or source_itself:
                faults.add(f"{program} has a STATIC_LINK to {library}, which is not a binary package")
            made_from = {library} if source_itself else related.get((library, "GENERATED_FROM"), set())
            if not made_from:
                faults.add(f"{library} is not GENERATED_FROM its source")
            for source in made_from:
                s = packages.get(source, {})
                lines.append((artefact, "built-using", f"{s.get('name')} (= {s.get('versionInfo')})"))
                for component in related.get((source, "CONTAINS"), {source}):
                    c = packages.get(component, {})
                    lines.append((artefact, "component", f"{c.get('name')} {c.get('versionInfo')}"))
            lines.append((artefact, "library", purl))
for fault in sorted(faults):
    say(fault)
with open(digest, "w") as out:
    for line in sorted(set(lines)):
        out.write("\t".join(line) + "\n")

# Each Linux binary links its own architecture's C library as its Debian
# release's archive has it, libc6-dev of that architecture, not a cross
# compiler's copy, unless the table says that the architecture is no port
# of that release, whose archive then has none.
with open(presets_file, encoding="utf-8") as f:
    presets = json.load(f)
ports = {p["name"]: p.get("vendor", {}).get("broj/architecture", {}).get("ports", [])
         for p in presets.get("configurePresets", []) if "broj/architecture" in p.get("vendor", {})}
codenames = {}
with open("/usr/share/distro-info/debian.csv", encoding="utf-8") as f:
    for row in csv.DictReader(f):
        if row.get("version"):
            codenames[f"debian-{row['version']}"] = row["series"]
for artefact, what, purl in sorted(set(lines)):
    if what != "library" or not purl.startswith("pkg:deb/debian/libc6-dev"):
        continue
    query = dict(urllib.parse.parse_qsl(purl.partition("?")[2]))
    arch = re.search(r"_([a-z0-9]+)\.deb$|linux-([a-z0-9]+)\.tar\.gz$", artefact)
    arch = arch and (arch.group(1) or arch.group(2))
    if not arch:
        continue
    release = codenames.get(query.get("distro", ""))
    cross = purl.startswith(f"pkg:deb/debian/libc6-dev-{arch}-cross@")
    if cross and (arch not in ports or release in ports[arch]):
        say(f"{artefact} links {urllib.parse.unquote(purl.partition('?')[0][15:])}, a cross compiler's copy, "
            f"where {arch} is a port of {release}, whose archive has libc6-dev:{arch}")
    elif not cross and not (purl.startswith("pkg:deb/debian/libc6-dev@") and query.get("arch") == arch):
        say(f"{artefact} links the C library of another architecture: {purl}")
