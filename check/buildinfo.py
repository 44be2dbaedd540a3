# usage: python3 check/buildinfo.py DIST SBOM VERSION [ARTEFACT BUILDINFO ARCH]...
#
# Reads each BUILDINFO of the release in DIST, the record of ARTEFACT's
# build for the Debian architecture ARCH, as dpkg reads a .buildinfo, for
# check/buildinfo: prints each fault it finds, a line each.  Each must be
# of broj VERSION, give ARTEFACT's size and sums, and name, among the
# packages installed for the build, each package that the SBOM says the
# binary in ARTEFACT was built with and that is built from a source that
# the Built-Using of ARCH's .deb names, at the version that the SBOM
# gives it.
import hashlib, json, os, subprocess, sys

from debian import deb822

dist, sbom, version = sys.argv[1:4]
records = sys.argv[4:]
try:
    with open(os.path.join(dist, sbom), encoding="utf-8") as f:
        document = json.load(f)
    packages = {p["SPDXID"]: p for p in document["packages"]}
    relationships = [(r["spdxElementId"], r["relationshipType"], r["relatedSpdxElement"])
                     for r in document["relationships"]]
except (OSError, ValueError, KeyError, TypeError):
    # The SBOM's own check names what is wrong with it.
    packages, relationships = {}, []
by_file = {p.get("packageFileName"): i for i, p in packages.items()}


def built_using(arch):
    """The sources, "NAME (= VERSION)", that ARCH's .deb names."""
    deb = os.path.join(dist, f"broj_{version}_{arch}.deb")
    try:
        field = subprocess.run(["dpkg-deb", "--field", deb, "Built-Using"], check=True,
                               capture_output=True, text=True).stdout
    except (OSError, subprocess.CalledProcessError):
        return []
    return [(r[0]["name"], r[0]["version"][1]) for r in deb822.PkgRelation.parse_relations(field)
            if r and r[0].get("version") and r[0]["version"][0] == "="]


def carriers(artefact, sources):
    """(package, version, source) of each package of SOURCES that built the
    binary in ARTEFACT, as the SBOM says."""
    artefact_id = by_file.get(artefact)
    binaries = {b for a, kind, b in relationships if a == artefact_id and kind == "CONTAINS"}
    # The libraries that it links are of the build's own machine natively;
    # a cross-build's come from a root of the target's packages, which the
    # build's record does not name.
    native = subprocess.run(["dpkg", "--print-architecture"], capture_output=True, text=True).stdout.strip()
    tools = {a for a, kind, b in relationships if kind == "BUILD_TOOL_OF" and b in binaries}
    tools |= {b for a, kind, b in relationships if kind == "STATIC_LINK" and a in binaries
              and any(f"arch={arch}" in r.get("referenceLocator", "")
                      for r in packages.get(b, {}).get("externalRefs", []) for arch in (native, "all"))}
    found = []
    for a, kind, b in relationships:
        if a in tools and kind == "GENERATED_FROM" and b in packages:
            source = (packages[b].get("name"), packages[b].get("versionInfo"))
            if source in sources:
                found.append((packages[a].get("name"), packages[a].get("versionInfo"), source))
    return found


for artefact, name, arch in zip(records[0::3], records[1::3], records[2::3]):
    path = os.path.join(dist, name)
    try:
        with open(path, encoding="utf-8") as f:
            info = deb822.Deb822(f)
    except (OSError, UnicodeError) as e:
        print(f"{name}: cannot be read: {e}")
        continue
    if not info:
        print(f"{name} is not a .buildinfo")
        continue
    for field, want in (("Format", None), ("Source", "broj"), ("Version", version)):
        if field not in info:
            print(f"{name}: has no {field}")
        elif want is not None and info[field] != want:
            print(f"{name}: its {field} is {info[field]}, not {want}")
    if artefact.endswith(".deb"):
        for field, want in (("Binary", "broj"), ("Architecture", arch)):
            if info.get(field) != want:
                print(f"{name}: its {field} is {info.get(field, 'missing')}, not {want}")

    # The artefact's size and sums, and no other file's.
    try:
        with open(os.path.join(dist, artefact), "rb") as f:
            data = f.read()
    except OSError:
        data = None
    for field, algorithm in (("Checksums-Sha256", "sha256"), ("Checksums-Sha1", "sha1"),
                             ("Checksums-Md5", "md5")):
        lines = [line.split() for line in info.get(field, "").strip().splitlines() if line.strip()]
        named = sorted(line[-1] for line in lines)
        if named != [artefact]:
            print(f"{name}: its {field} names {', '.join(named) or 'nothing'}, not {artefact}")
        elif data is not None and lines[0][:2] != [hashlib.new(algorithm, data).hexdigest(), str(len(data))]:
            print(f"{name}: its {field} does not give {artefact}'s size and sum")

    # The packages that the binary was built with, whose sources the
    # .deb's Built-Using names, at the versions that the SBOM gives them.
    installed = {}
    for relation in deb822.PkgRelation.parse_relations(info.get("Installed-Build-Depends", "")):
        for alternative in relation:
            if alternative.get("version") and alternative["version"][0] == "=":
                installed[alternative["name"]] = alternative["version"][1]
    sources = built_using(arch)
    # Where the SBOM and Built-Using do not agree, the .deb's check says so.
    found = carriers(artefact, sources)
    for package, package_version, source in found:
        if installed.get(package) != package_version:
            print(f"{name}: its Installed-Build-Depends does not name {package} (= {package_version}),"
                  f" of {source[0]} (= {source[1]}), which Built-Using names")
