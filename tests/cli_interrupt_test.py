#!/usr/bin/env python3
"""Ctrl-C while two workers of lectavo-convert are busy with large decks.

Usage: cli_interrupt_test.py LECTAVO_CONVERT LECTAVO_DECKWRITER

The interrupt comes once the first deck is being converted (its path is on standard output).
Every worker stops after its current slide: the command ends with "Stopped!" and status 130,
each output that exists is whole, some were never written, and no temporary file is left.
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile

COPIES = 8


def main(argv):
    exe, deckwriter = argv[1], argv[2]
    failures = []
    with tempfile.TemporaryDirectory(prefix="lectavo-cli-interrupt-") as work:
        deck = os.path.join(work, "big.pptx")
        subprocess.run([deckwriter, "--generate", "5000", "6", deck], check=True, timeout=300)
        decks = []
        for i in range(COPIES):
            decks.append(os.path.join(work, "deck-%d.pptx" % i))
            shutil.copyfile(deck, decks[-1])
        reference = os.path.join(work, "reference")
        subprocess.run([exe, "-o", reference, deck], check=True, capture_output=True, timeout=300)
        with open(os.path.join(reference, "big.txt"), "rb") as f:
            whole = f.read()

        out = os.path.join(work, "out")
        child = subprocess.Popen([exe, "-j", "2", "-o", out] + decks,
                                 stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        first = child.stdout.readline()
        child.send_signal(signal.SIGINT)
        rest, errors = child.communicate(timeout=300)
        stdout = (first + rest).decode()

        if child.returncode != 130:
            failures.append("status %d, not 130 (stderr %r)" % (child.returncode, errors))
        if not stdout.endswith("Stopped!\n"):
            failures.append("standard output does not end with Stopped!: %r" % stdout)
        written = sorted(os.listdir(out)) if os.path.isdir(out) else []
        leftovers = [n for n in written if not n.endswith(".txt")]
        if leftovers:
            failures.append("temporary files left behind: %s" % leftovers)
        for name in written:
            with open(os.path.join(out, name), "rb") as f:
                if f.read() != whole:
                    failures.append("%s is not whole" % name)
        if len([n for n in written if n.endswith(".txt")]) >= COPIES:
            failures.append("every deck was written: the interrupt stopped nothing")

        print("interrupted with %d of %d decks written" % (len(written), COPIES))
    for line in failures:
        print("FAIL " + line)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
