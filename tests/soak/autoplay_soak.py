#!/usr/bin/env python3
"""A short soak of the whole program: for each seed, plays whole matches with
the scripted player (cornhole --headless --autoplay N --seed S) in a scratch
data folder, then checks that the summary the run printed agrees with the saved
record (cornhole save show): coins, wins, losses, tournaments, missions. A
second, shorter run on the same folder checks that the counters carry on from
the saved record. Every event journal left in the folder must hold whole JSON
lines only and stay under its cap.

Run by ctest as soak.autoplay (label "soak", sanitizer builds):
    autoplay_soak.py CORNHOLE [--matches 20] [--resume 3] [--seeds 1 2]
Exits 0 when every check holds, 1 with the reasons otherwise.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

JOURNAL_CAP = 1048576  # content/services.json: journalMaxBytes
RUN_TIMEOUT = 1800     # seconds; a run that takes longer is stuck


def run(command, what):
    try:
        done = subprocess.run(command, capture_output=True, text=True, timeout=RUN_TIMEOUT)
    except subprocess.TimeoutExpired:
        return None, f"{what}: no end after {RUN_TIMEOUT} s"
    if done.returncode != 0:
        tail = "\n".join(done.stderr.splitlines()[-40:])
        return None, f"{what}: exit code {done.returncode}\n{tail}"
    for marker in ("runtime error:", "ERROR: AddressSanitizer", "ERROR: LeakSanitizer"):
        if marker in done.stderr:
            return None, f"{what}: sanitizer report ({marker})\n{done.stderr[-4000:]}"
    return done.stdout, None


def last_json_line(text):
    for line in reversed(text.splitlines()):
        line = line.strip()
        if line.startswith("{"):
            try:
                return json.loads(line)
            except json.JSONDecodeError:
                return None
    return None


def missions_cleared(record):
    return sum(sum(1 for flag in value if flag is True)
               for key, value in record.items()
               if key.endswith("MissionClearArray") and isinstance(value, list))


def check_journals(folder, problems, what):
    for name in sorted(os.listdir(folder)):
        if not (name.endswith(".jsonl") or name.endswith(".jsonl.1")):
            continue
        path = os.path.join(folder, name)
        size = os.path.getsize(path)
        if size > JOURNAL_CAP:
            problems.append(f"{what}: {name} holds {size} bytes, over the cap of {JOURNAL_CAP}")
        with open(path, "rb") as journal:
            data = journal.read()
        if data and not data.endswith(b"\n"):
            problems.append(f"{what}: {name} ends inside a line")
        for number, line in enumerate(data.splitlines(), 1):
            try:
                if not isinstance(json.loads(line), dict):
                    raise ValueError("not an object")
            except ValueError:
                problems.append(f"{what}: {name} line {number} is not one JSON object: {line[:120]!r}")
                break


def play(cornhole, folder, matches, seed, what, problems):
    data = os.path.join(folder, "data")
    command = [cornhole, "--headless", "--autoplay", str(matches), "--seed", str(seed),
               "--data-dir", data, "--config-dir", os.path.join(folder, "config")]
    output, error = run(command, what)
    if error:
        problems.append(error)
        return None, None
    summary = last_json_line(output)
    if summary is None:
        problems.append(f"{what}: no summary line in the output")
        return None, None
    shown, error = run([cornhole, "save", "show", "--data-dir", data], f"{what}: save show")
    if error:
        problems.append(error)
        return summary, None
    record = last_json_line(shown)
    if record is None:
        problems.append(f"{what}: save show printed no record")
    check_journals(data, problems, what)
    return summary, record


def agree(what, problems, pairs):
    for name, printed, saved in pairs:
        if printed != saved:
            problems.append(f"{what}: {name}: the summary says {printed}, the saved record {saved}")


def soak(cornhole, seed, matches, resume):
    problems = []
    with tempfile.TemporaryDirectory(prefix="cornhole_soak_") as folder:
        what = f"seed {seed}, {matches} matches"
        summary, record = play(cornhole, folder, matches, seed, what, problems)
        if summary is None or record is None:
            return problems
        agree(what, problems, [
            ("matches played", summary.get("matches"), matches),
            ("won + lost + bonus", summary.get("won", 0) + summary.get("lost", 0) + summary.get("bonus", 0),
             summary.get("matches")),
            ("coins", summary.get("softCurrency"), record.get("softCurrency")),
            ("wins", summary.get("won"), record.get("gameWonCount")),
            ("losses", summary.get("lost"), record.get("gameLostCount")),
        ])
        if "tournaments" in summary:
            agree(what, problems, [("tournaments", summary["tournaments"], record.get("tournamentDoneCount"))])
        if "missionsClaimed" in summary:
            agree(what, problems, [("missions claimed", summary["missionsClaimed"], missions_cleared(record))])
        if resume <= 0:
            return problems

        what = f"seed {seed}, {resume} more matches on the same folder"
        later, after = play(cornhole, folder, resume, seed + 1000, what, problems)
        if later is None or after is None:
            return problems
        agree(what, problems, [
            ("coins", later.get("softCurrency"), after.get("softCurrency")),
            ("wins", record.get("gameWonCount", 0) + later.get("won", 0), after.get("gameWonCount")),
            ("losses", record.get("gameLostCount", 0) + later.get("lost", 0), after.get("gameLostCount")),
            ("sessions", record.get("sessionCount", 0) + 1, after.get("sessionCount")),
        ])
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("cornhole")
    parser.add_argument("--matches", type=int, default=20)
    parser.add_argument("--resume", type=int, default=3)
    parser.add_argument("--seeds", type=int, nargs="+", default=[1])
    args = parser.parse_args()
    failed = False
    for seed in args.seeds:
        problems = soak(args.cornhole, seed, args.matches, args.resume)
        if problems:
            failed = True
            print(f"soak seed {seed}: FAILED")
            for problem in problems:
                print("  " + problem)
        else:
            print(f"soak seed {seed}: the summaries agree with the saved record")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
