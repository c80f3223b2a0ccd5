#!/usr/bin/env python3
"""Runs one key-script case through the whole editor on its headless screen.

usage: run_case.py NIBEDIT CASE      (CASE is tests/scripts/<feature>/<case>)

CASE.in is copied to test.txt in a scratch directory (mounted as D:\\, so the
status line reads d:\\test.txt), and nibedit edits it with the keys of
CASE.keys followed by Alt V (save and exit; not read when the script ended
the editor itself). The saved test.txt must equal CASE.out byte for byte.
When CASE.screen exists, a second run with the keys alone must leave that
screen (the editor's rows as text, as NIB_HEADLESS_SCREEN writes them) when
the script runs out; a line "#screen" in CASE.keys ends the keys of that
run early (what follows, such as the Esc that closes a message, is only
typed in the first run). Lines starting with # are comments to the editor.

NIB_SCRIPT_UPDATE=1 writes what the editor did into CASE.out (and
CASE.screen when it exists, or when NIB_SCRIPT_UPDATE=screen) instead of
comparing: check the files it wrote before committing them.
"""
import difflib
import os
import shutil
import subprocess
import sys
import tempfile

SAVE_AND_EXIT = "Alt V\n"
SCREEN_MARK = "#screen"


def run(nibedit, case, directory, keys, want_screen):
    shutil.copyfile(case + ".in", os.path.join(directory, "test.txt"))
    for name in ("keys", "screen", "NIB.CFG"):
        if os.path.exists(os.path.join(directory, name)):
            os.remove(os.path.join(directory, name))
    with open(os.path.join(directory, "keys"), "w", encoding="latin-1") as f:
        f.write(keys)
    env = {
        "NIB_HEADLESS": "keys",
        "NIB_MOUNTS": "D:\\=" + directory,
        "HOME": directory,
        "XDG_CONFIG_HOME": directory,
        "PATH": "",
        "TERM": "dumb",
    }
    if want_screen:
        env["NIB_HEADLESS_SCREEN"] = "screen"
    done = subprocess.run([nibedit, "test.txt"], cwd=directory, env=env, stdin=subprocess.DEVNULL,
                          capture_output=True, timeout=60)
    return done.returncode, (done.stdout + done.stderr).decode("latin-1")


def read(path):
    with open(path, "rb") as f:
        return f.read()


def differs(what, want, got):
    if want == got:
        return False
    a = want.decode("latin-1").splitlines(keepends=True)
    b = got.decode("latin-1").splitlines(keepends=True)
    sys.stdout.write(f"{what} differs (- expected, + got):\n")
    sys.stdout.writelines(difflib.unified_diff(a, b, "expected", "got"))
    sys.stdout.write(f"\n{what} expected {want!r}\n{what} got      {got!r}\n")
    return True


def main():
    nibedit, case = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    update = os.environ.get("NIB_SCRIPT_UPDATE", "")
    with open(case + ".keys", encoding="latin-1") as f:
        keys = f.read()
    if keys and not keys.endswith("\n"):
        keys += "\n"
    failed = False
    # An 8.3 name (eight random letters, digits or _), which is its own DOS
    # name: a longer one gets an alias, and aliases of the names beside it
    # in /tmp change while other tests make and remove theirs.
    with tempfile.TemporaryDirectory(prefix="", dir="/tmp") as directory:
        status, output = run(nibedit, case, directory, keys + SAVE_AND_EXIT, False)
        if status != 0:
            print(f"nibedit ended with status {status} (the keys left a prompt or menu open?):\n{output}")
            return 1
        saved = read(os.path.join(directory, "test.txt"))
        if update:
            with open(case + ".out", "wb") as f:
                f.write(saved)
        elif differs("the saved file", read(case + ".out"), saved):
            failed = True
        if os.path.exists(case + ".screen") or update == "screen":
            lines = keys.splitlines(keepends=True)
            cut = [i for i, line in enumerate(lines) if line.strip() == SCREEN_MARK]
            run(nibedit, case, directory, "".join(lines[:cut[0]] if cut else lines), True)  # ends when the keys run out
            screen_path = os.path.join(directory, "screen")
            if not os.path.exists(screen_path):
                print("no screen was written: the keys ended the editor (leave a .screen out)")
                return 1
            screen = read(screen_path)
            if update:
                with open(case + ".screen", "wb") as f:
                    f.write(screen)
            elif differs("the screen", read(case + ".screen"), screen):
                failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
