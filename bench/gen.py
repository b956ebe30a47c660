#!/usr/bin/env python3
"""Generate large, deterministic Z80 sources for the Korvan benchmark.

Variants:
  full    the common mix plus macros (with temporary labels in their bodies),
          REPT, INCLUDE of three parts, local labels, temporary labels, and
          the aliases of the data directives (DEFB, BYTE, DZ, DC, ...).
  common  the subset that pasmo and z80asm accept too: plain instructions,
          "label:" labels, EQU, DB/DW/DS, ORG.  No macros, includes,
          temporary or local labels.

The generator tracks the size of every statement, so it knows every address:
relative jumps always stay in range, and every value fits its field.  The code
is cut into chunks that each restart at ORG 1000h before the address reaches
E000h, so a million lines never leave the 64K address space.

The labels parameter counts every named label that ends up in the label table
(constants, address labels, local labels).

--twin writes the full variant once more in the common syntax (macros and
REPT expanded, includes inlined, temporary and local labels given names), so
that z80asm can check Korvan's binary of the full variant.  --map writes the
output offset of every statement line, to name the line where two binaries
first differ.
"""

import argparse
import json
import os
import random
import re
import sys

CHUNK_BASE = 0x1000
CHUNK_LIMIT = 0xE000
SINGLE_LIMIT = 0xF000
JR_BLOCK_WARN = 250

R8 = ["b", "c", "d", "e", "h", "l", "a"]
R16 = ["bc", "de", "hl", "sp"]
R16_STACK = ["bc", "de", "hl", "af"]
IDX = ["ix", "iy"]
CC = ["nz", "z", "nc", "c", "po", "pe", "p", "m"]
CC_JR = ["nz", "z", "nc", "c"]
ALU_A = ["add", "adc", "sbc"]
ALU = ["sub", "and", "xor", "or", "cp"]
SHIFTS = ["rlc", "rl", "rrc", "rr", "sla", "sra", "srl"]
BLOCK_OPS = ["ldi", "ldir", "ldd", "lddr", "cpi", "cpir", "cpd", "cpdr",
             "ini", "inir", "ind", "indr", "outi", "otir", "outd", "otdr"]
FIXED1 = ["nop", "cpl", "daa", "scf", "ccf", "di", "ei", "exx", "halt",
          "rlca", "rla", "rrca", "rra"]
FIXED2 = ["neg", "rld", "rrd", "reti", "retn"]

WORDS = ["init", "draw", "print", "loop", "update", "clear", "copy", "wait",
         "read", "write", "scan", "move", "check", "sprite", "tile", "score",
         "sound", "music", "input", "joy", "key", "menu", "level", "enemy",
         "player", "bullet", "timer", "irq", "vsync", "buffer", "table",
         "font", "text", "char", "line", "pixel", "attr", "border", "map",
         "room", "door", "item", "life", "game", "over", "title", "load",
         "save", "tape", "disk", "calc", "mul", "div", "sqrt", "rand",
         "hash", "crc", "pack", "unpack", "fill", "swap", "sort", "find"]
TEXTS = ["Hello world", "GAME OVER", "Press any key", "Score: ", "High score",
         "Lives left", "Loading...", "Ready", "Player one", "Player two",
         "Insert coin", "Level complete", "Well done", "Try again",
         "Paused", "Options", "Sound on", "Sound off", "Keyboard", "Joystick"]
COMMENTS = ["set up registers", "main loop", "next entry", "save state",
            "restore state", "check for end", "advance pointer",
            "compute offset", "wait for interrupt", "copy the block",
            "clear the flag", "update the counter", "select the bank",
            "test the bit", "fetch the byte", "store the result"]


class Const:
    """The EQU constants and their values."""

    def __init__(self, rng, n_byte, n_word, n_disp):
        self.byte = [("kb%d" % i, rng.randint(1, 200)) for i in range(n_byte)]
        self.word = [("kw%d" % i, rng.randint(0x10, 0x0FFF)) for i in range(n_word)]
        self.disp = [("kd%d" % i, rng.randint(1, 100)) for i in range(n_disp)]

    def count(self):
        return len(self.byte) + len(self.word) + len(self.disp)

    def lines(self, rng):
        out = ["; constants"]
        for name, v in self.byte:
            out.append("%s: equ %s" % (name, lit8(rng, v)))
        prev = None
        for name, v in self.word:
            if prev is not None and v > prev[1] and rng.random() < 0.3:
                out.append("%s: equ %s+%s" % (name, prev[0], lit16(rng, v - prev[1])))
            elif v % 4 == 0 and rng.random() < 0.5:
                out.append("%s: equ %s*4" % (name, lit16(rng, v // 4)))
            else:
                out.append("%s: equ %s" % (name, lit16(rng, v)))
            prev = (name, v)
        for name, v in self.disp:
            out.append("%s: equ %d" % (name, v))
        return out


def lit8(rng, v):
    """An 8-bit literal in one of the number notations."""
    k = rng.random()
    if k < 0.35:
        return "%d" % v
    if k < 0.65:
        return "0%02Xh" % v if v >= 0xA0 else "%02Xh" % v
    if k < 0.75:
        return "0x%02X" % v
    if k < 0.85:
        return "$%02X" % v
    if k < 0.93:
        return "%%%s" % format(v, "08b")
    return "%sb" % format(v, "b")


def lit16(rng, v):
    """A 16-bit literal in one of the number notations."""
    k = rng.random()
    if k < 0.3:
        return "%d" % v
    if k < 0.7:
        s = "%04Xh" % v
        return "0" + s if s[0] in "ABCDEF" else s
    if k < 0.85:
        return "0x%04X" % v
    if k < 0.97:
        return "$%04X" % v
    return "%%%s" % format(v, "b")


class Gen:
    def __init__(self, args):
        self.args = args
        self.rng = random.Random(args.seed)
        self.full = args.variant == "full"
        self.const = Const(self.rng, 16, 16, 8)
        budget = args.labels - self.const.count()
        if budget < 2:
            sys.exit("gen.py: too few labels")
        # In the full variant one block in four also gets a local label.
        self.n_blocks = budget * 4 // 5 if self.full else budget
        self.n_local = budget - self.n_blocks if self.full else 0
        self.names = ["%s_%d" % (self.rng.choice(WORDS), i) for i in range(self.n_blocks)]
        self.chunk_first = 0       # first block of the current chunk
        self.pc = CHUNK_BASE
        self.files = []            # (path, [lines])
        self.out = None
        self.stats = {"jr": 0, "jr_fallback": 0, "chunks": 1, "bytes": 0,
                      "macro_calls": 0, "repts": 0, "temp_labels": 0,
                      "local_labels": 0, "max_block_bytes": 0}

    # ---- expressions -------------------------------------------------

    def far_label(self, k):
        """Any block label near block k, backward or forward."""
        r = self.rng
        span = 400 if r.random() < 0.9 else self.n_blocks
        j = min(self.n_blocks - 1, max(0, k + r.randint(-span, span)))
        return self.names[j]

    def known_pair(self, k):
        """Two labels of this chunk defined before block k, lower one first."""
        lo = self.chunk_first
        if k - lo < 2:
            return None
        a = self.rng.randint(lo, k - 2)
        b = self.rng.randint(a + 1, k - 1)
        return a, b

    def imm8(self):
        r = self.rng
        k = r.random()
        if k < 0.45:
            return lit8(r, r.randint(0, 255))
        if k < 0.6:
            return "'%s'" % r.choice("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")
        name, v = r.choice(self.const.byte)
        if k < 0.8:
            return name
        if k < 0.9:
            return "%s+%d" % (name, r.randint(1, 255 - v)) if v < 255 else name
        name2, v2 = r.choice(self.const.byte)
        if v2 > v:
            return "%s-%s" % (name2, name)
        return "%s*2/3" % name

    def imm16(self, k_block):
        """A 16-bit value that does not start with a bracket."""
        r = self.rng
        k = r.random()
        if k < 0.35:
            return self.far_label(k_block)
        if k < 0.5:
            name, _ = r.choice(self.const.word)
            return "%s+%s" % (self.far_label(k_block), name)
        if k < 0.58:
            return "%s-%s" % (self.far_label(k_block), lit8(r, r.randint(1, 0xFF)))
        if k < 0.7:
            pair = self.known_pair(k_block)
            if pair:
                return "%s+(%s-%s)/2" % (self.names[pair[0]], self.names[pair[1]],
                                         self.names[pair[0]])
            return self.far_label(k_block)
        if k < 0.8:
            (n1, _), (n2, _) = r.choice(self.const.word), r.choice(self.const.byte)
            return "%s*4+%s" % (n1, n2)
        if k < 0.86:
            return "$+%d" % r.randint(1, 0x400)
        return lit16(r, r.randint(0, 0xFFFF))

    def mem16(self, k_block):
        r = self.rng
        k = r.random()
        if k < 0.55:
            return "(%s)" % self.far_label(k_block)
        if k < 0.75:
            return "(%s+%d)" % (self.far_label(k_block), r.randint(1, 64))
        if k < 0.9:
            name, _ = r.choice(self.const.word)
            return "(%s)" % name
        return "(%s)" % lit16(r, r.randint(0x4000, 0xFFFF))

    def idx(self):
        """An (IX+d) or (IY+d) operand."""
        r = self.rng
        reg = r.choice(IDX)
        k = r.random()
        if k < 0.1 and self.full:
            return "(%s)" % reg
        if k < 0.3:
            name, _ = r.choice(self.const.disp)
            return "(%s+%s)" % (reg, name)
        if k < 0.55:
            return "(%s-%d)" % (reg, r.randint(1, 128))
        return "(%s+%d)" % (reg, r.randint(0, 127))

    # ---- instruction groups: each returns (text, size) ---------------

    def g_load(self, k):
        r = self.rng
        x = r.randrange(20)
        if x < 4:
            return "ld %s,%s" % (r.choice(R8), r.choice(R8)), 1
        if x < 7:
            return "ld %s,%s" % (r.choice(R8), self.imm8()), 2
        if x == 7:
            return "ld %s,(hl)" % r.choice(R8), 1
        if x == 8:
            if r.random() < 0.6:
                return "ld (hl),%s" % r.choice(R8), 1
            return "ld (hl),%s" % self.imm8(), 2
        if x == 9:
            return r.choice(["ld a,(bc)", "ld a,(de)", "ld (bc),a", "ld (de),a"]), 1
        if x == 10:
            m = self.mem16(k)
            return (("ld a,%s" % m) if r.random() < 0.5 else ("ld %s,a" % m)), 3
        if x < 13:
            reg = r.choice(R16)
            return "ld %s,%s" % (reg, self.imm16(k)), 3
        if x == 13:
            m = self.mem16(k)
            reg = r.choice(R16)
            size = 3 if reg == "hl" else 4
            return (("ld %s,%s" % (reg, m)) if r.random() < 0.5 else ("ld %s,%s" % (m, reg))), size
        if x == 14:
            reg = r.choice(IDX)
            y = r.randrange(3)
            if y == 0:
                return "ld %s,%s" % (reg, self.imm16(k)), 4
            if y == 1:
                return "ld %s,%s" % (reg, self.mem16(k)), 4
            return "ld %s,%s" % (self.mem16(k), reg), 4
        if x < 17:
            reg = r.choice(R8)
            return (("ld %s,%s" % (reg, self.idx())) if r.random() < 0.6
                    else ("ld %s,%s" % (self.idx(), reg))), 3
        if x == 17:
            return "ld %s,%s" % (self.idx(), self.imm8()), 4
        if x == 18:
            return r.choice([("ld sp,hl", 1), ("ld sp,ix", 2), ("ld sp,iy", 2)])
        return r.choice(["ld a,i", "ld i,a", "ld a,r", "ld r,a"]), 2

    def g_alu(self, k):
        r = self.rng
        x = r.randrange(10)
        if x < 6:
            op = r.choice(ALU_A + ALU)
            pre = op + (" a," if op in ALU_A else " ")
            y = r.randrange(4)
            if y == 0:
                return pre + r.choice(R8), 1
            if y == 1:
                return pre + self.imm8(), 2
            if y == 2:
                return pre + "(hl)", 1
            return pre + self.idx(), 3
        if x == 6:
            return "add hl,%s" % r.choice(R16), 1
        if x == 7:
            return "%s hl,%s" % (r.choice(["adc", "sbc"]), r.choice(R16)), 2
        if x == 8:
            reg = r.choice(IDX)
            return "add %s,%s" % (reg, r.choice(["bc", "de", reg, "sp"])), 2
        return r.choice([("neg", 2), ("cpl", 1), ("daa", 1), ("scf", 1), ("ccf", 1)])

    def g_incdec(self, k):
        r = self.rng
        op = r.choice(["inc", "dec"])
        y = r.randrange(10)
        if y < 4:
            return "%s %s" % (op, r.choice(R8)), 1
        if y < 7:
            return "%s %s" % (op, r.choice(R16)), 1
        if y == 7:
            return "%s (hl)" % op, 1
        if y == 8:
            return "%s %s" % (op, self.idx()), 3
        return "%s %s" % (op, r.choice(IDX)), 2

    def g_jump(self, k):
        """Absolute jumps, calls, returns; relative jumps are placeholders."""
        r = self.rng
        x = r.randrange(20)
        if x < 5:
            return ("jr", None), 2
        if x < 7:
            return ("jr", r.choice(CC_JR)), 2
        if x == 7:
            return ("djnz", None), 2
        if x < 10:
            return "jp %s" % self.jp_target(k), 3
        if x < 12:
            return "jp %s,%s" % (r.choice(CC), self.jp_target(k)), 3
        if x < 14:
            return "call %s" % self.far_label(k), 3
        if x == 14:
            return "call %s,%s" % (r.choice(CC), self.far_label(k)), 3
        if x == 15:
            return "ret", 1
        if x == 16:
            return "ret %s" % r.choice(CC), 1
        if x == 17:
            v = r.choice([0, 8, 0x10, 0x18, 0x20, 0x28, 0x30, 0x38])
            return "rst %s" % (("%02Xh" % v) if r.random() < 0.6 else str(v)), 1
        if x == 18:
            return r.choice([("jp (hl)", 1), ("jp (ix)", 2), ("jp (iy)", 2)])
        return "jp $+3", 3

    def jp_target(self, k):
        if self.full and self.cur_locals and self.rng.random() < 0.2:
            return self.rng.choice(self.cur_locals)[0]
        return self.far_label(k)

    def g_stack(self, k):
        r = self.rng
        x = r.randrange(12)
        if x < 6:
            op = "push" if x % 2 == 0 else "pop"
            if r.random() < 0.8:
                return "%s %s" % (op, r.choice(R16_STACK)), 1
            return "%s %s" % (op, r.choice(IDX)), 2
        if x == 6:
            return "ex de,hl", 1
        if x == 7:
            return "ex af,af'", 1
        if x == 8:
            return r.choice([("ex (sp),hl", 1), ("ex (sp),ix", 2), ("ex (sp),iy", 2)])
        if x == 9:
            return (("in a,(%s)" % self.imm8()) if r.random() < 0.5
                    else ("out (%s),a" % self.imm8())), 2
        if x == 10:
            return "in %s,(c)" % r.choice(R8), 2
        return "out (c),%s" % r.choice(R8), 2

    def g_misc(self, k):
        r = self.rng
        x = r.randrange(6)
        if x < 2:
            return r.choice(BLOCK_OPS), 2
        if x < 4:
            return r.choice(FIXED1), 1
        if x == 4:
            return r.choice(FIXED2), 2
        return "im %d" % r.randrange(3), 2

    def g_bit(self, k):
        r = self.rng
        x = r.randrange(10)
        if x < 5:
            op = r.choice(["bit", "set", "res"])
            b = r.randrange(8)
            y = r.randrange(4)
            if y < 2:
                return "%s %d,%s" % (op, b, r.choice(R8)), 2
            if y == 2:
                return "%s %d,(hl)" % (op, b), 2
            return "%s %d,%s" % (op, b, self.idx()), 4
        if x < 8:
            op = r.choice(SHIFTS)
            y = r.randrange(5)
            if y < 3:
                return "%s %s" % (op, r.choice(R8)), 2
            if y == 3:
                return "%s (hl)" % op, 2
            return "%s %s" % (op, self.idx()), 4
        if x == 8:
            return r.choice(["rlca", "rla", "rrca", "rra"]), 1
        return r.choice(["rld", "rrd"]), 2

    def g_data(self, k):
        r = self.rng
        x = r.randrange(10)
        db = r.choice(["db", "db", "db", "defb", "defm", "byte"]) if self.full else "db"
        dw = r.choice(["dw", "dw", "defw", "word"]) if self.full else "dw"
        ds = r.choice(["ds", "ds", "defs", "block"]) if self.full else "ds"
        if x < 3:
            t = r.choice(TEXTS)
            tail = r.choice([[], ["0"], ["13", "10", "0"], ["'!'"]])
            return "%s %s" % (db, ",".join(['"%s"' % t] + tail)), len(t) + len(tail)
        if x < 5:
            items = [self.imm8() for _ in range(r.randint(1, 8))]
            return "%s %s" % (db, ",".join(items)), len(items)
        if x < 8:
            items = []
            for _ in range(r.randint(1, 4)):
                y = r.random()
                if y < 0.5:
                    items.append(self.far_label(k))
                elif y < 0.7:
                    pair = self.known_pair(k)
                    items.append("(%s-%s)/2" % (self.names[pair[1]], self.names[pair[0]])
                                 if pair else self.far_label(k))
                else:
                    items.append(self.imm16(k))
            return "%s %s" % (dw, ",".join(items)), 2 * len(items)
        if x == 8 and self.full:
            t = r.choice(TEXTS)
            if r.random() < 0.5:
                return 'dz "%s"' % t, len(t) + 1
            return 'dc "%s"' % t, len(t)
        n = r.randint(1, 16)
        if r.random() < 0.5:
            return "%s %d" % (ds, n), n
        return "%s %d,%s" % (ds, n, lit8(r, r.randint(0, 255))), n

    GROUPS = [("g_load", 30), ("g_alu", 15), ("g_incdec", 8), ("g_jump", 15),
              ("g_stack", 8), ("g_misc", 5), ("g_bit", 9), ("g_data", 7)]

    # ---- multi-line snippets of the full variant -----------------------

    MACROS = [
        ("copy_block", ["src", "dst", "len"],
         ["ld hl,src", "ld de,dst", "ld bc,len", "ldir"], 11),
        ("delay", ["count"], ["ld b,count", "1 djnz 1B"], 4),
        ("add_a_to_hl", [], ["add a,l", "ld l,a", "adc a,h", "sub l", "ld h,a"], 5),
        ("store_word", ["addr", "value"], ["ld hl,value", "ld (addr),hl"], 6),
        ("fill_mem", ["addr", "cnt", "val"],
         ["ld hl,addr", "ld b,cnt", "ld a,val", "1 ld (hl),a", "inc hl", "djnz 1B"], 11),
    ]

    def macro_defs(self):
        out = ["; macros"]
        for name, params, body, _ in self.MACROS:
            out.append("\tmacro %s %s" % (name, ",".join(params)) if params
                       else "\tmacro %s" % name)
            for b in body:
                if b[0].isdigit():
                    lab, rest = b.split(" ", 1)
                    out.append("%s\t%s" % (lab, rest))
                else:
                    out.append("\t" + b)
            out.append("\tendm")
        return out

    def macro_call(self, k):
        """A macro call and, for the twin, its expansion."""
        r = self.rng
        name, params, body, size = r.choice(self.MACROS)
        args = []
        for p in params:
            if p in ("src", "dst", "addr"):
                args.append(self.far_label(k))
            elif p in ("len", "value"):
                args.append(self.imm16(k))
            else:
                args.append(self.imm8())
        self.stats["macro_calls"] += 1
        full = ["\t%s %s" % (name, ",".join(args)) if args else "\t" + name]
        flat = []
        bind = dict(zip(params, args))
        tname = None
        for b in body:
            text = re.sub(r"[A-Za-z_]\w*", lambda m: bind.get(m.group(0), m.group(0)), b)
            if text[0].isdigit():
                tname = self.temp_name()
                self.stats["temp_labels"] += 1
                flat.append("%s:\t%s" % (tname, text.split(" ", 1)[1]))
            else:
                flat.append("\t" + text)
        if tname:
            flat = [re.sub(r"djnz 1B$", "djnz " + tname, ln) for ln in flat]
        return full, flat, size

    def rept_block(self, k):
        r = self.rng
        n = r.randint(2, 8)
        body, size = [], 0
        for _ in range(r.randint(1, 3)):
            t, s = r.choice([self.g_alu, self.g_bit, self.g_incdec])(k)
            body.append(t)
            size += s
        self.stats["repts"] += 1
        full = ["\trept %d" % n] + ["\t" + t for t in body] + ["\tendr"]
        flat = ["\t" + self.flat_text(t) for _ in range(n) for t in body]
        return full, flat, n * size

    def temp_name(self):
        self.n_temp += 1
        return "tmp_%d" % self.n_temp

    def temp_loop(self):
        """A short loop or skip on a temporary label."""
        r = self.rng
        num = r.randint(1, 9)
        t = self.temp_name()
        self.stats["temp_labels"] += 1
        if r.random() < 0.5:
            op, s = r.choice([("rlca", 1), ("add a,c", 1), ("ld (hl),a", 1), ("inc hl", 1),
                              ("srl d", 2), ("ldi", 2)])
            ld = "\tld b,%d" % r.randint(1, 255)
            return ([ld, "%d\t%s" % (num, op), "\tdjnz %dB" % num],
                    [ld, "%s:\t%s" % (t, op), "\tdjnz %s" % t], 2 + s + 2)
        op, s = r.choice([("inc a", 1), ("ld a,(hl)", 1), ("neg", 2), ("xor 0ffh", 2)])
        cc = r.choice(CC_JR)
        return (["\tjr %s,%dF" % (cc, num), "\t" + op, "%d\tinc hl" % num],
                ["\tjr %s,%s" % (cc, t), "\t" + op, "%s:\tinc hl" % t], 2 + s + 1)

    # ---- the twin: the same program in the common syntax -----------------

    ALIASES = {"defb": "db", "defm": "db", "byte": "db", "defw": "dw", "word": "dw",
               "defs": "ds", "block": "ds"}

    def flat_text(self, text):
        """The statement text in the common syntax."""
        if not self.full:
            return text
        word, _, rest = text.partition(" ")
        if word in self.ALIASES:
            return self.ALIASES[word] + " " + rest
        if word == "dz":
            return "db %s,0" % rest
        if word == "dc":
            t = rest.strip('"')
            return 'db "%s",%d' % (t[:-1], ord(t[-1]) | 0x80)
        if word != "jp":
            text = text.replace("(ix)", "(ix+0)").replace("(iy)", "(iy+0)")
        return re.sub(r"(?<![\w.])\.l(\d+)\b",
                      lambda m: "%s_l%s" % (self.names[int(m.group(1))], m.group(1)), text)

    # ---- blocks --------------------------------------------------------

    def emit(self, line, flat=None, size=0):
        """One line of the source; flat is the twin's lines (None: the same line).

        size is the number of bytes that the line and its twin lines produce."""
        self.out.append(line)
        self.lines_done += 1
        if size and self.map is not None:
            self.map.append("%d %d %s:%d %s" % (
                self.offset, size, os.path.basename(self.out_name), len(self.out),
                len(self.twin) + 1 if self.twin is not None else "-"))
        self.offset += size
        if self.twin is not None:
            if flat is None:
                self.twin.append(line)
            else:
                self.twin.extend(flat)

    def block(self, k, n_lines, last):
        """Block k: its label, then statements."""
        r = self.rng
        start = self.pc
        self.cur_locals = []
        items = []      # (kind, full lines | jump, flat lines, size)
        pc = start
        want_local = self.full and self.n_local_left > 0 and (
            r.random() < self.n_local_left / max(1, self.n_blocks - k))
        local_at = r.randint(2, max(2, n_lines - 2)) if want_local else -1
        used = 1        # the label line
        while used < n_lines:
            if used == local_at:
                name = ".l%d" % k
                self.cur_locals.append((name, pc))
                items.append(("t", ["%s:" % name if r.random() < 0.5 else name],
                              ["%s_l%d:" % (self.names[k], k)], 0))
                self.n_local_left -= 1
                self.stats["local_labels"] += 1
                used += 1
                continue
            x = r.random()
            if x < 0.03:
                ln = ["; " + r.choice(COMMENTS)]
                items.append(("t", ln, ln, 0))
                used += 1
                continue
            if x < 0.04:
                items.append(("t", [""], [""], 0))
                used += 1
                continue
            snippet = None
            if self.full and x < 0.06 and n_lines - used > 1:
                snippet = self.macro_call(k)
            elif self.full and x < 0.07 and n_lines - used > 4:
                snippet = self.rept_block(k)
            elif self.full and x < 0.085 and n_lines - used > 3:
                snippet = self.temp_loop()
            if snippet:
                full, flat, size = snippet
                items.append(("t", full, flat, size))
                pc += size
                used += len(full)
                continue
            g = r.choices(self.GROUP_FUNCS, self.GROUP_W)[0]
            text, size = g(k)
            if isinstance(text, tuple):
                items.append(("j", (text, pc), None, size))
            else:
                tail = ("\t\t; " + r.choice(COMMENTS)) if r.random() < 0.1 else ""
                items.append(("t", ["\t" + text + tail], ["\t" + self.flat_text(text) + tail],
                              size))
            pc += size
            used += 1
        end = pc
        size = end - start
        self.stats["max_block_bytes"] = max(self.stats["max_block_bytes"], size)
        new_chunk = not self.args.single_org and end >= CHUNK_LIMIT and not last
        if self.args.single_org and end >= SINGLE_LIMIT:
            sys.exit("gen.py: code does not fit in 64K with --single-org; use fewer lines")
        back = [(self.names[k], start)] + self.cur_locals
        fwd = None if (last or new_chunk) else (self.names[k + 1], end)
        lab = self.names[k]
        first = items[0] if items else None
        if first and first[0] == "t" and len(first[1]) == 1 and len(first[2]) == 1 \
                and first[1][0].startswith("\t") and r.random() < 0.3:
            self.emit("%s:%s" % (lab, first[1][0]), ["%s:%s" % (lab, first[2][0])], first[3])
            items = items[1:]
        else:
            self.emit("%s:" % lab)
        for kind, full, flat, size in items:
            if kind == "t":
                for i, ln in enumerate(full):
                    self.emit(ln, flat if i == 0 else [], size if i == 0 else 0)
            else:
                text = self.relative(full, back, fwd)
                self.emit("\t" + text, ["\t" + self.flat_text(text)], size)
        self.pc = end
        if new_chunk:
            self.emit("\torg %s" % lit16(r, CHUNK_BASE))
            self.pc = CHUNK_BASE
            self.chunk_first = k + 1
            self.stats["chunks"] += 1

    def relative(self, payload, back, fwd):
        """Text of a JR or DJNZ at address pc, to a label in range."""
        (op, cc), pc = payload
        ok = [name for name, a in back if -128 <= a - (pc + 2) <= 127]
        if fwd and -128 <= fwd[1] - (pc + 2) <= 127:
            ok.append(fwd[0])
        self.stats["jr"] += 1
        if ok:
            target = self.rng.choice(ok)
        else:
            self.stats["jr_fallback"] += 1
            target = "$+2"
        if op == "djnz":
            return "djnz " + target
        return "jr %s,%s" % (cc, target) if cc else "jr " + target

    # ---- files -----------------------------------------------------------

    def run(self):
        a = self.args
        self.GROUP_FUNCS = [getattr(self, n) for n, _ in self.GROUPS]
        self.GROUP_W = [w for _, w in self.GROUPS]
        self.n_local_left = self.n_local
        self.n_temp = 0
        self.cur_locals = []
        self.twin = [] if a.twin else None
        self.map = [] if a.map else None
        self.offset = 0
        main = []
        self.out = main
        self.out_name = a.out
        self.lines_done = 0
        self.files.append((a.out, main))
        for ln in ["; Korvan benchmark source, variant %s, seed %d" % (a.variant, a.seed),
                   "; %d lines, %d labels" % (a.lines, a.labels), ""]:
            self.emit(ln)
        for ln in self.const.lines(self.rng):
            self.emit(ln)
        if self.full:
            for ln in self.macro_defs():
                self.emit(ln, [])
        self.emit("")
        self.emit("\torg %s" % lit16(self.rng, CHUNK_BASE))
        n_inc = 3 if self.full else 0
        inc_at = {self.n_blocks * (j + 1) // (n_inc + 1): j for j in range(n_inc)}
        inc_len = max(1, self.n_blocks // 25)
        stem = os.path.splitext(a.out)[0]
        target = a.lines - 1            # the last line is a nop
        inc_left = n_inc
        inc_end = -1
        k = 0
        while k < self.n_blocks:
            if k in inc_at and k + inc_len < self.n_blocks:
                path = "%s_inc%d.asm" % (stem, inc_at[k] + 1)
                self.emit('\tinclude "%s"' % os.path.basename(path), [])
                inc_left -= 1
                lines = []
                self.files.append((path, lines))
                main_out, self.out = self.out, lines
                self.out_name = path
                self.emit("; included part %d" % (inc_at[k] + 1))
                inc_end = k + inc_len
            left_blocks = self.n_blocks - k
            left_lines = target - self.lines_done - 2 * inc_left
            avg = max(2, left_lines // left_blocks)
            n = avg if left_blocks == 1 else max(2, int(avg * self.rng.uniform(0.7, 1.3)))
            self.block(k, n, k == self.n_blocks - 1)
            k += 1
            if k == inc_end:
                self.out = main_out
                self.out_name = a.out
                inc_end = -1
        while self.lines_done < target:
            self.emit("; " + self.rng.choice(COMMENTS))
        self.emit("\tnop", None, 1)
        self.stats["bytes"] = self.offset
        if self.twin is not None:
            self.files.append((a.twin, self.twin))
        total = 0
        for path, lines in self.files:
            with open(path, "w") as f:
                f.write("\n".join(lines))
                f.write("\n")
            if path != a.twin:
                total += len(lines)
        info = {"variant": a.variant, "seed": a.seed, "lines": total,
                "labels": self.const.count() + self.n_blocks + self.stats["local_labels"],
                "files": [p for p, _ in self.files if p != a.twin]}
        info.update(self.stats)
        if a.map:
            with open(a.map, "w") as f:
                f.write("# offset size file:line twin-line\n")
                f.write("\n".join(self.map))
                f.write("\n")
        if a.info:
            with open(a.info, "w") as f:
                json.dump(info, f, indent=1)
        else:
            print(json.dumps(info), file=sys.stderr)


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("--lines", type=int, default=1000000)
    p.add_argument("--labels", type=int, default=20000)
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--variant", choices=["full", "common"], default="full")
    p.add_argument("--single-org", action="store_true",
                   help="one ORG only (the code must fit in 64K)")
    p.add_argument("--out", required=True, help="main source file to write")
    p.add_argument("--info", help="write a JSON summary here")
    p.add_argument("--map", help="write the output offset and size of every "
                   "statement line, with its place in the source and in the twin")
    p.add_argument("--twin", help="also write the same program in the common syntax "
                   "(macros and REPT expanded, includes inlined, temporary and local "
                   "labels named) to this file")
    a = p.parse_args()
    g = Gen(a)
    g.run()


if __name__ == "__main__":
    main()
