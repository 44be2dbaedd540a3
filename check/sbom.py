# usage: python3 check/sbom.py DIST SBOM EPOCH DIGEST
#
# Reads the SBOM of the release in DIST as an SPDX 2.3 reader takes it,
# for check/sbom: prints each fault it finds, a line each, and
# writes what the SBOM says each artefact holds to DIGEST.
import hashlib, json, os, re, sys, time

dist, name, epoch, digest = sys.argv[1:]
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
    for checksum in package.get("checksums", []):
        if checksum.get("algorithm") == "SHA256" and not re.fullmatch(r"[0-9a-f]{64}", checksum.get("checksumValue", "")):
            say(f"{spdxid} has a SHA256 that is not one: {checksum.get('checksumValue')}")
types = {"DESCRIBES", "CONTAINS", "STATIC_LINK", "BUILD_TOOL_OF", "GENERATED_FROM"}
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
        lines.append((artefact, "license", p.get("licenseConcluded", "")))
        for component in related.get((program, "STATIC_LINK"), set()):
            c = packages.get(component, {})
            lines.append((artefact, "component", f"{c.get('name')} {c.get('versionInfo')}"))
        for tool, kind in related:
            if kind == "BUILD_TOOL_OF" and program in related[(tool, kind)] \
                    and packages.get(tool, {}).get("primaryPackagePurpose") == "LIBRARY":
                for source in related.get((tool, "GENERATED_FROM"), set()):
                    s = packages.get(source, {})
                    lines.append((artefact, "built-using", f"{s.get('name')} (= {s.get('versionInfo')})"))
with open(digest, "w") as out:
    for line in sorted(set(lines)):
        out.write("\t".join(line) + "\n")
