#!/usr/bin/env python3
"""Writes the seed inputs of every fuzz target into fuzz/corpus/<target>/seed-*.

The seeds are written from scratch here (small, one per feature of the format), so the
fuzzers start with the shapes they must explore. Files that are not seeds (regressions
of findings, named regress-*) are left alone. Run it again after changing a seed:
    python3 fuzz/make_corpus.py
"""
import hashlib
import json
import os
import struct
import sys
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")


def write(target, name, data):
    folder = os.path.join(ROOT, target)
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("utf-8")
    with open(os.path.join(folder, "seed-" + name), "wb") as f:
        f.write(data)


def jtext(value):
    return json.dumps(value, ensure_ascii=False, separators=(",", ":"))


def nested(levels, inner="1"):
    return "[" * levels + inner + "]" * levels


# --- message frames -----------------------------------------------------------------

def message_id(name):
    word = struct.unpack("<I", hashlib.md5(name.encode()).digest()[:4])[0] & 0x3FFFFFFF
    return word | 0x40000000 if name.startswith("PR") else word


def head(mid, role=9, session=3, order=1, action=2):
    return struct.pack("<IIIIIHHI", mid, role, session, order, action, 0, 0, 0)


def frame(name, body=b""):
    mid = message_id(name)
    record = head(mid) + body
    return struct.pack("<II", 4 + len(record), mid) + record


def frames():
    ping = frame("PRSystemPing", struct.pack("<I", 1700000000))
    write("frame", "ping", ping)
    write("frame", "query", frame("PQSystemPing"))
    write("frame", "resend", frame("PRSystemResend", struct.pack("<I", 0)))
    write("frame", "two-frames", ping + frame("PQSystemPing"))
    write("frame", "unknown-id", struct.pack("<II", 4, 12345))
    write("frame", "short", ping[:11])
    text = b"hello hello hello hello"
    write("frame", "packed", struct.pack("<I", len(text)) + zlib.compress(text))


# --- design tables --------------------------------------------------------------------

def tables():
    odd = {"Array": [{"id": "2001", "level": "1", "name": "Iron skin", "status": "2%500%0",
                      "effect": "30%80%1", "max_count": "0x10", "percent": "12.5"},
                     {"id": "2001", "level": "2", "name": "", "status": "", "effect": "1%2"}]}
    monster = {"Array": [{"id": "1", "name": "Wolf", "level": "3", "hp": "100"}]}
    glob = {"Array": [{"global_name": "team_level_max", "data": "80", "describe": "cap"}]}
    merge = {"Array": [{"id": "5", "type": "1", "materials1": "1%2", "materials2": "3%4",
                        "dst_item": "9"}]}
    for i, (name, table) in enumerate([("odd", odd), ("monster", monster), ("global", glob),
                                       ("item-merge", merge)]):
        write("table_load", name, bytes([i]) + jtext(table).encode())
    write("table_load", "not-a-table", b"\x02[1,2,3]")


# --- fight files ----------------------------------------------------------------------

def fight_files():
    fighter = {"guid": 11, "soldier_guid": 0, "hp": 120, "rage": 0, "soldier_id": 1, "name": "甲",
               "level": 3, "fight_index": 0,
               "fight_ext_able": {"hp": 120, "physical_ack": 30, "speed": 10},
               "skill_list": [{"skill_id": 1, "skill_level": 1}], "odd_list": {},
               "lastOrderRound": {"1": 2}}
    foe = dict(fighter, guid=21, name="乙", fight_index=4)
    record = {"fight_id": 1, "fight_type": 1, "fight_randomseed": 7, "order_list": {},
              "fight_info_list": [{"guid": 1, "player_guid": 100, "camp": 1, "soldier_list": [fighter]},
                                  {"guid": 2, "player_guid": 0, "camp": 2, "soldier_list": [foe]}]}
    report = {"fight_id": 1, "win_camp": 1, "is_roundout": 0,
              "order_list": [{"guid": 11, "order_id": 1, "order_level": 1}],
              "fight_info_list": [{"guid": 1, "camp": 1, "soldier_list": [{"guid": 11, "hp": 120}]},
                                  {"guid": 2, "camp": 2, "soldier_list": [{"guid": 21, "hp": 0}]}]}
    write("fight_file", "fight", jtext({"fight": record, "report": report}))
    write("fight_file", "no-report", jtext({"fight": record}))
    write("fight_file", "no-seed", jtext({"fight": {"fight_id": 1}}))
    write("fight_file", "wrong-kind", jtext({"fight": dict(record, fight_type="1")}))
    write("fight_file", "deep", '{"fight":{"fight_randomseed":1,"x":' + nested(70) + "}}")
    write("fight_file", "not-json", '{"fight": {"fight_id": 1,,')


# --- layouts, sheets, armatures ---------------------------------------------------------

def layouts():
    cut = "\n--8<--\n"
    image = {"class": "ImageView", "name": "icon", "image": "a.png", "scale9": True,
             "capInsets": [1, 1, 2, 2], "size": [20, 20]}
    tree = {"class": "Layout", "name": "Root", "size": [400, 300], "layoutType": "vertical",
            "backgroundColor": [10, 20, 30], "children": [
                {"class": "Layout", "name": "bg", "children": [
                    {"class": "Button", "name": "ok", "normal": "a.png", "titleText": "OK",
                     "zOrder": 2, "margin": [1, 2, 3, 4], "gravity": "left"},
                    {"class": "Text", "name": "title", "text": "标题", "fontSize": 20,
                     "hAlign": "center", "size": [100, 30]}]},
                {"class": "Layout", "name": "bg", "children": [image]},
                {"class": "Widget", "name": "a.b", "children": [{"class": "Widget", "name": "c"}]},
                {"class": "ScrollView", "name": "list", "direction": "vertical",
                 "innerSize": [200, 600], "children": [{"class": "Widget", "name": "row"}]},
                {"class": "PageView", "name": "pages", "currentPage": 1, "children": [
                    {"class": "Layout", "name": "p0"}, {"class": "Layout", "name": "p1"}]},
                {"class": "Slider", "name": "volume", "bar": "a.png", "percent": 30},
                {"class": "LoadingBar", "name": "hp", "image": {"file": "b.png"}, "percent": 25,
                 "direction": "right"},
                {"class": "TextAtlas", "name": "num", "text": "123", "charMap": "n.png",
                 "itemWidth": 12, "itemHeight": 18, "startChar": "0"},
                {"class": "EditBox", "name": "input", "size": [200, 40], "maxLength": 10,
                 "inputMode": "numeric", "inputFlag": "password", "placeholder": "x"},
                {"class": "Widget", "name": "", "children": [{"class": "Text", "name": "hidden"}]}]}
    layout = {"textures": ["s.plist"], "texturesPng": [""], "root": tree}
    sheet = {"texture": "s.png", "frames": {
        "a.png": {"rect": [0, 0, 10, 10], "rotated": True, "offset": [1, 1], "sourceSize": [12, 12]},
        "bad.png": {"rect": [0, 0, -1, 4]}}}
    armature = {"textures": ["s.plist"], "texturesPng": ["s.png"], "armatures": [
        {"name": "fx", "size": [200, 150], "anchor": [0.5, 0.5], "movements": [
            {"name": "play", "frames": 30, "frameRate": 24, "loop": False, "tween": 0,
             "events": [{"frame": 12, "name": "hit"}]},
            {"name": "stand", "frames": 20, "frameRate": 30, "loop": True}]}]}
    write("layout", "full", cut.join([jtext(layout), jtext(sheet), jtext(armature)]))
    write("layout", "small", cut.join(['{"root": {"class": "Widget"}}', '{"frames": {}}',
                                       '{"armatures": []}']))
    write("layout", "deep", cut.join(['{"root": ' + '{"class":"Widget","children":[' * 70 +
                                      '{"class":"Widget"}' + "]}" * 70 + "}", "", ""]))
    write("layout", "bad-values", cut.join([
        jtext({"root": {"class": "Text", "opacity": 300, "fontSize": 0}}),
        "not json", jtext({"armatures": [{"name": "a", "movements": [{"name": "m", "frames": 0}]}]})]))


# --- rich text ------------------------------------------------------------------------

def rich_text():
    samples = [
        "[style=255,0,0,20]red text[br][style=20]white[font=ZH_1]named",
        "[style=255,255,255,22]{indent}wrapped text that runs on and on past the width",
        "[image=image/ui/a.png][exp=1]smile[btn=image/ui/b.png,OK,act]",
        "[btn=image/ui/b.png,Open,1,https://example.org/page]",
        "[style=1,2,3,4[nested]]x[unbalanced hi] there ]",
        "[font=NOPE]汉字的文字测试[br][br]",
        "[image=../etc/passwd][image=/abs.png][style=]",
    ]
    for i, text in enumerate(samples):
        write("rich_text", "markup-%d" % i, bytes([i * 37 % 256]) + text.encode())


# --- the notice and the login's answers --------------------------------------------

def notices():
    samples = [
        "Welcome back![br is not a tag]\r\nServers restart at 06:00.\nSee you.",
        "{style=255,0,0,24}Red notice{br}next line",
        "[[nested]] {unbalanced [x}",
        "公告：今晚维护\r\n\r\n补偿已发放",
        "",
    ]
    for i, text in enumerate(samples):
        write("notice_text", "notice-%d" % i, bytes([i * 53 % 256]) + text.encode())


def login_answers():
    servers = jtext({"data": [[1, "一区", "127.0.0.1", "7000", 2], [2, "two", "h", 99999, 0], ["x"]]})
    answers = {
        "accepted": {"code": 0, "msg": "", "data": {"rid": 1001, "session": 424242, "aid": 9}},
        "refused": {"code": 10, "msg": "[btn=two]banned{x}", "data": {"aid": 77}},
        "closed": {"code": 3, "msg": "closed"},
        "no-session": {"code": 0, "data": {"rid": 5}},
        "bad-types": {"code": "0", "msg": 12, "data": [1, 2]},
        "huge-ids": {"code": 0, "data": {"rid": 99999999999, "session": -1}},
    }
    cut = "\n--8<--\n"
    for name, value in answers.items():
        write("login_answers", name, servers + cut + jtext(value))
    write("login_answers", "not-json", servers + cut + "<html>502</html>")
    write("login_answers", "no-list", "{}" + cut + jtext(answers["refused"]))
    write("login_answers", "empty-list", jtext({"data": []}) + cut + jtext(answers["closed"]))


# --- command line ---------------------------------------------------------------------

def command_lines():
    lines = {
        "run": ["--headless", "--res", ".", "--write", "/tmp/gc_fuzz_run/", "--seconds", "0.5"],
        "help": ["--help"],
        "all-logs": ["--all-logs", "--res", "."],
        "bad-seconds": ["--seconds", "nan"],
        "missing-value": ["--res"],
        "unknown": ["--bogus"],
    }
    for name, args in lines.items():
        write("command_line", name, b"".join(a.encode() + b"\0" for a in args))


# --- configuration files ----------------------------------------------------------------

def configs():
    write("config", "full", jtext({"debug": True, "group": "debug", "guide": True,
                                   "host": "127.0.0.1:8080", "delay": 0.5, "ignore_fight": False,
                                   "order_log_role": 12, "version": [1, [2, [3]]],
                                   "big": 18446744073709551615, "text": "\u0001\"\\é"}))
    write("config", "release", '{"debug": false, "host": "example.org"}')
    write("config", "deep", '{"version": ' + nested(70) + "}")
    write("config", "not-object", "[1, 2, 3]")
    write("config", "broken", '{"debug": tru')


# --- local store files ----------------------------------------------------------------

def local_store():
    def record(text):
        data = text.encode()
        return struct.pack("<I", len(data)) + data
    write("local_store", "text", b"fight/log\n" + "战斗记录".encode())
    write("local_store", "record", b"team_setting\n" + record('{"music": true, "hasInit": true}'))
    write("local_store", "forged-length", b"k\n" + struct.pack("<I", 0xFFFFFFF0) + b"abc")
    write("local_store", "climbing-key", b"../../etc\nx")
    write("local_store", "control-key", b"a\x01b\\c\nvalue")


# --- version lists, update packets, the boot's answers ------------------------------------

def tar_bytes(entries, compress=False):
    """A tar of (name, bytes-or-None-for-folder, kind) written here, member by member."""
    import io
    import tarfile
    buf = io.BytesIO()
    with tarfile.open(fileobj=buf, mode="w", format=tarfile.USTAR_FORMAT) as tar:
        for name, data, kind in entries:
            info = tarfile.TarInfo(name)
            info.mtime = 1700000000
            if kind == "dir":
                info.type = tarfile.DIRTYPE
                tar.addfile(info)
            elif kind in ("sym", "hard"):
                info.type = tarfile.SYMTYPE if kind == "sym" else tarfile.LNKTYPE
                info.linkname = data
                tar.addfile(info)
            elif kind == "fifo":
                info.type = tarfile.FIFOTYPE
                tar.addfile(info)
            else:
                import io as _io
                info.size = len(data)
                tar.addfile(info, _io.BytesIO(data))
    raw = buf.getvalue()
    if compress:
        import gzip
        return gzip.compress(raw, mtime=0)
    return raw


def version_lists():
    write("version_list", "plain", "1.0.0\n1.0.1 " + "ab" * 32 + "\n1.0.2 " + "CD" * 32 + "\n")
    write("version_list", "crlf", "1.0.0\r\n1.0.10\t" + "0" * 64 + "\r\n1.0.9 x y\r\n")
    write("version_list", "odd", "\n\n 1.2\n../x 1\n1.a.2\n01.002\n1.2.\n.\n1..2\nv 1 2 3")
    write("version_list", "no-end", "2.0.0 " + "f" * 64)


def update_packets():
    cfg = jtext({"version": "1.0.1"}).encode()
    good = [("local_config.json", cfg, "file"), ("image/", None, "dir"), ("image/a.png", b"png", "file"),
            ("./b.txt", b"b", "file")]
    # First byte 1: the target compresses the rest; 0: the rest is the packet itself.
    write("update_packet", "tar", b"\x01" + tar_bytes(good))
    write("update_packet", "tgz", b"\x00" + tar_bytes(good, compress=True))
    write("update_packet", "climb", b"\x01" + tar_bytes([("../outside/x", b"x", "file")]))
    write("update_packet", "absolute", b"\x01" + tar_bytes([("/tmp/x", b"x", "file")]))
    write("update_packet", "through-link", b"\x01" + tar_bytes([("link/secret.txt", b"over", "file")]))
    write("update_packet", "over-link", b"\x01" + tar_bytes([("link", b"file", "file")]))
    write("update_packet", "symlink", b"\x01" + tar_bytes([("s", "../../outside", "sym"),
                                                           ("s/x", b"x", "file")]))
    write("update_packet", "hardlink", b"\x01" + tar_bytes([("h", "/etc/passwd", "hard")]))
    write("update_packet", "fifo", b"\x01" + tar_bytes([("f", None, "fifo")]))
    write("update_packet", "folder-in-way", b"\x01" + tar_bytes([("a.txt", b"a", "file"),
                                                                 ("image", b"x", "file")]))
    write("update_packet", "cut-short", b"\x01" + tar_bytes(good)[:700])
    write("update_packet", "not-tar", b"\x00not a packet at all")


def boot_answers():
    cut = "\n--8<--\n"
    def cfg(v):
        return jtext({"version": v, "core": 3, "group": "g", "host": "acct", "resource": "r1",
                      "resource2": "r2"}).encode()
    p1 = tar_bytes([("local_config.json", cfg("1.0.1"), "file"), ("a.txt", b"one", "file")])
    p2 = tar_bytes([("local_config.json", cfg("1.0.2"), "file")], compress=True)
    servers = jtext({"data": [{"id": 1, "name": "一区", "ip": "127.0.0.1", "port": 8000}]}).encode()
    def answers(*parts):
        return cut.encode().join(p if isinstance(p, bytes) else p.encode() for p in parts)
    write("boot_answers", "update", answers("3\n", servers, "1.0.0\n1.0.1 @1\n1.0.2 @2\n", p1, p2))
    write("boot_answers", "no-update", answers("3", servers, "1.0.0\n"))
    write("boot_answers", "empty-list", answers("3", "{}", ""))
    write("boot_answers", "newer-core", answers("9", servers, "1.0.0\n"))
    write("boot_answers", "bad-core", answers("x", servers, "1.0.0\n"))
    write("boot_answers", "bad-digest", answers("3", servers, "1.0.0\n1.0.1 00\n", p1))
    write("boot_answers", "bad-name", answers("3", servers, "1.0.0\n../x @1\n", p1))
    write("boot_answers", "no-config", answers("3", servers, "1.0.0\n1.0.1 @1\n",
                                               tar_bytes([("a.txt", b"a", "file")])))
    write("boot_answers", "unknown-version", answers("3", servers, "0.9\n"))


# --- battle view definition files -----------------------------------------------------------

class Rec:
    """The record encoding: little-endian fixed-width numbers, strings and containers
    with a uint32 length or count."""

    def __init__(self):
        self.b = bytearray()

    def u8(self, v):
        self.b += struct.pack("<B", v); return self

    def i8(self, v):
        self.b += struct.pack("<b", v); return self

    def u16(self, v):
        self.b += struct.pack("<H", v); return self

    def i16(self, v):
        self.b += struct.pack("<h", v); return self

    def u32(self, v):
        self.b += struct.pack("<I", v); return self

    def s(self, text):
        data = text.encode()
        self.u32(len(data))
        self.b += data
        return self

    def arr(self, items, each):
        self.u32(len(items))
        for it in items:
            each(self, it)
        return self


def fight_defs():
    cut = b"\n--8<--\n"

    def action_effect(r, ae):
        index, shaft = ae
        r.u8(index).s("zs-01%ack").s("fx-01%fire").s("fx-01%hit").arr(shaft, lambda r, v: r.i16(v))

    def action(r, a):
        flag, effects = a
        r.s(flag).u16(1).u8(12).i16(-40).u8(1).u8(0).u8(0).arr(effects, action_effect)

    def body(r, b):
        style, actions = b
        r.s(style).i16(0).i16(120).i16(0).i16(60).i16(0).i16(0).i16(100).arr(actions, action)

    bodies = Rec().arr([("zs-01", [("stand", []), ("attack", [(1, [0, 200, 300, 400, 450, 600, 700, 800, 900, 950]),
                                                               (2, [0, 100])])]),
                        ("zs-01", [("dead", [(0, [1])])]), ("", [])], body).b

    def item(r, it):
        r.s(it).u8(1).u8(8).i16(0).i16(-10).i16(0).i8(-1).s("").i16(100)

    def effect(r, e):
        r.s(e[0]).i16(100).arr(e[1], item)

    effects = Rec().arr([("fx-01", ["fire", "hit"]), ("fx-02", [])], effect).b

    def one_sound(r, s):
        r.u8(s[0]).i16(s[1]).s(s[2])

    def shaft_sound(r, t):
        r.s(t[0]).u8(t[1]).arr(t[2], one_sound)

    def body_sound(r, b):
        r.s(b[0]).arr([(1, 0, "a.mp3"), (5, -20, "dead.mp3")], one_sound).arr(b[1], shaft_sound)

    sounds = Rec().arr([("zs-01", [("attack", 1, [(2, 100, "fire.mp3"), (3, 300, "hit.mp3")])]),
                        ("zs-02", [])], body_sound).b
    write("fight_defs", "all", cut.join([bodies, effects, sounds]))
    write("fight_defs", "bodies-only", bodies)
    write("fight_defs", "short", cut.join([bodies[:-3], effects + b"\x00", b"\xff\xff\xff\xff"]))
    write("fight_defs", "huge-count", cut.join([struct.pack("<I", 0x7FFFFFFF), b"", b""]))


def main():
    frames()
    tables()
    fight_files()
    layouts()
    rich_text()
    command_lines()
    notices()
    login_answers()
    configs()
    local_store()
    version_lists()
    update_packets()
    boot_answers()
    fight_defs()
    return 0


if __name__ == "__main__":
    sys.exit(main())
