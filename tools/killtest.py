#!/usr/bin/env python3
"""Kills the game at random moments of scripted play and checks the saves after each kill.

Each round plays the player's next level in brixel-sim on one data folder per worker (so player
data keeps changing: wins, stars, stock), and sends SIGKILL at a random moment. Then:
  - prefsData.txt and host_prefs.json, when present, parse, and so does the player record;
  - everything a state line reported as won before the kill is in the record (next level beyond
    it, its stars entry);
  - every level before the next level has its stars entry;
  - the next start leaves no temporary file ("NAME.tmp-PID-N") behind.
usage: killtest.py SIM KILLS [WORKERS]
"""
import json
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

TEMP = re.compile(r"\.tmp-\d+-\d+$")
EMPTY_SCRIPT = os.path.join(tempfile.gettempdir(), "brixel-killtest-empty.txt")


def record_of(folder):
    """The player record from prefsData.txt, or raises with the reason."""
    path = os.path.join(folder, "prefsData.txt")
    if not os.path.exists(path):
        return None
    with open(path, encoding="utf-8") as f:
        model = json.load(f)
    for entry in model.get("StringData") or []:
        if entry.get("Key") == "user_GamePrefs":
            return json.loads(entry["Value"])
    return None


def check(folder, reported_wins):
    problems = []
    try:
        record = record_of(folder)
    except Exception as e:  # noqa: BLE001 - any failure to parse is the finding
        return ["prefsData.txt does not parse: %s" % e], None
    hp = os.path.join(folder, "host_prefs.json")
    if os.path.exists(hp):
        try:
            with open(hp, encoding="utf-8") as f:
                json.load(f)
        except Exception as e:  # noqa: BLE001
            problems.append("host_prefs.json does not parse: %s" % e)
    if record is None:
        if reported_wins:
            problems.append("wins %s reported but no record" % sorted(reported_wins))
        return problems, None
    nxt = record.get("nextLevel", 0)
    stars = record.get("levelStars", {})
    for level in reported_wins:
        if nxt <= level:
            problems.append("level %d reported won, next level is %d" % (level, nxt))
        if str(level) not in stars:
            problems.append("level %d reported won, no stars entry" % level)
    for level in range(1, max(nxt, 1)):
        if str(level) not in stars:
            problems.append("level %d is passed (next %d) but has no stars" % (level, nxt))
    return problems, record


LEVELS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Levels")


def board_size(level):
    with open(os.path.join(LEVELS, "%d.json" % level), encoding="utf-8") as f:
        d = json.load(f)
    return d["width"], d["height"]


def easy_level(level, path):
    """Level 1's board as level `level` with a goal random taps reach: wins happen in most rounds,
    and the remaining moves are paid out after the win (a second save of the same win)."""
    with open(os.path.join(LEVELS, "1.json"), encoding="utf-8") as f:
        d = json.load(f)
    d.update(id=level, limit=40, isGuide=False, guideSetups=[], awardBoostersWithRemainingMoves=True,
             availableColors=["ColorBlock1", "ColorBlock2"], score1=20, score2=200, score3=600,
             goals=[{"$type": "Tessel.Game.Common.CollectBlockGoal", "blockType": "Block1", "amount": 6}])
    with open(path, "w", encoding="utf-8") as f:
        json.dump(d, f)


def script(rng, level):
    width, height = board_size(1)
    lines = []
    for _ in range(80):
        lines.append("tap %d %d" % (rng.randrange(width), rng.randrange(height)))
        lines.append("idle")
        lines.append("state")
    return "\n".join(lines) + "\n"


class Worker:
    def __init__(self, sim, index, kills, stats):
        self.sim, self.index, self.kills, self.stats = sim, index, kills, stats
        self.folder = tempfile.mkdtemp(prefix="brixel-kill-%d-" % index)
        self.level_file = self.folder + ".level.json"
        self.rng = random.Random(1000 + index)
        self.reported = set()
        self.window = 0.6  # kill moments are drawn from (0.01 s, window)
        self.lengths = []  # seconds taken by the last rounds that ended before their kill

    def run(self):
        # A worker that stops on an error (the simulator missing or not runnable) is a failed
        # run, not a quiet one with fewer rounds.
        try:
            self.rounds()
        except Exception as e:  # noqa: BLE001 - whatever stopped it is the finding
            with self.stats["lock"]:
                self.stats["problems"].append((self.folder, -1, ["worker %d stopped: %r" % (self.index, e)]))
            print("worker %d stopped: %r" % (self.index, e), flush=True)

    def rounds(self):
        for n in range(self.kills):
            record = record_of(self.folder) if os.path.exists(os.path.join(self.folder, "prefsData.txt")) else None
            level = (record or {}).get("nextLevel", 0) or 1
            easy_level(level, self.level_file)
            cmd = [self.sim, "--level", self.level_file, "--seed", str(self.rng.randrange(1 << 30)),
                   "--data-dir", self.folder, "--script", "-"]
            env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
            p = subprocess.Popen(cmd, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                 env=env, text=True)
            out, ended = [], []
            start = time.monotonic()

            def read():
                out.extend(p.stdout)
                ended.append(time.monotonic())

            reader = threading.Thread(target=read)
            reader.start()
            try:
                p.stdin.write(script(self.rng, level))
                p.stdin.close()
            except BrokenPipeError:
                pass
            time.sleep(self.rng.uniform(0.01, self.window))
            killed = p.poll() is None
            if killed:
                p.send_signal(signal.SIGKILL)
            p.wait()
            reader.join()
            if not killed and ended:
                # Kill moments are drawn over most of a round as long as rounds now take, so that
                # most land mid-play however fast the simulator has become.
                self.lengths = (self.lengths + [ended[0] - start])[-20:]
                self.window = max(0.05, min(0.6, 0.9 * sorted(self.lengths)[len(self.lengths) // 2]))
            for line in out:
                try:
                    state = json.loads(line)
                except ValueError:
                    continue
                if state.get("outcome") == "won":
                    self.reported.add(level)
            problems, _ = check(self.folder, self.reported)
            # The next start sweeps what a cut-off write left; none may survive it.
            subprocess.run([self.sim, "--level", "1", "--data-dir", self.folder, "--script", EMPTY_SCRIPT],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
            left = [f for f in os.listdir(self.folder) if TEMP.search(f)]
            if left:
                problems.append("temporary files left after a start: %s" % left)
            with self.stats["lock"]:
                self.stats["rounds"] += 1
                self.stats["kills"] += int(killed)
                if problems:
                    self.stats["problems"].append((self.folder, n, problems))
                    print("worker %d round %d: %s" % (self.index, n, "; ".join(problems)), flush=True)
        rec = record_of(self.folder) or {}
        with self.stats["lock"]:
            self.stats["levels"].append(rec.get("nextLevel", 1))


def main():
    sim = sys.argv[1]
    open(EMPTY_SCRIPT, "w").close()
    kills = int(sys.argv[2])
    workers = int(sys.argv[3]) if len(sys.argv) > 3 else 4
    stats = {"lock": threading.Lock(), "rounds": 0, "kills": 0, "problems": [], "levels": []}
    per = [kills // workers + (1 if i < kills % workers else 0) for i in range(workers)]
    crew = [Worker(sim, i, per[i], stats) for i in range(workers)]
    threads = [threading.Thread(target=w.run) for w in crew]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    print("killtest: %d rounds, %d killed mid-play, %d with problems; next levels reached: %s"
          % (stats["rounds"], stats["kills"], len(stats["problems"]), stats["levels"]))
    if stats["rounds"] != kills:
        print("killtest: %d of %d rounds ran" % (stats["rounds"], kills))
    # The data folders stay for a look when a check found something; otherwise they go.
    if not any(n >= 0 for _, n, _ in stats["problems"]):
        for w in crew:
            shutil.rmtree(w.folder, ignore_errors=True)
            if os.path.exists(w.level_file):
                os.remove(w.level_file)
    sys.exit(1 if stats["problems"] or stats["rounds"] != kills else 0)


if __name__ == "__main__":
    main()
