#!/usr/bin/env python3
"""korvan-lsp in real editors, headless: Neovim's built-in client
(nvim_test.lua) and Emacs with eglot (eglot_test.el), on a workspace of two
files written here.

    editor_test.py --server korvan-lsp --editor nvim|emacs --part diagnostics|navigation [--probe index_probe]

The navigation part needs the engine's symbol index: with --probe it is
skipped (status 77), saying why, where the engine does not give one.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SKIP = 77

MAIN = """\
        INCLUDE "gfx.asm"
        ORG 8000h
COUNT   EQU 3
start   ld b,COUNT
.loop   call gfx.clear
        djnz .loop
        jp nowhere
"""
GFX = """\
        MODULE gfx
clear   xor a
        ld a,(hl
        ret
        ENDMODULE
"""
FIXED_GFX = GFX.replace("        ld a,(hl\n", "")


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--server", required=True)
    p.add_argument("--editor", required=True, choices=["nvim", "emacs"])
    p.add_argument("--program", help="the editor's executable")
    p.add_argument("--part", required=True, choices=["diagnostics", "navigation"])
    p.add_argument("--probe")
    args = p.parse_args()
    if args.part == "navigation" and args.probe:
        probe = subprocess.run([args.probe], capture_output=True, text=True)
        if probe.returncode == SKIP:
            print("skipped:", probe.stdout.strip())
            return SKIP
    root = tempfile.mkdtemp(prefix="korvan-lsp-%s-" % args.editor)
    try:
        files = {"main.asm": MAIN, "gfx.asm": GFX if args.part == "diagnostics" else FIXED_GFX}
        if args.part == "navigation":
            files["main.asm"] = MAIN.replace("        jp nowhere\n", "")
        for name, text in files.items():
            with open(os.path.join(root, name), "w") as f:
                f.write(text)
        env = dict(os.environ, KORVAN_LSP=os.path.abspath(args.server), KORVAN_ROOT=root, KORVAN_PART=args.part,
                   HOME=root, XDG_CONFIG_HOME=root, XDG_DATA_HOME=root, XDG_STATE_HOME=root)
        if args.editor == "nvim":
            command = [args.program or "nvim", "--headless", "--clean", "-c", "luafile " + os.path.join(HERE, "nvim_test.lua")]
        else:
            command = [args.program or "emacs", "--batch", "-Q", "-l", os.path.join(HERE, "eglot_test.el")]
        r = subprocess.run(command, env=env, cwd=root, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                           timeout=120)
        sys.stdout.write(r.stdout)
        sys.stdout.write(r.stderr)
        ok = r.returncode == 0 and "all passed" in r.stdout + r.stderr and "FAIL" not in r.stdout + r.stderr
        return 0 if ok else 1
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
