#!/usr/bin/env python3
"""Builds the packaged pictures.

1. Writes every picture of the catalogue (and every hand-written SVG under
   assets/art/, which wins over a generated one of the same path) as SVG into
   the work folder.
2. Rasterises the SVGs whose text changed since the last run, in parallel,
   with rsvg-convert.
3. Packs atlases, re-encodes JPEG pictures and copies the rest into the
   packaged folder, removing packaged pictures that no longer exist.
4. Checks the packaged folder against the manifest: every listed file, in
   every language and brand folder, and every listed atlas sub-texture.
5. Writes the size table of the packaged files as C++ (only when it changed).
"""

import argparse
import concurrent.futures
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import catalogue  # noqa: E402

# Packaged folders this build owns (fonts and sounds are packaged elsewhere).
OWNED = ("assets-preload", "assets", "assets-en", "assets-farsi", "assets-tournaments")
# Folders whose files are loaded as folders and so are size-tested.
TABLE_PREFIXES = ("assets/", "assets-en/", "assets-farsi/", "assets-tournaments/")
JPEG_QUALITY = "88"


def expand(line):
    """Expands {a,b} and {1..4} / {00..15} groups."""
    m = re.search(r"\{([^{}]*)\}", line)
    if not m:
        return [line]
    inner = m.group(1)
    r = re.fullmatch(r"(\d+)\.\.(\d+)", inner)
    if r:
        a, b = r.group(1), r.group(2)
        width = len(a) if a.startswith("0") and len(a) > 1 else 0
        values = [str(v).zfill(width) for v in range(int(a), int(b) + 1)]
    else:
        values = inner.split(",")
    out = []
    for v in values:
        out.extend(expand(line[: m.start()] + v + line[m.end():]))
    return out


def read_manifest(path):
    files, atlas_names = [], {}
    with open(path, encoding="utf-8") as f:
        for raw in f:
            line = raw.split("#", 1)[0].strip()
            if not line:
                continue
            if ":" in line:
                left, right = (s.strip() for s in line.split(":", 1))
                names = [n for token in right.split() for n in expand(token)]
                for file in expand(left):
                    files.append(file)
                    atlas_names[file] = names
            else:
                files.extend(expand(line))
    return files, atlas_names


def write_if_changed(path, data):
    if isinstance(data, str):
        data = data.encode("utf-8")
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return False
    except OSError:
        pass
    os.makedirs(os.path.dirname(path), exist_ok=True)
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)
    return True


def copy_if_changed(src, dst):
    with open(src, "rb") as f:
        return write_if_changed(dst, f.read())


def hand_written(art_dir):
    out = {}
    if not os.path.isdir(art_dir):
        return out
    for root, _, names in os.walk(art_dir):
        for n in names:
            if not n.endswith(".svg"):
                continue
            full = os.path.join(root, n)
            rel = os.path.relpath(full, art_dir).replace(os.sep, "/")[: -len(".svg")]
            # "x.png.svg" / "x.jpg.svg" name the packaged file; plain "x.svg" is a PNG.
            if not rel.endswith((".png", ".jpg")):
                rel += ".png"
            with open(full, encoding="utf-8") as f:
                out[rel] = f.read()
    return out


class Rasteriser:
    def __init__(self, work, rsvg):
        self.work = work
        self.rsvg = rsvg
        self.state_path = os.path.join(work, "raster-state.json")
        try:
            with open(self.state_path, encoding="utf-8") as f:
                self.state = json.load(f)
        except (OSError, ValueError):
            self.state = {}
        self.jobs = []

    def request(self, key, svg_text):
        """Returns the PNG path for the SVG; queues rasterising when it changed."""
        digest = hashlib.sha256(svg_text.encode("utf-8")).hexdigest()
        svg_path = os.path.join(self.work, "svg", key + ".svg")
        png_path = os.path.join(self.work, "png", key + ".png")
        write_if_changed(svg_path, svg_text)
        if self.state.get(key) != digest or not os.path.exists(png_path):
            self.jobs.append((key, digest, svg_path, png_path))
        return png_path

    def run(self, jobs):
        def one(job):
            key, digest, svg_path, png_path = job
            os.makedirs(os.path.dirname(png_path), exist_ok=True)
            r = subprocess.run([self.rsvg, "-f", "png", "-o", png_path + ".tmp", svg_path],
                               capture_output=True, text=True)
            if r.returncode != 0:
                return key, digest, r.stderr.strip() or "rsvg-convert failed"
            os.replace(png_path + ".tmp", png_path)
            return key, digest, None

        errors = []
        with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
            for key, digest, err in pool.map(one, self.jobs):
                if err:
                    errors.append(f"{key}: {err}")
                    self.state.pop(key, None)
                else:
                    self.state[key] = digest
        write_if_changed(self.state_path, json.dumps(self.state, sort_keys=True, indent=0))
        return errors


def size_table_source(packaged):
    entries = []
    for root, _, names in os.walk(packaged):
        for n in names:
            full = os.path.join(root, n)
            rel = os.path.relpath(full, packaged).replace(os.sep, "/")
            if rel.startswith(TABLE_PREFIXES):
                entries.append((rel, os.path.getsize(full)))
    entries.sort()
    lines = [
        "// Written by tools/assets/build.py from the packaged files of this build. Do not edit.",
        '#include "engine/assets/AssetsProtection.h"',
        "",
        "const std::vector<AssetsProtection::Entry>& AssetsProtection::packagedEntries() {",
        "    static const std::vector<Entry> entries{",
    ]
    for rel, size in entries:
        lines.append(f'        {{"app:/{rel}", {size}}},')
    lines += ["    };", "    return entries;", "}", ""]
    return "\n".join(lines), len(entries)


def check_manifest(packaged, manifest):
    """What the game asks for must be packaged: 0, or 1 with each missing one named."""
    files, atlas_names = read_manifest(manifest)
    missing = [f for f in files if not os.path.isfile(os.path.join(packaged, f))]
    for desc, names in atlas_names.items():
        path = os.path.join(packaged, desc)
        try:
            with open(path, encoding="utf-8") as f:
                have = {t["name"] for t in json.load(f)["textures"]}
        except (OSError, ValueError, KeyError, TypeError):
            have = set()
        missing += [f"{desc} : {n}" for n in names if n not in have]
    for m in missing:
        print(f"asset build: missing packaged picture {m}", file=sys.stderr)
    return 1 if missing else 0


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--packaged", required=True)
    ap.add_argument("--work", required=True)
    ap.add_argument("--art", required=True, help="folder of hand-written SVG pictures")
    ap.add_argument("--manifest", required=True)
    ap.add_argument("--packer", required=True)
    ap.add_argument("--table", required=True, help="C++ file of the size table")
    ap.add_argument("--rsvg", default="rsvg-convert")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 4)
    ap.add_argument("--stamp")
    ap.add_argument("--check-only", action="store_true",
                    help="only check an already packaged folder against the manifest")
    args = ap.parse_args()
    if args.check_only:
        return check_manifest(args.packaged, args.manifest)

    pictures = catalogue.pictures()
    pictures.update(hand_written(args.art))
    atlases = catalogue.atlases()

    ras = Rasteriser(args.work, args.rsvg)
    pngs = {rel: ras.request("file/" + rel, svg) for rel, svg in pictures.items()}
    atlas_pngs = {desc: {name: ras.request(f"atlas/{desc}/{name}", svg) for name, svg in parts.items()}
                  for desc, parts in atlases.items()}
    changed_keys = {j[0] for j in ras.jobs}
    errors = ras.run(args.jobs)
    if errors:
        for e in errors:
            print("asset build: " + e, file=sys.stderr)
        return 1

    produced = set()
    for rel, png in pngs.items():
        dst = os.path.join(args.packaged, rel)
        produced.add(rel)
        if rel.endswith(".jpg"):
            if "file/" + rel in changed_keys or not os.path.exists(dst):
                os.makedirs(os.path.dirname(dst), exist_ok=True)
                r = subprocess.run([args.packer, "jpeg", png, dst + ".tmp", JPEG_QUALITY], capture_output=True, text=True)
                if r.returncode != 0:
                    print(f"asset build: {rel}: {r.stderr.strip()}", file=sys.stderr)
                    return 1
                os.replace(dst + ".tmp", dst)
        else:
            copy_if_changed(png, dst)
    for desc, parts in atlas_pngs.items():
        image = desc[: -len(".json")] + ".png"
        produced.update((desc, image))
        dst_json = os.path.join(args.packaged, desc)
        dst_png = os.path.join(args.packaged, image)
        stale = any(f"atlas/{desc}/{n}" in changed_keys for n in parts)
        if stale or not os.path.exists(dst_json) or not os.path.exists(dst_png):
            os.makedirs(os.path.dirname(dst_png), exist_ok=True)
            work_png = os.path.join(args.work, "atlas-out", image)
            work_json = os.path.join(args.work, "atlas-out", desc)
            os.makedirs(os.path.dirname(work_png), exist_ok=True)
            r = subprocess.run([args.packer, "atlas", work_png, work_json] +
                               [f"{n}={p}" for n, p in sorted(parts.items())], capture_output=True, text=True)
            if r.returncode != 0:
                print(f"asset build: {desc}: {r.stderr.strip()}", file=sys.stderr)
                return 1
            copy_if_changed(work_png, dst_png)
            copy_if_changed(work_json, dst_json)

    # Pictures that no longer exist leave the packaged folder.
    for top in OWNED:
        base = os.path.join(args.packaged, top)
        for root, _, names in os.walk(base):
            for n in names:
                rel = os.path.relpath(os.path.join(root, n), args.packaged).replace(os.sep, "/")
                if rel not in produced:
                    os.remove(os.path.join(root, n))

    if check_manifest(args.packaged, args.manifest) != 0:
        return 1

    source, count = size_table_source(args.packaged)
    write_if_changed(args.table, source)
    if args.stamp:
        with open(args.stamp, "w", encoding="utf-8") as f:
            f.write(f"{len(produced)} pictures, {count} size-table entries\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
