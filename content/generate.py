#!/usr/bin/env python3
"""Regenerates the resource folders "res" and "resui" from the sources in content/.

Usage: python3 content/generate.py [--out DIR] [--only MODULE[,MODULE...]]

Every module in content/gen/ that defines `generate(ctx)` runs, in the order of
MODULE_ORDER below (modules not listed there run afterwards, sorted by name).
Modules write through the context only, so the driver knows every file and can
write content/manifest.sha256: one "# <module>" line per module followed by one
"<sha256>  <path>" line per file it wrote, sorted.

A full run empties res/ and resui/ first. With --only, only the named modules run:
their manifest sections are replaced, the files they no longer make are deleted,
and every other module's files and sections stay as they are.

The output must be a pure function of the sources: no time stamps, no
unseeded randomness, JSON with sorted keys, fixed encoder serial numbers.
"""
import argparse
import hashlib
import importlib
import json
import os
import pkgutil
import shutil
import sys

CONTENT_DIR = os.path.dirname(os.path.abspath(__file__))
REPO_DIR = os.path.dirname(CONTENT_DIR)
sys.path.insert(0, CONTENT_DIR)

# Data first (the other modules read the tables through ctx.shared), then
# maps, texts and scripts, the slow sound synthesis, then the art.
MODULE_ORDER = [
    "data_tables",
    "maps",
    "texts",
    "scripts",
    "sounds",
    "fonts",
    "pictures",
    "armatures",
    "layouts",
]

MANIFEST = os.path.join(CONTENT_DIR, "manifest.sha256")


class Context:
    """What every generator module gets.

    res_dir / resui_dir: absolute output folders.
    shared: a dict modules use to pass design data along (e.g. the maps module
            stores which enemy ids and decoration names it used).
    write_bytes / write_text / write_json: deterministic writers taking a path
            relative to the repo root's output folder, e.g. ("res", "data/x.json").
    """

    def __init__(self, out_root):
        self.out_root = out_root
        self.res_dir = os.path.join(out_root, "res")
        self.resui_dir = os.path.join(out_root, "resui")
        self.content_dir = CONTENT_DIR
        self.shared = {}
        self.written = {}  # "res/data/x.json" -> sha256
        self.owner = {}    # "res/data/x.json" -> module name
        self.module = None

    def path(self, root, rel):
        if root not in ("res", "resui"):
            raise ValueError("root must be 'res' or 'resui', got %r" % root)
        rel = rel.replace("\\", "/").lstrip("/")
        if ".." in rel.split("/"):
            raise ValueError("path escapes the output folder: %r" % rel)
        return root + "/" + rel

    def write_bytes(self, root, rel, data):
        key = self.path(root, rel)
        if key in self.written:
            raise RuntimeError("file generated twice: " + key)
        full = os.path.join(self.out_root, key)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as f:
            f.write(data)
        self.written[key] = hashlib.sha256(data).hexdigest()
        self.owner[key] = self.module
        return full

    def write_text(self, root, rel, text):
        return self.write_bytes(root, rel, text.encode("utf-8"))

    def write_json(self, root, rel, obj, indent=1):
        text = json.dumps(obj, ensure_ascii=False, indent=indent, sort_keys=True)
        return self.write_text(root, rel, text + "\n")

    def register(self, root, rel):
        """Records a file a module produced with an external tool (sox, oggenc)."""
        key = self.path(root, rel)
        if key in self.written:
            raise RuntimeError("file generated twice: " + key)
        with open(os.path.join(self.out_root, key), "rb") as f:
            self.written[key] = hashlib.sha256(f.read()).hexdigest()
        self.owner[key] = self.module


def discover_modules():
    names = sorted(m.name for m in pkgutil.iter_modules([os.path.join(CONTENT_DIR, "gen")])
                   if not m.name.startswith("_"))
    ordered = [n for n in MODULE_ORDER if n in names]
    ordered += [n for n in names if n not in MODULE_ORDER]
    mods = []
    for n in ordered:
        mod = importlib.import_module("gen." + n)
        if hasattr(mod, "generate"):
            mods.append((n, mod))
    return mods


def read_manifest(path):
    """{module: {path: sha256}} from a manifest file (empty when there is none)."""
    sections = {}
    if not os.path.exists(path):
        return sections
    current = None
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("# "):
                current = sections.setdefault(line[2:], {})
            elif line and current is not None:
                digest, rel = line.split("  ", 1)
                current[rel] = digest
    return sections


def write_manifest(sections, path):
    lines = []
    for module in sorted(sections):
        lines.append("# %s\n" % module)
        lines.extend("%s  %s\n" % (h, k) for k, h in sorted(sections[module].items()))
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.writelines(lines)


def sections_of(ctx):
    sections = {}
    for key, digest in ctx.written.items():
        sections.setdefault(ctx.owner[key], {})[key] = digest
    return sections


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=REPO_DIR,
                    help="folder that receives res/ and resui/ (default: the repo root)")
    ap.add_argument("--only", default="",
                    help="comma-separated module names: run only these, update their part of the manifest")
    ap.add_argument("--no-manifest", action="store_true")
    args = ap.parse_args(argv)

    out = os.path.abspath(args.out)
    ctx = Context(out)
    only = [s for s in args.only.split(",") if s]
    if not only:
        # A full run starts from empty folders so stale files cannot linger.
        for d in (ctx.res_dir, ctx.resui_dir):
            if os.path.isdir(d):
                shutil.rmtree(d)
    os.makedirs(ctx.res_dir, exist_ok=True)
    os.makedirs(ctx.resui_dir, exist_ok=True)

    modules = discover_modules()
    unknown = [n for n in only if n not in [m for m, _ in modules]]
    if unknown:
        print("generate: no module named %s" % ", ".join(unknown), file=sys.stderr)
        return 2
    ran = []
    for name, mod in modules:
        if only and name not in only:
            continue
        print("generate: %s" % name, flush=True)
        ctx.module = name
        mod.generate(ctx)
        ran.append(name)

    if args.no_manifest:
        return 0
    manifest = MANIFEST if out == REPO_DIR else os.path.join(out, "manifest.sha256")
    sections = sections_of(ctx)
    if only:
        old = read_manifest(manifest)
        for name in ran:
            for rel in sorted(set(old.get(name, {})) - set(sections.get(name, {}))):
                stale = os.path.join(out, rel)
                if os.path.exists(stale):
                    os.remove(stale)
                    print("generate: removed stale %s" % rel)
            old.pop(name, None)
        for name in ran:
            if name in sections:
                old[name] = sections[name]
        sections = old
    for name in ran:
        sections.setdefault(name, {})
    write_manifest(sections, manifest)
    count = sum(len(v) for v in sections.values())
    print("generate: %d files in %s" % (count, os.path.relpath(manifest, REPO_DIR)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
