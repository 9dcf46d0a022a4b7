"""Writes the game's sounds into <packaged>/sfx/: each recipe of recipes.py
rendered at 44.1 kHz, 16-bit mono, as WAV, or through the MP3 encoder for the
names that end in .mp3. A file whose bytes would not change is left alone, so
a rebuild touches only what changed. Standard library only (and the encoder).

  build.py --packaged DIR --work DIR --lame PATH [--only NAME ...] [--stamp FILE]
  build.py --list
"""
import argparse
import io
import os
import subprocess
import sys
import wave
from concurrent.futures import ProcessPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import recipes  # noqa: E402
from synth import SR  # noqa: E402


def wav_bytes(samples):
    frames = bytearray()
    for v in samples:
        x = int(round(max(-1.0, min(1.0, v)) * 32767))
        frames += x.to_bytes(2, "little", signed=True)
    buf = io.BytesIO()
    with wave.open(buf, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(bytes(frames))
    return buf.getvalue()


def write_if_changed(path, data):
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return False
    except FileNotFoundError:
        pass
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)
    return True


def render(job):
    name, packaged, work, lame = job
    entry = next(e for e in recipes.SOUNDS if e[0] == name)
    _, recipe, peak = entry
    track = recipe().normalise(peak)
    data = wav_bytes(track.s)
    out = os.path.join(packaged, "sfx", name)
    if name.endswith(".mp3"):
        src = os.path.join(work, name[:-4] + ".wav")
        dst = os.path.join(work, name)
        write_if_changed(src, data)
        # Constant bit rate, mono, no replay-gain scan: the same input gives the same bytes.
        subprocess.run([lame, "--quiet", "--noreplaygain", "-m", "m", "-b", "96", "-q", "2", src, dst],
                       check=True)
        with open(dst, "rb") as f:
            data = f.read()
    return name, write_if_changed(out, data), len(track.s) / SR


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--list", action="store_true", help="print the file names and stop")
    ap.add_argument("--packaged")
    ap.add_argument("--work")
    ap.add_argument("--lame")
    ap.add_argument("--only", nargs="*")
    ap.add_argument("--stamp")
    ap.add_argument("--jobs", type=int, default=4)
    a = ap.parse_args()
    if a.list:
        print(";".join(e[0] for e in recipes.SOUNDS))
        return
    if not (a.packaged and a.work and a.lame):
        ap.error("--packaged, --work and --lame are needed")
    os.makedirs(os.path.join(a.packaged, "sfx"), exist_ok=True)
    os.makedirs(a.work, exist_ok=True)
    names = [e[0] for e in recipes.SOUNDS if not a.only or e[0] in a.only]
    unknown = set(a.only or []) - set(names)
    if unknown:
        sys.exit("unknown sound: " + ", ".join(sorted(unknown)))
    jobs = [(n, a.packaged, a.work, a.lame) for n in names]
    with ProcessPoolExecutor(max_workers=max(1, a.jobs)) as pool:
        results = list(pool.map(render, jobs))
    written = [n for n, changed, _ in results if changed]
    for n in names:
        if not os.path.getsize(os.path.join(a.packaged, "sfx", n)):
            sys.exit("empty sound file: " + n)
    print("sounds: %d packaged, %d written" % (len(names), len(written)))
    if a.stamp:
        with open(a.stamp, "w") as f:
            f.write("\n".join(names) + "\n")


if __name__ == "__main__":
    main()
