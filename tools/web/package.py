#!/usr/bin/python3
"""Packs the browser build's data and writes its manifest.

  package.py --root REPO --native BUILD --out build-web    the data package
  package.py --manifest --out build-web                    manifest.json (sizes and checksums)

The data package holds what the game reads at run time, at the paths the web build was compiled
for: the source assets at /assets (without the files only the tools read), the compiled ones
(packed tables, encrypted files) at /build-assets and the UI font at /fonts/ui.ttf. For the
download size two things differ from the desktop's files:
  * the font is the desktop's CJK font cut down to the characters the game can show (the
    language file, the texts in the code, printable ASCII);
  * the sound clips are stored as IMA ADPCM (4 bits a sample instead of 16, which SDL decodes
    itself), a quarter of their size.
"""
import argparse
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import wave

FONT = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
FONT_LICENCE = "/usr/share/doc/fonts-wqy-microhei/copyright"
# Read only by the tools (or the desktop's compiled copies shadow them).
SKIP_FILES = {"ART.md", "SOUNDS.md", "Data/GameConfig.proto", "Data/GameConfig.textproto", "Data/Lang.plist"}

STEPS = [7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 21, 23, 25, 28, 31, 34, 37, 41, 45, 50, 55, 60, 66, 73,
         80, 88, 97, 107, 118, 130, 143, 157, 173, 190, 209, 230, 253, 279, 307, 337, 371, 408, 449, 494,
         544, 598, 658, 724, 796, 876, 963, 1060, 1166, 1282, 1411, 1552, 1707, 1878, 2066, 2272, 2499,
         2749, 3024, 3327, 3660, 4026, 4428, 4871, 5358, 5894, 6484, 7132, 7845, 8630, 9493, 10442, 11487,
         12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767]
INDEX_SHIFT = [-1, -1, -1, -1, 2, 4, 6, 8]
BLOCK_ALIGN = 1024                        # bytes per block, mono
BLOCK_FRAMES = (BLOCK_ALIGN - 4) * 2 + 1  # the header's sample plus two a byte


def ima_adpcm_wav(src_path, dst_path):
    """Rewrites a 16-bit mono PCM WAV as IMA ADPCM; returns False (and copies) for other formats."""
    with wave.open(src_path, "rb") as w:
        if w.getsampwidth() != 2 or w.getnchannels() != 1:
            shutil.copyfile(src_path, dst_path)
            return False
        rate = w.getframerate()
        frames = w.readframes(w.getnframes())
    samples = list(struct.unpack("<%dh" % (len(frames) // 2), frames))
    count = len(samples)
    if count == 0:
        shutil.copyfile(src_path, dst_path)
        return False
    # Whole blocks only: the last is filled up with its final sample (at most 46 ms of it).
    pad = (-count) % BLOCK_FRAMES if count % BLOCK_FRAMES != 0 else 0
    samples += [samples[-1]] * pad
    out = bytearray()
    index = 0
    for start in range(0, len(samples), BLOCK_FRAMES):
        block = samples[start:start + BLOCK_FRAMES]
        pred = block[0]
        out += struct.pack("<hBB", pred, index, 0)
        nibbles = []
        for s in block[1:]:
            step = STEPS[index]
            diff = s - pred
            nib = 0
            if diff < 0:
                nib = 8
                diff = -diff
            delta = step >> 3
            if diff >= step:
                nib |= 4
                diff -= step
                delta += step
            if diff >= step >> 1:
                nib |= 2
                diff -= step >> 1
                delta += step >> 1
            if diff >= step >> 2:
                nib |= 1
                delta += step >> 2
            pred = pred - delta if nib & 8 else pred + delta
            pred = max(-32768, min(32767, pred))
            index = max(0, min(88, index + INDEX_SHIFT[nib & 7]))
            nibbles.append(nib)
        for i in range(0, len(nibbles), 2):
            out.append(nibbles[i] | (nibbles[i + 1] << 4))
    fmt = struct.pack("<HHIIHHHH", 0x11, 1, rate, rate * BLOCK_ALIGN // BLOCK_FRAMES, BLOCK_ALIGN, 4, 2,
                      BLOCK_FRAMES)
    fact = struct.pack("<I", count)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"fact" + struct.pack("<I", 4) + fact
    body += b"data" + struct.pack("<I", len(out)) + bytes(out)
    with open(dst_path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", len(body)) + body)
    return True


def shown_characters(root):
    """Every character the game may draw: the language file, string literals in the code, ASCII."""
    chars = set(chr(c) for c in range(0x20, 0x7F))
    chars |= set("，。、！？；：（）「」『』“”‘’《》〈〉【】…—·×％＋－")
    with open(os.path.join(root, "assets/Data/Lang.plist"), encoding="utf-8") as f:
        chars |= set(f.read())
    for folder in ("src", "app"):
        for dirpath, _, files in os.walk(os.path.join(root, folder)):
            for name in files:
                if name.endswith((".cpp", ".h")):
                    with open(os.path.join(dirpath, name), encoding="utf-8", errors="replace") as f:
                        for literal in re.findall(r'"((?:[^"\\\n]|\\.)*)"', f.read()):
                            chars |= set(literal)
    return {c for c in chars if c.isprintable() and c != "\ufffd"}


def subset_font(root, dst):
    from fontTools import subset
    from fontTools.ttLib import TTFont

    # The face the desktop build uses (fontconfig's first match for Chinese sans, face 0).
    font = TTFont(FONT, fontNumber=0)
    options = subset.Options()
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.hinting = True  # FreeType draws it as on the desktop
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in shown_characters(root)])
    subsetter.subset(font)
    font.save(dst)


def package(args):
    stage = os.path.join(args.out, "stage")
    shutil.rmtree(stage, ignore_errors=True)
    assets = os.path.join(args.root, "assets")
    converted = 0
    for dirpath, _, files in os.walk(assets):
        for name in files:
            rel = os.path.relpath(os.path.join(dirpath, name), assets)
            if rel in SKIP_FILES:
                continue
            dst = os.path.join(stage, "assets", rel)
            os.makedirs(os.path.dirname(dst), exist_ok=True)
            if name.endswith(".wav"):
                converted += ima_adpcm_wav(os.path.join(dirpath, name), dst)
            else:
                shutil.copyfile(os.path.join(dirpath, name), dst)
    built = os.path.join(args.native, "assets")
    if not os.path.isdir(built):
        sys.exit("web: the native build has no compiled assets in %s" % built)
    shutil.copytree(built, os.path.join(stage, "build-assets"))
    os.makedirs(os.path.join(stage, "fonts"))
    subset_font(args.root, os.path.join(stage, "fonts", "ui.ttf"))
    shutil.copyfile(FONT_LICENCE, os.path.join(stage, "fonts", "ui.LICENSE"))
    shutil.copyfile(FONT_LICENCE, os.path.join(args.out, "font-LICENSE.txt"))
    packager = "/usr/share/emscripten/tools/file_packager.py"
    subprocess.run([sys.executable, packager, os.path.join(args.out, "brixel.data"), "--preload",
                    stage + "@/", "--js-output=" + os.path.join(args.out, "brixel-data.js")],
                   check=True, stdout=subprocess.DEVNULL)
    print("web: data packed (%d sound clips as IMA ADPCM, font %d bytes)" %
          (converted, os.path.getsize(os.path.join(stage, "fonts", "ui.ttf"))), file=sys.stderr)


def fnv1a(path):
    h = 0x811C9DC5
    with open(path, "rb") as f:
        data = f.read()
    for b in data:
        h = ((h ^ b) * 0x01000193) & 0xFFFFFFFF
    return "%08x" % h


def manifest(args):
    def entry(name):
        path = os.path.join(args.out, name)
        return {"name": name, "size": os.path.getsize(path), "fnv1a": fnv1a(path)}

    m = {"wasm": entry("brixel.wasm"), "data": entry("brixel.data"), "script": "brixel.js",
         "dataLoader": "brixel-data.js"}
    with open(os.path.join(args.out, "manifest.json"), "w") as f:
        json.dump(m, f, indent=1)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--root")
    p.add_argument("--native")
    p.add_argument("--out", required=True)
    p.add_argument("--manifest", action="store_true")
    args = p.parse_args()
    if args.manifest:
        manifest(args)
    else:
        package(args)


if __name__ == "__main__":
    main()
