#!/usr/bin/env python3
"""korvan-lsp driven by a scripted client, for what the editors' clients do
not send: bad input of every kind, cancellation, the end of the stream,
diagnostics across files and their clearing, a fatal error, no file
written; with --index, the features built on the symbol index (inlay
hints, semantic tokens of names).

    protocol_test.py --server korvan-lsp [--probe index_probe] [--index] [--fuzz N]
    protocol_test.py --server korvan-lsp.exe --wine WINE   # the Windows build: the tests without paths
"""
import argparse
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lspclient  # noqa: E402
from lspclient import at, uri_of  # noqa: E402

SKIP = 77
failures = []
LAUNCHER = []  # what runs the server: nothing, or Wine for korvan-lsp.exe


def check(what, ok, detail=""):
    print(("ok    " if ok else "FAIL  ") + what + ("" if ok else ": " + str(detail)))
    if not ok:
        failures.append(what)


MAIN = """\
        INCLUDE "gfx.asm"
        OUTPUT "out.bin"
COUNT   EQU 3
start   ld b,COUNT
.loop   call gfx.clear
        djnz .loop
        ret ; done
        MACRO fill dst, n
        ld hl,dst
        ENDM
        fill start, 3
1       djnz 1b
"""
GFX = """\
        MODULE gfx
clear   xor a
        ret
        ENDMODULE
"""


def workspace():
    root = tempfile.mkdtemp(prefix="korvan-lsp-protocol-")
    for name, text in (("main.asm", MAIN), ("gfx.asm", GFX)):
        with open(os.path.join(root, name), "w") as f:
            f.write(text)
    return root


def start(server, root):
    c = lspclient.Client(LAUNCHER + [server], cwd=root)
    c.initialize(root, capabilities={"textDocument": {"rename": {"prepareSupport": True}}})
    return c


def test_bad_input(server, root):
    c = start(server, root)
    c.send_raw(b"Content-Length: 9\r\n\r\n{\"id\": 1,")
    m = c.receive()
    check("malformed JSON gives a parse error", m and m.get("error", {}).get("code") == -32700, m)
    c.send_raw(b"Content-Type: x\r\n\r\n")  # a header without a length: skipped
    c.send_raw(b"Content-Length: 2\r\n\r\n[]")
    m = c.receive()
    check("a JSON array is an invalid request", m and m.get("error", {}).get("code") == -32600, m)
    m = c.request("no/such/method")
    check("an unknown method gives -32601", m.get("error", {}).get("code") == -32601, m)
    c.notify("no/such/notification")
    m = c.request("textDocument/hover", at(os.path.join(root, "nowhere.asm"), 0, 0))
    check("a request for an unknown document answers null", "result" in m and m["result"] is None, m)
    m = c.request("textDocument/definition", {"textDocument": {"uri": 5}})
    check("params of the wrong type give -32602", m.get("error", {}).get("code") == -32602, m)
    m = c.request("textDocument/hover", {"textDocument": {"uri": "untitled:1"},
                                         "position": {"line": 0, "character": 0}})
    check("a URI of another scheme is refused", m.get("error", {}).get("code") == -32602, m)
    check("still alive after it all", c.request("shutdown").get("result", 1) is None)
    c.notify("exit")
    check("exit after shutdown: status 0", c.proc.wait(10) == 0)


def test_cancel(server, root):
    c = start(server, root)
    main = os.path.join(root, "main.asm")
    c.open(main)
    # A request and its cancellation in one write reach the server together.
    body = json.dumps({"jsonrpc": "2.0", "id": 900, "method": "textDocument/hover", "params": at(main, 3, 1)})
    cancel = json.dumps({"jsonrpc": "2.0", "method": "$/cancelRequest", "params": {"id": 900}})
    c.send_raw(b"".join(b"Content-Length: %d\r\n\r\n%s" % (len(x), x.encode()) for x in (body, cancel)))
    m = c.wait_response(900)
    check("a cancelled request is answered -32800", m.get("error", {}).get("code") == -32800, m)
    c.shutdown()


def test_end_of_stream(server, root):
    c = start(server, root)
    c.open(os.path.join(root, "main.asm"))
    c.proc.stdin.close()
    status = c.proc.wait(10)
    check("end of input without shutdown: ends with status 1, not a crash", status == 1, status)
    c = start(server, root)
    c.notify("exit")
    status = c.proc.wait(10)
    check("exit without shutdown: status 1", status == 1, status)


def test_fuzz(server, root, count):
    """Random and mutated frames, a fixed seed: the server answers or drops
    each, and is still alive after all of them."""
    rng = random.Random(27)
    c = start(server, root)
    main = os.path.join(root, "main.asm")
    c.open(main)
    valid = [
        {"jsonrpc": "2.0", "id": 1, "method": "textDocument/hover", "params": at(main, 3, 2)},
        {"jsonrpc": "2.0", "method": "textDocument/didChange",
         "params": {"textDocument": {"uri": uri_of(main), "version": 2},
                    "contentChanges": [{"range": {"start": {"line": 3, "character": 0},
                                                  "end": {"line": 3, "character": 5}}, "text": "st"}]}},
        {"jsonrpc": "2.0", "id": 2, "method": "textDocument/completion", "params": at(main, 4, 9)},
        {"jsonrpc": "2.0", "id": 3, "method": "textDocument/semanticTokens/full",
         "params": {"textDocument": {"uri": uri_of(main)}}},
        {"jsonrpc": "2.0", "id": 4, "method": "textDocument/inlayHint",
         "params": {"textDocument": {"uri": uri_of(main)},
                    "range": {"start": {"line": 0, "character": 0}, "end": {"line": 99, "character": 0}}}},
    ]
    values = [None, True, -1, 2 ** 40, 1e300, "", "x" * 300, [], {}, [1, [2]], {"line": -5}]

    def mutate(v):
        if isinstance(v, dict) and v:
            v = dict(v)
            k = rng.choice(list(v))
            choice = rng.random()
            if choice < 0.3:
                del v[k]
            elif choice < 0.6:
                v[k] = rng.choice(values)
            else:
                v[k] = mutate(v[k])
            return v
        if isinstance(v, list) and v:
            return [mutate(x) for x in v]
        return rng.choice(values) if rng.random() < 0.5 else v

    for _ in range(count):
        message = mutate(rng.choice(valid))
        body = json.dumps(message).encode()
        if rng.random() < 0.2:  # cut or garbled bytes
            cut = rng.randrange(len(body) + 1)
            body = body[:cut] + bytes(rng.randrange(256) for _ in range(rng.randrange(4)))
        c.send_raw(b"Content-Length: %d\r\n\r\n" % len(body) + body)
        while c.receive(0) is not None:  # read the answers, so that neither side waits on a full pipe
            pass
    m = c.request("textDocument/hover", at(main, 0, 0), timeout=60)
    check("alive after %d fuzzed messages" % count, "result" in m or "error" in m, m)
    check("shutdown after the fuzzing: status 0", c.shutdown(60) == 0)


def test_diagnostics(server, root):
    c = start(server, root)
    main, gfx = os.path.join(root, "main.asm"), os.path.join(root, "gfx.asm")
    c.open(main)
    # A mistake in the included file, made in the editor, not on disk.
    c.open(gfx)
    c.change(gfx, GFX.replace("xor a", "xor a,"), 2)
    d = c.wait_diagnostics(uri_of(gfx))
    check("an error in an included file is published for it", len(d) == 1 and d[0]["range"]["start"]["line"] == 1, d)
    if d:
        related = d[0].get("relatedInformation", [])
        check("with the include chain as related information",
              any(r["location"]["uri"] == uri_of(main) for r in related) or any("main.asm" in r["message"] for r in related),
              related)
    c.change(gfx, GFX, 3)
    d = c.wait_diagnostics(uri_of(gfx))
    check("fixed: the file's diagnostics are cleared", d == [], d)
    c.change(main, MAIN.replace('"gfx.asm"', '"missing.asm"'), 2)
    d = c.wait_diagnostics(uri_of(main))
    check("a fatal error (a missing include) is a diagnostic at its line",
          any(x["range"]["start"]["line"] == 0 and x["severity"] == 1 for x in d), d)
    m = c.request("textDocument/hover", at(main, 3, 1))
    check("the server lives on after a fatal error", "result" in m, m)
    check("nothing was written (OUTPUT, listing)",
          sorted(os.listdir(root)) == ["gfx.asm", "main.asm"], sorted(os.listdir(root)))
    c.shutdown()


def test_index(server, root):
    """Inlay hints and names in the semantic tokens: from the symbol index."""
    c = start(server, root)
    main = os.path.join(root, "main.asm")
    c.open(main)
    m = c.request("textDocument/inlayHint", {"textDocument": {"uri": uri_of(main)},
                                              "range": {"start": {"line": 0, "character": 0},
                                                        "end": {"line": 7, "character": 0}}})
    hints = {h["position"]["line"]: h["label"] for h in m.get("result") or []}
    check("inlay hint of ld b,n: its address and 7T", hints.get(3, "").endswith(" 7T"), hints)
    check("inlay hint of djnz: 13/8T", hints.get(5, "").endswith(" 13/8T"), hints)
    check("no hint on an EQU line", 2 not in hints, hints)
    legend = c.request("initialize", {}).get("error")  # a second initialize is refused
    check("a second initialize is refused", legend is not None, legend)
    m = c.request("textDocument/semanticTokens/full", {"textDocument": {"uri": uri_of(main)}})
    data = m["result"]["data"]
    types = ["variable", "function", "macro", "keyword", "enumMember", "number", "string", "comment",
             "namespace", "struct", "property"]
    line = start_col = 0
    found = {}
    for i in range(0, len(data), 5):
        line += data[i]
        start_col = data[i + 1] if data[i] else start_col + data[i + 1]
        found[(line, start_col)] = types[data[i + 3]]
    text = MAIN.splitlines()
    col = lambda n, word: text[n].index(word)  # noqa: E731
    expected = {(3, 0): "variable", (3, col(3, "ld")): "keyword", (3, col(3, "b,")): "enumMember",
                (3, col(3, "COUNT")): "variable", (4, col(4, "gfx.clear")): "variable",
                (6, col(6, "; done")): "comment", (1, col(1, '"out.bin"')): "string"}
    for key, kind in expected.items():
        check("semantic token at %s is %s" % (key, kind), found.get(key) == kind, found.get(key))

    m = c.request("textDocument/definition", at(main, 11, col(11, "1b") + 1))["result"]
    check("definition of 1b: the temporary label", [x["range"]["start"] for x in m] == [{"line": 11, "character": 0}], m)
    m = c.request("textDocument/signatureHelp", at(main, 10, len(text[10])))["result"]
    check("signature help of a macro call at its second argument",
          m and m["signatures"][0]["label"] == "fill dst, n" and m["activeParameter"] == 1, m)
    c.change(main, MAIN + "        call gfx.\n", 2)
    m = c.request("textDocument/completion", at(main, 12, len("        call gfx.")))["result"]
    labels = [i["label"] for i in m["items"]]
    check("completion after a module name: its labels", "gfx.clear" in labels and "start" not in labels, labels)
    c.change(main, MAIN, 3)
    m = c.request("textDocument/rename", dict(at(main, 3, 1), newName="COUNT"))
    check("rename to a name that is taken is refused with a message",
          "error" in m and "COUNT is already defined" in m["error"]["message"], m)
    m = c.request("textDocument/rename", dict(at(main, 3, 1), newName="begin"))["result"]
    edits = sorted((e["range"]["start"]["line"], e["newText"]) for e in m["changes"][uri_of(main)])
    check("rename of a label: its definition and its use as a macro argument",
          edits == [(3, "begin"), (10, "begin")], edits)
    c.shutdown()


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--server", required=True)
    p.add_argument("--probe")
    p.add_argument("--index", action="store_true")
    p.add_argument("--fuzz", type=int, default=0)
    p.add_argument("--wine", help="the Wine loader that runs korvan-lsp.exe; the tests whose documents are "
                                  "named by POSIX paths, which Windows does not know, are left out")
    args = p.parse_args()
    if args.wine:
        LAUNCHER.append(args.wine)
    args.server = os.path.abspath(args.server)  # the server runs in the workspace
    if args.index and args.probe:
        probe = subprocess.run([args.probe], capture_output=True, text=True)
        if probe.returncode == SKIP:
            print("skipped:", probe.stdout.strip())
            return SKIP
    root = workspace()
    try:
        tests = [test_index] if args.index else [test_bad_input, test_cancel, test_end_of_stream, test_diagnostics]
        if args.wine:
            tests = [test_bad_input, test_cancel, test_end_of_stream]
        if args.fuzz:
            tests = [lambda s, r: test_fuzz(s, r, args.fuzz)]
        for t in tests:
            t(args.server, root)
    finally:
        shutil.rmtree(root, ignore_errors=True)
    print("%d failed" % len(failures) if failures else "all passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
