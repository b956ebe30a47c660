#!/usr/bin/env python3
"""Seeds for fuzz/lsp.sh: whole sessions of the language server's input
(initialize, documents opened and changed, every request, shutdown, exit),
framed as a client sends them, about a workspace of two small files.

    fuzz/lsp_seeds.py SEEDDIR WORKSPACE
"""
import json
import os
import sys

MAIN = """\
        INCLUDE "lib.asm"
        DEFINE COLOR 7
        STRUCT point
x       byte
y       byte
        ENDS
        MACRO fill dst, n
        ld hl,dst
.again  djnz .again
        ENDM
        MODULE gfx
start   ld a,COLOR
.loop   call lib.clear
        fill start, 3
1       djnz 1b
        ld a,(ix+point.y)
        ENDMODULE
"""
LIB = """\
        MODULE lib
clear   xor a
        ret
        ENDMODULE
"""


def frame(message):
    body = json.dumps(message).encode()
    return b"Content-Length: %d\r\n\r\n" % len(body) + body


def session(root, extra):
    uri = "file://" + os.path.join(root, "main.asm")
    doc = {"uri": uri}
    out = [{"jsonrpc": "2.0", "id": 0, "method": "initialize",
            "params": {"rootUri": "file://" + root, "capabilities": {
                "textDocument": {"rename": {"prepareSupport": True},
                                 "documentSymbol": {"hierarchicalDocumentSymbolSupport": True}}},
                       "initializationOptions": {"defaults": {"defines": ["DEBUG"]}}}},
           {"jsonrpc": "2.0", "method": "initialized", "params": {}},
           {"jsonrpc": "2.0", "method": "textDocument/didOpen",
            "params": {"textDocument": dict(doc, languageId="z80", version=1, text=MAIN)}}]
    out += extra(doc)
    out += [{"jsonrpc": "2.0", "id": 99, "method": "shutdown"}, {"jsonrpc": "2.0", "method": "exit"}]
    return b"".join(frame(m) for m in out)


def at(doc, line, character, **more):
    return dict({"textDocument": doc, "position": {"line": line, "character": character}}, **more)


REQUESTS = [
    ("textDocument/definition", lambda d: at(d, 12, 15)),
    ("textDocument/references", lambda d: at(d, 11, 1, context={"includeDeclaration": True})),
    ("textDocument/documentHighlight", lambda d: at(d, 12, 2)),
    ("textDocument/prepareRename", lambda d: at(d, 11, 1)),
    ("textDocument/rename", lambda d: at(d, 11, 1, newName="begin")),
    ("textDocument/documentSymbol", lambda d: {"textDocument": d}),
    ("workspace/symbol", lambda d: {"query": "cl"}),
    ("textDocument/hover", lambda d: at(d, 13, 9)),
    ("textDocument/completion", lambda d: at(d, 12, 18)),
    ("textDocument/signatureHelp", lambda d: at(d, 13, 19)),
    ("textDocument/foldingRange", lambda d: {"textDocument": d}),
    ("textDocument/inlayHint", lambda d: {"textDocument": d, "range": {"start": {"line": 0, "character": 0},
                                                                        "end": {"line": 20, "character": 0}}}),
    ("textDocument/semanticTokens/full", lambda d: {"textDocument": d}),
]


def main():
    seeds, root = sys.argv[1], os.path.abspath(sys.argv[2])
    os.makedirs(seeds, exist_ok=True)
    os.makedirs(root, exist_ok=True)
    for name, text in (("main.asm", MAIN), ("lib.asm", LIB)):
        with open(os.path.join(root, name), "w") as f:
            f.write(text)
    for n, (method, params) in enumerate(REQUESTS):
        data = session(root, lambda d: [{"jsonrpc": "2.0", "id": 1, "method": method, "params": params(d)}])
        with open(os.path.join(seeds, "request%02d" % n), "wb") as f:
            f.write(data)
    change = lambda d: [  # noqa: E731
        {"jsonrpc": "2.0", "method": "textDocument/didChange",
         "params": {"textDocument": dict(d, version=2), "contentChanges": [
             {"range": {"start": {"line": 11, "character": 8}, "end": {"line": 11, "character": 16}},
              "text": "ld a,(hl"}]}},
        {"jsonrpc": "2.0", "id": 2, "method": "textDocument/hover", "params": at(d, 11, 9)},
        {"jsonrpc": "2.0", "method": "$/cancelRequest", "params": {"id": 2}},
        {"jsonrpc": "2.0", "method": "textDocument/didClose", "params": {"textDocument": d}}]
    with open(os.path.join(seeds, "change"), "wb") as f:
        f.write(session(root, change))


if __name__ == "__main__":
    main()
