#!/usr/bin/env python3
"""Records the seeds of fuzz_game_replies: the replies the stand-in game server sends on
the demo roads (the established account into the city, the new account's opening), a few
of each kind, as the target's inputs (four bytes of message id, then the record) in
fuzz/corpus/game_replies/seed-<kind>-<n>.

The recording is the target's own (GC_RECORD_REPLIES): it needs a built replay program
or fuzz target. Seeds are replaced; files that are not seeds (regress-*) are left alone.
    python3 fuzz/record_replies.py [PROGRAM]
PROGRAM defaults to build/ci/fuzz/replay_game_replies, else build/fuzz/fuzz/fuzz_game_replies.
"""
import glob
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
OUT = os.path.join(HERE, "corpus", "game_replies")
CANDIDATES = [os.path.join(ROOT, "build", "ci", "fuzz", "replay_game_replies"),
              os.path.join(ROOT, "build", "fuzz", "fuzz", "fuzz_game_replies")]


def main():
    program = sys.argv[1] if len(sys.argv) > 1 else next((p for p in CANDIDATES if os.path.exists(p)), None)
    if not program or not os.path.exists(program):
        sys.exit("record_replies.py: build replay_game_replies (or fuzz_game_replies) first")
    os.makedirs(OUT, exist_ok=True)
    for old in glob.glob(os.path.join(OUT, "seed-*")):
        os.remove(old)
    env = dict(os.environ, GC_RECORD_REPLIES=OUT)
    # The replay program wants an input to replay; the recording exits before it.
    done = subprocess.run([program, os.path.join(HERE, "README.md")], env=env, cwd=ROOT)
    if done.returncode != 0:
        sys.exit("record_replies.py: the recording failed (%d)" % done.returncode)
    print("%d seeds in %s" % (len(glob.glob(os.path.join(OUT, "seed-*"))), OUT))


if __name__ == "__main__":
    main()
