# usage: /usr/bin/python3 check/in-toto.py DIST VERSION GNUPGHOME KEYID...
#
# Verifies the in-toto metadata of the release in DIST, for check/in-toto,
# with in-toto's own verification, which in-toto-verify and
# apt-transport-in-toto both run; prints each fault it finds, a line each.
# The layouts must be signed with the KEYIDs of the keyring in GNUPGHOME:
# root.layout, run in DIST with the links of DIST/in-toto, as
# in-toto-verify runs it, but without leaving its inspection's link
# there; and, where it names rebuilders, apt.layout on each .deb alone,
# beside the links of every rebuilder URL of DIST/in-toto/rebuilders,
# named as that transport names them.  Each rebuilder's link must be the one that in-toto-verify reads.
import filecmp, glob, logging, os, re, shutil, sys, tempfile

import securesystemslib.gpg.functions as gpg
from in_toto.models.link import FILENAME_FORMAT
from in_toto.models.metadata import Metablock
from in_toto.verifylib import in_toto_verify

logging.disable(logging.CRITICAL)
dist, version, home, *keyids = sys.argv[1:]
dist = os.path.abspath(dist)
metadata = os.path.join(dist, "in-toto")
keys = gpg.export_pubkeys(keyids, homedir=home)


def verify(layout, where, links):
    """Why in-toto refuses LAYOUT, run in WHERE with the LINKS there, if it does."""
    here = os.getcwd()
    os.chdir(where)
    try:
        in_toto_verify(Metablock.load(layout), keys, link_dir_path=links, persist_inspection_links=False)
    except Exception as e:
        # The first sentence, and where in the layout it failed; in-toto
        # goes on with every rule's queue.
        why = str(e).replace("\n", " ")
        where = re.search(r" Full trace for '(\w+)' of item '([^']+)'", why)
        return f"{type(e).__name__}: {why.split(' Full trace')[0]}" + (
            f", by the {where[1]} of {where[2]}" if where else "")
    finally:
        os.chdir(here)
    return None


# apt.layout is the rebuild's, where the release has rebuilders.
rebuilt = False
if not os.path.isfile(os.path.join(metadata, "root.layout")):
    print("in-toto: root.layout is missing")
else:
    try:
        steps = Metablock.load(os.path.join(metadata, "root.layout")).signed.steps
        rebuilt = any(step.name == "rebuild" for step in steps)
    except Exception:
        pass
if rebuilt != os.path.isfile(os.path.join(metadata, "apt.layout")):
    print(f"in-toto: apt.layout is {'missing' if rebuilt else 'there, but root.layout names no rebuilders'}")
if os.path.isfile(os.path.join(metadata, "root.layout")):
    if why := verify(os.path.join(metadata, "root.layout"), dist, metadata):
        print(f"in-toto: in-toto-verify refuses the release: {why}")

served = sorted(glob.glob(os.path.join(metadata, "rebuilders", "*", "sources", "broj", version, "metadata")))
read = sorted(glob.glob(os.path.join(metadata, "rebuild.*.link")))
for link in read:
    copy = os.path.join(metadata, "rebuilders", os.path.basename(link).split(".")[1], "sources", "broj", version,
                        "metadata")
    if not os.path.isfile(copy) or not filecmp.cmp(link, copy, shallow=False):
        print(f"in-toto: {os.path.relpath(copy, dist)} is not {os.path.relpath(link, dist)}")
for copy in served:
    rebuilder = os.path.relpath(copy, metadata).split(os.sep)[1]
    if not os.path.isfile(os.path.join(metadata, f"rebuild.{rebuilder}.link")):
        print(f"in-toto: {os.path.relpath(copy, dist)} is not a link of in-toto/")

if os.path.isfile(os.path.join(metadata, "apt.layout")):
    for deb in sorted(glob.glob(os.path.join(dist, f"broj_{version}_*.deb"))):
        with tempfile.TemporaryDirectory() as scratch:
            for copy in served:
                try:
                    link = Metablock.load(copy)
                    link.dump(os.path.join(scratch, FILENAME_FORMAT.format(
                        step_name=link.signed.name, keyid=link.signatures[0]["keyid"])))
                except Exception as e:
                    print(f"in-toto: {os.path.relpath(copy, dist)} is not a link: {e}")
            shutil.copy(deb, scratch)
            if why := verify(os.path.join(metadata, "apt.layout"), scratch, scratch):
                print(f"in-toto: apt-transport-in-toto refuses {os.path.basename(deb)}: {why}")
