#!/usr/bin/env python3
"""Message catalogue generator.

Reads the schema files of src/trans/schema/ (one per catalogue module, see
docs/protocol.md for the format), validates the whole catalogue and writes the
C++ records, the registry, the message ids, the constants and the error codes.

  gen_catalogue.py --check <schema dir> [--strict]
      Validate only. A missing module file is a warning (an error with --strict).
  gen_catalogue.py --out <dir> <schema dir> [--strict]
      Validate, then generate into <dir> (files are rewritten only when they change).

Errors and warnings are printed as "file:line: error: text". The exit status is 1
when any error was found, 0 otherwise.
"""

import hashlib
import os
import re
import sys

# Load order of the catalogue modules: `constant` first, then the area modules.
LOAD_ORDER = [
    "constant",
    "access", "activity", "altar", "auth", "back", "bias", "broadcast", "building",
    "chat", "client", "coin", "common", "copy", "entitytime", "equip", "fight",
    "fightextable", "formation", "friend", "guild", "gut", "item", "mail", "market",
    "notify", "opentarget", "paper", "pay", "platform", "present", "rank",
    "reportpost", "server", "shop", "sign", "singlearena", "social", "soldier", "star",
    "strength", "system", "task", "team", "temple", "timelog", "timer", "tomb", "top",
    "totem", "tree", "trial", "user", "var", "vip", "viptimelimitshop",
]

SIMPLE_TYPES = {
    "uint8": "std::uint8_t",
    "uint16": "std::uint16_t",
    "uint32": "std::uint32_t",
    "int8": "std::int8_t",
    "int16": "std::int16_t",
    "int32": "std::int32_t",
    "float": "float",
    "string": "std::string",
    "bytes": "std::string",
}
# Smallest encoded size of each simple type (strings: their length prefix).
SIMPLE_MIN_SIZE = {
    "uint8": 1, "int8": 1, "uint16": 2, "int16": 2, "uint32": 4, "int32": 4,
    "float": 4, "string": 4, "bytes": 4,
}
CONTAINERS = ("array", "indices", "map")
MAX_CONTAINER_NESTING = 4

# The two codes that are plain small numbers instead of the digest rule.
FIXED_CODES = {"kPathEquipSelect": 1, "kErrTreeMaxVictimTimes": 5}

HEAD_RECORD = "SMsgHead"

NAME_RE = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*$")
VALUE_RE = re.compile(r"^-?(0[xX][0-9a-fA-F]+|[0-9]+)$")

# Field names that cannot be C++ member names as they stand; they get a trailing "_"
# in the generated struct (the catalogue keeps the name).
CPP_RESERVED = set("""
alignas alignof and and_eq asm auto bitand bitor bool break case catch char char8_t
char16_t char32_t class compl concept const consteval constexpr constinit const_cast
continue co_await co_return co_yield decltype default delete do double dynamic_cast else
enum explicit export extern false float for friend goto if inline int long mutable
namespace new noexcept not not_eq nullptr operator or or_eq private protected public
register reinterpret_cast requires return short signed sizeof static static_assert
static_cast struct switch template this thread_local throw true try typedef typeid
typename union unsigned using virtual void volatile wchar_t while xor xor_eq
errno assert major minor stdin stdout stderr EOF NULL unix linux
""".split())


# --------------------------------------------------------------------------------------
# Codes and ids


def md5_u32(name):
    digest = hashlib.md5(name.encode("ascii")).digest()
    return int.from_bytes(digest[:4], "little")


def message_id(name):
    value = md5_u32(name) & 0x3FFFFFFF
    if name.startswith("PR"):
        value |= 0x40000000
    return value


def code_value(name):
    if name in FIXED_CODES:
        return FIXED_CODES[name]
    return md5_u32(name) & 0x7FFFFFFF


def is_message(name):
    return name.startswith("PQ") or name.startswith("PR")


# --------------------------------------------------------------------------------------
# Model


class Diag:
    def __init__(self):
        self.errors = []
        self.warnings = []

    def error(self, where, text):
        self.errors.append("%s: error: %s" % (where, text))

    def warning(self, where, text):
        self.warnings.append("%s: warning: %s" % (where, text))


class Const:
    def __init__(self, kind, name, value, explicit, module, where, doc):
        self.kind = kind  # "const", "path" or "err"
        self.name = name
        self.value = value
        self.explicit = explicit
        self.module = module
        self.where = where
        self.doc = doc


class Field:
    def __init__(self, name, containers, elem, where, doc):
        self.name = name
        self.containers = containers  # outermost first
        self.elem = elem
        self.where = where
        self.doc = doc

    def type_text(self):
        return " ".join(self.containers + [self.elem])


class Record:
    def __init__(self, name, base, explicit_base, module, where, doc):
        self.name = name
        self.base = base
        self.explicit_base = explicit_base
        self.module = module
        self.where = where
        self.doc = doc
        self.fields = []
        self.placeholder = False  # stands in for a record of a missing module
        self.id = message_id(name) if is_message(name) else 0


class Module:
    def __init__(self, name, path):
        self.name = name
        self.path = path
        self.consts = []
        self.records = []
        self.present = True


class Catalogue:
    def __init__(self):
        self.modules = []
        self.records = {}
        self.consts = {}  # trans.const (constants and reasons)
        self.errs = {}  # trans.err
        self.missing = []

    def ordered_records(self):
        for m in self.modules:
            for r in m.records:
                yield r


# --------------------------------------------------------------------------------------
# Parsing


def split_comment(line):
    i = line.find("#")
    if i < 0:
        return line.rstrip(), ""
    return line[:i].rstrip(), line[i + 1:].strip()


def parse_value(text):
    if not VALUE_RE.match(text):
        return None
    neg = text.startswith("-")
    body = text[1:] if neg else text
    v = int(body, 16) if body.lower().startswith("0x") else int(body, 10)
    return -v if neg else v


def parse_module(module, path, diag):
    mod = Module(module, path)
    rel = os.path.relpath(path)
    try:
        with open(path, "r", encoding="utf-8-sig") as f:  # a byte-order mark is tolerated
            lines = f.read().split("\n")
    except UnicodeDecodeError as e:
        diag.error(rel, "not UTF-8 text (%s)" % e)
        return mod
    except OSError as e:
        diag.error(rel, "cannot read (%s)" % e)
        return mod

    seen_module = False
    current = None
    for no, raw in enumerate(lines, 1):
        where = "%s:%d" % (rel, no)
        if "\t" in raw:
            diag.error(where, "tab character; indent fields with two blanks")
            continue
        text, doc = split_comment(raw)
        if not text.strip():
            continue
        if text.startswith(" "):
            indent = len(text) - len(text.lstrip(" "))
            if current is None:
                diag.error(where, "indented line outside a record")
                continue
            if indent != 2:
                diag.error(where, "a field is indented by exactly two blanks (found %d)" % indent)
                continue
            words = text.split()
            if len(words) < 2:
                diag.error(where, "a field needs a name and a type")
                continue
            fname = words[0]
            if not NAME_RE.match(fname):
                diag.error(where, "bad field name '%s'" % fname)
                continue
            tw = words[1:]
            containers = []
            while tw and tw[0] in CONTAINERS:
                containers.append(tw.pop(0))
            if not tw:
                diag.error(where, "field '%s': container without an element type" % fname)
                continue
            if len(tw) > 1:
                diag.error(where, "field '%s': exactly one element type after the containers, "
                           "found '%s'" % (fname, " ".join(tw)))
                continue
            elem = tw[0]
            if elem in CONTAINERS:
                diag.error(where, "field '%s': missing element type" % fname)
                continue
            if len(containers) > MAX_CONTAINER_NESTING:
                diag.error(where, "field '%s': more than %d nested containers"
                           % (fname, MAX_CONTAINER_NESTING))
                continue
            if elem not in SIMPLE_TYPES and not NAME_RE.match(elem):
                diag.error(where, "field '%s': bad type name '%s'" % (fname, elem))
                continue
            current.fields.append(Field(fname, containers, elem, where, doc))
            continue

        current = None
        words = text.split()
        kw = words[0]
        if not seen_module:
            if kw != "module":
                diag.error(where, "the first entry must be 'module %s'" % module)
                seen_module = True  # report once
            elif len(words) != 2:
                diag.error(where, "'module' takes one name")
                seen_module = True
                continue
            else:
                seen_module = True
                if words[1] != module:
                    diag.error(where, "module '%s' in file '%s.schema' (must equal the file name)"
                               % (words[1], module))
                continue
        if kw == "module":
            diag.error(where, "second 'module' entry")
        elif kw in ("const", "path", "err"):
            parse_const(mod, kw, words, where, doc, diag)
        elif kw == "record":
            rest = text[len("record"):].strip()
            m = re.match(r"^([A-Za-z_][A-Za-z0-9_]*)\s*(?::\s*([A-Za-z_][A-Za-z0-9_]*))?$", rest)
            if not m:
                diag.error(where, "expected 'record Name' or 'record Name : Base'")
                continue
            name, base = m.group(1), m.group(2)
            if not (name.startswith("S") or name.startswith("C") or is_message(name)):
                diag.error(where, "record name '%s' must begin with S, C, PQ or PR" % name)
            explicit = base is not None
            if base is None and is_message(name):
                base = HEAD_RECORD
            current = Record(name, base, explicit, module, where, doc)
            mod.records.append(current)
        else:
            diag.error(where, "unknown entry '%s' (module, const, path, err, record)" % kw)
    if not seen_module:
        diag.error("%s:1" % rel, "empty file; it must hold at least 'module %s'" % module)
    return mod


def parse_const(mod, kw, words, where, doc, diag):
    if len(words) == 2:
        name, value, explicit = words[1], None, False
    elif len(words) == 4 and words[2] == "=":
        name, explicit = words[1], True
        value = parse_value(words[3])
        if value is None:
            diag.error(where, "bad value '%s' (decimal or 0x hex)" % words[3])
            return
    else:
        diag.error(where, "expected '%s kName' or '%s kName = value'" % (kw, kw))
        return
    if not NAME_RE.match(name):
        diag.error(where, "bad name '%s'" % name)
        return
    if kw == "const":
        if not name.startswith("k"):
            diag.error(where, "constant '%s' must begin with 'k'" % name)
        if name.startswith("kErr") or name.startswith("kPath"):
            diag.error(where, "'%s' is a reason or error code: write it as 'path' or 'err'" % name)
        if not explicit:
            diag.error(where, "constant '%s' needs a value" % name)
            return
        if not (-(1 << 31) <= value < (1 << 32)):
            diag.error(where, "constant '%s' out of the 32-bit range" % name)
            return
    else:
        prefix = "kPath" if kw == "path" else "kErr"
        if not name.startswith(prefix):
            diag.error(where, "%s '%s' must begin with '%s'" % (kw, name, prefix))
        if name in FIXED_CODES:
            if not explicit or value != FIXED_CODES[name]:
                diag.error(where, "'%s' is a fixed code: write '%s %s = %d'"
                           % (name, kw, name, FIXED_CODES[name]))
            value = FIXED_CODES[name]
        else:
            if explicit:
                diag.error(where, "'%s' takes its value from the digest rule; drop '= %s'"
                           % (name, words[3]))
            value = code_value(name)
    mod.consts.append(Const(kw, name, value, explicit, mod.name, where, doc))


# --------------------------------------------------------------------------------------
# Validation


def load_catalogue(schema_dir, diag, strict):
    cat = Catalogue()
    if not os.path.isdir(schema_dir):
        diag.error(schema_dir, "no such schema folder")
        return cat
    files = sorted(f for f in os.listdir(schema_dir) if f.endswith(".schema"))
    known = set(LOAD_ORDER)
    for f in files:
        if f[:-len(".schema")] not in known:
            diag.error(os.path.relpath(os.path.join(schema_dir, f)),
                       "'%s' is not a module of the load order" % f[:-len(".schema")])
    for name in LOAD_ORDER:
        path = os.path.join(schema_dir, name + ".schema")
        if not os.path.exists(path):
            cat.missing.append(name)
            m = Module(name, path)
            m.present = False
            cat.modules.append(m)
            continue
        cat.modules.append(parse_module(name, path, diag))
    if cat.missing:
        text = "missing module file(s), taken as empty: " + ", ".join(cat.missing)
        (diag.error if strict else diag.warning)(os.path.relpath(schema_dir), text)

    for m in cat.modules:
        for c in m.consts:
            table = cat.errs if c.kind == "err" else cat.consts
            if c.name in table:
                diag.error(c.where, "'%s' already defined at %s" % (c.name, table[c.name].where))
                continue
            table[c.name] = c
        for r in m.records:
            if r.name in cat.records:
                diag.error(r.where, "record '%s' already defined at %s"
                           % (r.name, cat.records[r.name].where))
                continue
            cat.records[r.name] = r
    validate(cat, diag)
    return cat


def validate(cat, diag):
    partial = bool(cat.missing)
    placeholders = {}

    def unresolved(name, where, what):
        if partial:
            diag.warning(where, "%s '%s' is not defined (a missing module may define it); "
                         "generated as an empty record" % (what, name))
            if name not in placeholders:
                p = Record(name, HEAD_RECORD if is_message(name) else None, False,
                           "", where, "")
                p.placeholder = True
                placeholders[name] = p
        else:
            diag.error(where, "%s '%s' is not defined anywhere in the catalogue" % (what, name))

    if HEAD_RECORD not in cat.records:
        if partial:
            diag.warning("catalogue", "'%s' is not defined yet" % HEAD_RECORD)
        else:
            diag.error("catalogue", "'%s' (module common) is not defined" % HEAD_RECORD)

    head = cat.records.get(HEAD_RECORD)
    if head and not head.placeholder and (
            not head.fields or head.fields[0].name != "msg_cmd" or head.fields[0].type_text() != "uint32"):
        diag.error(head.where, "the first field of %s must be 'msg_cmd uint32' (the codec writes the "
                   "message id there)" % HEAD_RECORD)

    for r in list(cat.records.values()):
        if r.base is not None and r.base not in cat.records:
            unresolved(r.base, r.where, "base")
        if r.base is not None and r.base == r.name:
            diag.error(r.where, "record '%s' names itself as its base" % r.name)
        seen = {}
        for f in r.fields:
            if f.name in seen:
                diag.error(f.where, "field '%s' repeated (first at %s)" % (f.name, seen[f.name]))
            seen[f.name] = f.where
            if f.elem not in SIMPLE_TYPES and f.elem not in cat.records:
                unresolved(f.elem, f.where, "type")
    for name, p in placeholders.items():
        if name not in cat.records:
            cat.records[name] = p

    # Bases: no cycles; messages extend SMsgHead (directly or through a message);
    # plain records never extend a message.
    for r in cat.records.values():
        chain = [r.name]
        b = r.base
        cyclic = False
        while b is not None and b in cat.records:
            if b in chain:
                diag.error(r.where, "base cycle: %s" % " -> ".join(chain + [b]))
                cyclic = True
                break
            chain.append(b)
            b = cat.records[b].base
        if cyclic or r.placeholder:
            continue
        if is_message(r.name):
            if r.base != HEAD_RECORD and not (r.base and is_message(r.base)):
                diag.error(r.where, "message '%s' must extend %s or another message"
                           % (r.name, HEAD_RECORD))
        elif r.base and is_message(r.base):
            diag.error(r.where, "record '%s' cannot extend the message '%s'" % (r.name, r.base))
        if r.name == HEAD_RECORD and r.base is not None:
            diag.error(r.where, "%s has no base" % HEAD_RECORD)

    # Field names over the base chain.
    for r in cat.records.values():
        own = {f.name for f in r.fields}
        b = r.base
        guard = set()
        while b is not None and b in cat.records and b not in guard:
            guard.add(b)
            for f in cat.records[b].fields:
                if f.name in own:
                    where = next(x.where for x in r.fields if x.name == f.name)
                    diag.error(where, "field '%s' already comes from the base '%s'"
                               % (f.name, b))
            b = cat.records[b].base

    # A record may not hold itself by value (directly or through other records).
    by_value = {}
    for r in cat.records.values():
        deps = set()
        if r.base in cat.records:
            deps.add(r.base)
        for f in r.fields:
            if not f.containers and f.elem in cat.records:
                deps.add(f.elem)
        by_value[r.name] = deps
    state = {}
    for start in cat.records:
        if state.get(start):
            continue
        stack = [(start, iter(sorted(by_value[start])))]
        path = [start]
        state[start] = 1
        while stack:
            node, it = stack[-1]
            nxt = next(it, None)
            if nxt is None:
                state[node] = 2
                stack.pop()
                path.pop()
                continue
            s = state.get(nxt, 0)
            if s == 1:
                cyc = path[path.index(nxt):] + [nxt]
                diag.error(cat.records[node].where,
                           "record holds itself by value: %s" % " -> ".join(cyc))
            elif s == 0:
                state[nxt] = 1
                path.append(nxt)
                stack.append((nxt, iter(sorted(by_value[nxt]))))

    # Unique ids and codes.
    ids = {}
    for r in cat.ordered_records():
        if not r.id:
            continue
        if r.id in ids and ids[r.id].name != r.name:
            diag.error(r.where, "message id %d of '%s' equals that of '%s'"
                       % (r.id, r.name, ids[r.id].name))
        ids.setdefault(r.id, r)
    for kind, table in (("path", cat.consts), ("err", cat.errs)):
        values = {}
        for c in table.values():
            if c.kind != kind:
                continue
            if c.value in values:
                diag.error(c.where, "code %d of '%s' equals that of '%s'"
                           % (c.value, c.name, values[c.value].name))
            values.setdefault(c.value, c)


# --------------------------------------------------------------------------------------
# C++ output

GEN_NOTE = "// Generated by tools/gen_catalogue.py from src/trans/schema/. Do not edit.\n"


def cpp_member(name):
    return name + "_" if name in CPP_RESERVED else name


def cpp_type(f):
    t = SIMPLE_TYPES.get(f.elem, f.elem)
    for c in reversed(f.containers):
        if c == "array":
            t = "std::vector<%s>" % t
        elif c == "indices":
            t = "std::map<std::uint32_t, %s>" % t
        else:
            t = "std::map<std::string, %s>" % t
    return t


def cpp_default(f):
    if f.containers or f.elem not in SIMPLE_TYPES or f.elem in ("string", "bytes"):
        return ""
    return " = 0.0f" if f.elem == "float" else " = 0"


def cpp_str(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def comment(doc):
    return ("  // " + doc) if doc else ""


def output_names():
    names = ["trans/gen/Records.h", "trans/gen/RecordMeta.h", "trans/gen/Constants.h",
             "trans/gen/Catalogue.cpp", "trans/gen/Placeholders.cpp"]
    names += ["trans/gen/Module_%s.cpp" % m for m in LOAD_ORDER]
    return names


def write_if_changed(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    try:
        with open(path, "r", encoding="utf-8") as f:
            if f.read() == text:
                return
    except OSError:
        pass
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, path)


def record_order(cat):
    """Records in load order, each after the records it needs complete."""
    order = []
    state = {}
    all_records = list(cat.ordered_records()) + sorted(
        (r for r in cat.records.values() if r.placeholder), key=lambda r: r.name)

    def deps(r):
        out = []
        if r.base in cat.records:
            out.append(r.base)
        for f in r.fields:
            if f.elem in cat.records:
                out.append(f.elem)
        return out

    def visit(name):
        if state.get(name):
            return  # done, or in progress (a cycle through a container is fine)
        state[name] = 1
        for d in deps(cat.records[name]):
            visit(d)
        state[name] = 2
        order.append(cat.records[name])

    for r in all_records:
        visit(r.name)
    return order


def min_sizes(cat):
    memo = {}

    def size(name, guard):
        if name in memo:
            return memo[name]
        if name in guard:
            return 0
        guard = guard | {name}
        r = cat.records[name]
        total = size(r.base, guard) if r.base in cat.records else 0
        for f in r.fields:
            if f.containers:
                total += 4
            elif f.elem in SIMPLE_MIN_SIZE:
                total += SIMPLE_MIN_SIZE[f.elem]
            else:
                total += size(f.elem, guard)
        memo[name] = total
        return total

    for n in cat.records:
        size(n, frozenset())
    return memo


def generate(cat, out_dir):
    order = record_order(cat)
    load = list(cat.ordered_records()) + sorted(
        (r for r in cat.records.values() if r.placeholder), key=lambda r: r.name)
    index = {r.name: i for i, r in enumerate(load)}
    mins = min_sizes(cat)
    gen_dir = os.path.join(out_dir, "trans", "gen")

    # Records.h
    o = [GEN_NOTE, "#pragma once\n", "// Every record of the catalogue as a plain aggregate; base fields come first\n",
         "// through inheritance. Field lists live once, in RecordMeta.h.\n",
         "#include <cstdint>\n#include <map>\n#include <string>\n#include <vector>\n\n",
         "namespace trans {\n\n"]
    for r in load:
        o.append("struct %s;\n" % r.name)
    o.append("\n")
    for r in order:
        if r.placeholder:
            o.append("// Placeholder: named by the catalogue, defined by a module not written yet.\n")
        elif r.doc:
            o.append("// %s\n" % r.doc)
        head = "struct %s" % r.name
        if r.base:
            head += " : %s" % r.base
        o.append(head + " {\n")
        for f in r.fields:
            o.append("  %s %s%s;%s\n" % (cpp_type(f), cpp_member(f.name), cpp_default(f), comment(f.doc)))
        o.append("  bool operator==(const %s&) const = default;\n" % r.name)
        o.append("};\n\n")
    o.append("}  // namespace trans\n")
    write_if_changed(os.path.join(gen_dir, "Records.h"), "".join(o))

    # RecordMeta.h
    o = [GEN_NOTE, "#pragma once\n", "#include <cstddef>\n#include <cstdint>\n#include <string_view>\n\n",
         '#include "trans/Registry.h"\n#include "trans/gen/Records.h"\n\n', "namespace trans {\n\n"]
    for r in load:
        o.append("template <>\nstruct Meta<%s> {\n" % r.name)
        o.append("  using Base = %s;\n" % (r.base if r.base else "void"))
        o.append("  static constexpr char name[] = %s;\n" % cpp_str(r.name))
        o.append("  static constexpr char baseName[] = %s;\n" % cpp_str(r.base or ""))
        o.append("  static constexpr std::uint32_t id = %du;\n" % r.id)
        o.append("  static constexpr std::size_t index = %d;\n" % index[r.name])
        o.append("  static constexpr std::size_t minSize = %d;\n" % mins[r.name])
        if r.fields:
            o.append("  template <class R, class F>\n  static void fields(R& r, F& f) {\n")
            for f in r.fields:
                o.append("    f(%s, r.%s);\n" % (cpp_str(f.name), cpp_member(f.name)))
            o.append("  }\n")
        else:
            o.append("  template <class R, class F>\n  static void fields(R&, F&) {}\n")
        o.append("};\n")
    o.append("\n// Each record's operations are compiled once, in its module's source.\n")
    for r in load:
        n = r.name
        o.append("extern template void encodeRecord<%s>(Writer&, const %s&);\n" % (n, n))
        o.append("extern template void decodeRecord<%s>(Reader&, %s&);\n" % (n, n))
        o.append("extern template core::Value recordToValue<%s>(const %s&);\n" % (n, n))
        o.append("extern template void recordFromValue<%s>(const core::Value&, %s&);\n" % (n, n))
    o.append("\n}  // namespace trans\n")
    write_if_changed(os.path.join(gen_dir, "RecordMeta.h"), "".join(o))

    # Constants.h
    o = [GEN_NOTE, "#pragma once\n",
         "// trans.const (constants and resource-change reasons) and trans.err (error codes).\n",
         "// Non-negative constants are uint32, negative ones int32; codes are uint32.\n",
         "#include <cstdint>\n\n", "namespace trans::consts {\n"]
    for m in cat.modules:
        items = [c for c in m.consts if c.kind != "err"]
        if not items:
            continue
        o.append("\n// %s\n" % m.name)
        for c in items:
            t = "std::uint32_t" if c.value >= 0 else "std::int32_t"
            v = ("%du" % c.value) if c.value >= 0 else ("%d" % c.value)
            if c.value == -(1 << 31):
                v = "INT32_MIN"
            o.append("inline constexpr %s %s = %s;%s\n" % (t, c.name, v, comment(c.doc)))
    o.append("\n}  // namespace trans::consts\n\nnamespace trans::err {\n")
    for m in cat.modules:
        items = [c for c in m.consts if c.kind == "err"]
        if not items:
            continue
        o.append("\n// %s\n" % m.name)
        for c in items:
            o.append("inline constexpr std::uint32_t %s = %du;%s\n" % (c.name, c.value, comment(c.doc)))
    o.append("\n}  // namespace trans::err\n")
    write_if_changed(os.path.join(gen_dir, "Constants.h"), "".join(o))

    # One source per module (and one for the placeholders).
    groups = [(m.name, "Module_%s.cpp" % m.name, m.records) for m in cat.modules]
    groups.append(("", "Placeholders.cpp", [r for r in load if r.placeholder]))
    tables = []
    for mname, fname, records in groups:
        o = [GEN_NOTE, '#include "trans/Record.h"\n\n', "namespace trans {\n\n"]
        for r in records:
            n = r.name
            o.append("template void encodeRecord<%s>(Writer&, const %s&);\n" % (n, n))
            o.append("template void decodeRecord<%s>(Reader&, %s&);\n" % (n, n))
            o.append("template core::Value recordToValue<%s>(const %s&);\n" % (n, n))
            o.append("template void recordFromValue<%s>(const core::Value&, %s&);\n" % (n, n))
        if records:
            table = "kRecords_" + (mname or "placeholders")
            tables.append((table, records))
            o.append("\nnamespace gen {\n\nnamespace {\n\n")
            for r in records:
                if r.fields:
                    o.append("constexpr FieldInfo kFields_%s[] = {\n" % r.name)
                    for f in r.fields:
                        o.append("    {%s, %s},\n" % (cpp_str(f.name), cpp_str(f.type_text())))
                    o.append("};\n")
            o.append("\n}  // namespace\n\n")
            o.append("extern const RecordInfo %s[%d];\n" % (table, len(records)))
            o.append("constinit const RecordInfo %s[%d] = {\n" % (table, len(records)))
            for r in records:
                fields = ("kFields_%s" % r.name) if r.fields else "{}"
                o.append("    detail::makeInfo<%s>(%s, %s, %s),\n"
                         % (r.name, cpp_str(mname), fields, "true" if r.placeholder else "false"))
            o.append("};\n\n}  // namespace gen\n")
        o.append("\n}  // namespace trans\n")
        write_if_changed(os.path.join(gen_dir, fname), "".join(o))

    # The index: by load order, by name, by id; constants and codes.
    where = {}
    for table, records in tables:
        for i, r in enumerate(records):
            where[r.name] = "&%s[%d]" % (table, i)
    o = [GEN_NOTE, '#include "trans/RegistryTables.h"\n\n', "namespace trans::gen {\n\n"]
    for table, records in tables:
        o.append("extern const RecordInfo %s[%d];\n" % (table, len(records)))

    def ptr_table(name, items):
        o.append("\nconstinit const RecordInfo* const %s[] = {\n" % name)
        for r in items:
            o.append("    %s,\n" % where[r.name])
        if not items:
            o.append("    nullptr,\n")
        o.append("};\n")

    ptr_table("kRecordsByLoad", load)
    o.append("const std::size_t kRecordCount = %d;\n" % len(load))
    ptr_table("kRecordsByName", sorted(load, key=lambda r: r.name.encode()))
    msgs = sorted((r for r in load if r.id), key=lambda r: r.id)
    ptr_table("kMessagesById", msgs)
    o.append("const std::size_t kMessageCount = %d;\n" % len(msgs))

    kinds = {"const": "ConstKind::kConst", "path": "ConstKind::kPath", "err": "ConstKind::kErr"}

    def const_table(name, items):
        o.append("\nconstinit const ConstInfo %s[] = {\n" % name)
        for c in items:
            o.append("    {%s, %dLL, %s, %s},\n" % (cpp_str(c.name), c.value, kinds[c.kind], cpp_str(c.module)))
        if not items:
            o.append('    {"", 0, ConstKind::kConst, ""},\n')
        o.append("};\n")

    consts = sorted(cat.consts.values(), key=lambda c: c.name.encode())
    errs = sorted(cat.errs.values(), key=lambda c: c.name.encode())
    const_table("kConsts", consts)
    o.append("const std::size_t kConstCount = %d;\n" % len(consts))
    const_table("kErrs", errs)
    o.append("const std::size_t kErrCount = %d;\n" % len(errs))
    err_pos = {c.name: i for i, c in enumerate(errs)}
    const_pos = {c.name: i for i, c in enumerate(consts)}
    o.append("\nconstinit const ConstInfo* const kErrsByCode[] = {\n")
    for c in sorted(errs, key=lambda c: c.value):
        o.append("    &kErrs[%d],\n" % err_pos[c.name])
    if not errs:
        o.append("    nullptr,\n")
    o.append("};\n")
    paths = sorted((c for c in consts if c.kind == "path"), key=lambda c: c.value)
    o.append("\nconstinit const ConstInfo* const kPathsByCode[] = {\n")
    for c in paths:
        o.append("    &kConsts[%d],\n" % const_pos[c.name])
    if not paths:
        o.append("    nullptr,\n")
    o.append("};\n")
    o.append("const std::size_t kPathCount = %d;\n" % len(paths))
    o.append("\n}  // namespace trans::gen\n")
    write_if_changed(os.path.join(gen_dir, "Catalogue.cpp"), "".join(o))


# --------------------------------------------------------------------------------------
# Entry


def main(argv):
    import argparse

    ap = argparse.ArgumentParser(description="Validate and generate the message catalogue.")
    ap.add_argument("--check", action="store_true", help="validate only")
    ap.add_argument("--out", help="output folder for the generated C++")
    ap.add_argument("--strict", action="store_true", help="a missing module is an error")
    ap.add_argument("--list-outputs", action="store_true",
                    help="print the generated files (relative to --out) and stop")
    ap.add_argument("--stamp", help="file touched after a successful generation")
    ap.add_argument("schema_dir", nargs="?")
    args = ap.parse_args(argv)
    if args.list_outputs:
        print(";".join(output_names()))
        return 0
    if not args.schema_dir or (not args.check and not args.out):
        ap.error("give --check or --out, and the schema folder")

    diag = Diag()
    cat = load_catalogue(args.schema_dir, diag, args.strict)
    for w in diag.warnings:
        print(w, file=sys.stderr)
    for e in diag.errors:
        print(e, file=sys.stderr)
    if diag.errors:
        print("gen_catalogue: %d error(s)" % len(diag.errors), file=sys.stderr)
        return 1
    nrec = sum(1 for r in cat.records.values() if not r.placeholder)
    nmsg = sum(1 for r in cat.records.values() if r.id and not r.placeholder)
    if args.check:
        print("gen_catalogue: ok: %d modules (%d missing), %d records (%d messages), "
              "%d constants, %d error codes"
              % (len(cat.modules), len(cat.missing), nrec, nmsg, len(cat.consts), len(cat.errs)))
        return 0
    generate(cat, args.out)
    if args.stamp:
        with open(args.stamp, "w", encoding="utf-8") as f:
            f.write("%d records, %d messages\n" % (nrec, nmsg))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
