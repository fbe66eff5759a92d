#!/usr/bin/env python3
"""Writes the hand-made seeds of the fuzz targets into tests/fuzz/seeds/<target>/.

    python3 tests/fuzz/make_seeds.py

The -lh5- streams are put together bit by bit so that every kind of block and tree and every way
the decoder refuses a stream has a small example; the containers wrap such streams in the
21-byte header with every field variation the reader tells apart. The table texts and hospital
register files are short texts with one fault of each kind. The older seeds (rows, runs,
archiver_*, plain, ...) came from the encoder and an LHA archiver and are left as they are.
Running the script again rewrites the same files byte for byte.
"""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
SEEDS = os.path.join(HERE, "seeds")

# ---------------------------------------------------------------------------------------------
# -lh5- streams

KEY = 2634  # the exchange key the container target reads with


class Bits:
    """Most-significant-bit-first output, the last byte completed with zero bits."""

    def __init__(self):
        self.bits = []

    def put(self, count, value):
        for i in range(count - 1, -1, -1):
            self.bits.append((value >> i) & 1)
        return self

    def code(self, codes, symbol):
        length, value = codes[symbol]
        return self.put(length, value)

    def bytes(self):
        out = bytearray()
        for i in range(0, len(self.bits), 8):
            chunk = self.bits[i:i + 8] + [0] * (8 - len(self.bits[i:i + 8]))
            out.append(int("".join(map(str, chunk)), 2))
        return bytes(out)


def canonical(lengths):
    """symbol -> (length, code) as the decoder assigns them: shorter first, then symbol order."""
    assert sum(2.0 ** -l for l in lengths.values() if l) <= 1.0, "over-subscribed on purpose?"
    codes, code = {}, 0
    for length in range(1, 17):
        for symbol in sorted(s for s, l in lengths.items() if l == length):
            codes[symbol] = (length, code)
            code += 1
        code <<= 1
    return codes


def tree_lengths(b, lengths, count_bits, special, n=None):
    """A code-length or position tree: a count, then 3-bit lengths (7 and up in unary)."""
    n = len(lengths) if n is None else n
    b.put(count_bits, n)
    i = 0
    while i < n:
        k = lengths[i]
        i += 1
        if k <= 6:
            b.put(3, k)
        else:
            b.put(k - 3, (1 << (k - 3)) - 2)
        if i == special:
            zeros = 0
            while i < 6 and i < n and lengths[i] == 0:
                i += 1
                zeros += 1
            b.put(2, zeros)


def single(b, count_bits, symbol):
    b.put(count_bits, 0).put(count_bits, symbol)


def code_lengths(b, lengths, ltree):
    """The literal-and-length tree's lengths, written with the code-length tree `ltree`: runs of
    zeros as code 0 (one), 1 (3 to 18) or 2 (20 and up)."""
    n = max(lengths) + 1
    b.put(9, n)
    i = 0
    while i < n:
        k = lengths.get(i, 0)
        if k:
            b.code(ltree, k + 2)
            i += 1
            continue
        run = 0
        while i < n and lengths.get(i, 0) == 0:
            run += 1
            i += 1
        while run:
            if run >= 20:
                step = min(run, 531)
                b.code(ltree, 2).put(9, step - 20)
            elif run >= 3 and run != 19:
                step = run
                b.code(ltree, 1).put(4, step - 3)
            else:
                step = 1
                b.code(ltree, 0)
            run -= step


def full_block():
    """One block with every tree sent in full: a code-length tree using the zero count after its
    third length and lengths of 7 and 8, a literal-and-length tree with all three kinds of zero
    runs and codes from 3 to 16 bits (past the decoder's first-level table), and a position tree.
    The codes: literals of every length, matches at distance 1, short distances, distances of 8
    and more, one reaching before the first byte, and the longest match."""
    # Code-length alphabet: 0..2 zero runs, 3 + k for length k; lengths 1 and 2 are not used.
    lt = [3, 4, 4, 0, 0, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 6, 7, 8, 8]
    ltree = canonical(dict(enumerate(lt)))
    # Seven codes of 3 bits, one each of 4..15, two of 16: a complete code.
    symbols3 = [ord(c) for c in "abcde"] + [256, 261]  # 256 = match of 3, 261 = of 8
    longer = [ord(" "), 0, 257, 300, ord("x"), ord("y"), ord("~"), 400, 255, 259, 260, 480]
    clen = {s: 3 for s in symbols3}
    for k, s in enumerate(longer):
        clen[s] = 4 + k
    clen[509] = 16  # the longest match, 256 bytes
    clen[508] = 16
    ctree = canonical(clen)
    plen = {0: 2, 1: 2, 2: 3, 5: 3, 13: 2}
    ptree = canonical(plen)

    codes = []  # (symbol, position class, extra bits, extra value)
    for s in sorted(clen):
        if s < 256:
            codes.append((s, None, 0, 0))
    codes += [
        (256, 0, 0, 0),       # 3 bytes at distance 1
        (261, 1, 0, 0),       # 8 bytes at distance 2
        (257, 2, 1, 1),       # 4 bytes at distance 4
        (300, 5, 4, 9),       # 47 bytes at distance 26
        (261, 13, 12, 4000),  # 8 bytes at distance 8097: before the first byte, blanks
        (509, 0, 0, 0),       # 256 bytes at distance 1
        (400, 5, 4, 0),       # 147 bytes at distance 17
    ]
    size = sum(1 if s < 256 else s - 253 for s, *_ in codes)

    b = Bits().put(16, len(codes))
    tree_lengths(b, lt, 5, 3)
    code_lengths(b, clen, ltree)
    pl = [plen.get(i, 0) for i in range(14)]
    tree_lengths(b, pl, 4, -1)
    for s, cls, extra, value in codes:
        b.code(ctree, s)
        if cls is not None:
            b.code(ptree, cls)
            b.put(extra, value)
    return size, b.bytes()


def single_trees(count, symbol, position=0, extra=0, extra_value=0):
    """A block whose three trees are one symbol each: codes take no bits at all."""
    b = Bits().put(16, count)
    single(b, 5, 0)
    single(b, 9, symbol)
    single(b, 4, position)
    for _ in range(count):
        b.put(extra, extra_value)
    return b


def lh5_streams():
    """name -> (size to expand to, stream)."""
    streams = {}
    streams["full_trees"] = full_block()
    streams["single_literal"] = (40, single_trees(40, ord("A")).bytes())
    # Matches of 10 at distance 1 + 16 + 5: the first copies only blanks of the initial window.
    streams["single_match"] = (30, single_trees(3, 256 + 7, 5, 4, 5).bytes())

    # An empty block (count 0) with trees of its own, then a block of literals.
    b = Bits().put(16, 0)
    single(b, 5, 0), single(b, 9, 0), single(b, 4, 0)
    b.bits += single_trees(5, ord("z")).bits
    streams["empty_block"] = (5, b.bytes())

    # Two blocks whose code-length tree is one symbol (length 3): the literal-and-length tree
    # is then eight codes of 3 bits, the bytes 0 to 7.
    b = Bits()
    ctree = canonical({s: 3 for s in range(8)})
    for _ in range(2):
        b.put(16, 8)
        single(b, 5, 3 + 2)
        b.put(9, 8)
        single(b, 4, 0)
        for s in range(8):
            b.code(ctree, 7 - s)
    streams["single_length_tree"] = (16, b.bytes())

    # Refusals.
    streams["bad_single_length"] = (4, Bits().put(16, 4).put(5, 0).put(5, 31).bytes())
    b = Bits().put(16, 4)
    single(b, 5, 0), single(b, 9, 510)
    streams["bad_single_code"] = (4, b.bytes())
    b = Bits().put(16, 4)
    single(b, 5, 0), single(b, 9, 65), single(b, 4, 14)
    streams["bad_single_position"] = (4, b.bytes())
    b = Bits().put(16, 4)
    tree_lengths(b, [1, 1, 1], 5, 3)
    streams["oversubscribed"] = (4, b.bytes() + b"\0")
    b = Bits().put(16, 4)
    tree_lengths(b, [3] * 19 + [0], 5, 3, n=20)
    streams["too_many_lengths"] = (4, b.bytes())
    b = Bits().put(16, 4).put(5, 1).put(3, 7).put(14, 0x3FFF)
    streams["length_over_16"] = (4, b.bytes() + b"\0\0")
    b = Bits().put(16, 4)
    single(b, 5, 3 + 2)
    b.put(9, 511)
    streams["too_many_codes"] = (4, b.bytes() + b"\0\0")
    # Code-length tree with 1-bit codes for symbols 0 and 2; a run of 531 zeros cannot fit.
    b = Bits().put(16, 4)
    tree_lengths(b, [1, 0, 1], 5, 3)
    b.put(9, 510).put(1, 1).put(9, 511)
    streams["zero_run_past_end"] = (4, b.bytes() + b"\0\0")
    # Only literal 0 has a code (0000); the data sends 1111.
    b = Bits().put(16, 1)
    single(b, 5, 3 + 3)
    b.put(9, 1)
    single(b, 4, 0)
    b.put(4, 15)
    streams["code_not_in_table"] = (1, b.bytes() + b"\0")
    # Literals 0 and 1 of one bit each; the stream stops long before its 100 codes.
    b = Bits().put(16, 100)
    single(b, 5, 1 + 2)
    b.put(9, 2)
    single(b, 4, 0)
    b.put(8, 0b01010101)
    streams["ends_in_block"] = (100, b.bytes())
    streams["ends_before_block"] = (200, single_trees(100, ord("q")).bytes())
    streams["one_byte"] = (10, b"\x01")
    # Sizes past 32 KiB: 3,907 matches of 256 at distance 1 from a few bytes of stream fill a
    # megabyte, far beyond the output's first allocation; the same size announced over a stream
    # that stops early must fail without costing the megabyte.
    streams["grows"] = (1000000, single_trees(3907, 509).bytes())
    streams["lying_size"] = (0xFFFFF, single_trees(3, ord("q")).bytes())
    return streams


# ---------------------------------------------------------------------------------------------
# Containers


def container(payload, size, method=b"LH5", checksum=None, lock=2, archive=0, text=b""):
    if checksum is None:
        checksum = (sum(text) + (KEY if lock else 0)) & 0xFFFFFFFF
    if lock == 2:
        key = struct.pack("<I", KEY)
        payload = bytes(c ^ key[i & 3] for i, c in enumerate(payload))
    return (b"SPIS\x1a" + method + struct.pack("<IBII", size, archive, checksum, lock) + payload)


def containers(streams):
    size, full = streams["full_trees"]
    # The bytes full_trees expands to, for its checksum: literals then copies.
    text = bytearray()
    for s in sorted([ord(c) for c in "abcde"] + [ord(" "), 0, ord("x"), ord("y"), ord("~"), 255]):
        text.append(s)
    for length, distance in [(3, 1), (8, 2), (4, 4), (47, 26), (8, 8097), (256, 1), (147, 17)]:
        for _ in range(length):
            text.append(text[-distance] if distance <= len(text) else 0x20)
    assert len(text) == size
    text = bytes(text)
    _, bad = streams["code_not_in_table"]
    stored = b'"a","b",\r\n"1","2",\r\n'
    return {
        "lh5_locked": container(full, size, text=text),
        "lh5_open": container(full, size, lock=0, text=text),
        "lh5_lock1": container(full, size, lock=1, text=text),
        "lh5_bad_locked": container(bad, 1, checksum=0),
        "lh5_bad_open": container(bad, 1, lock=0, checksum=0),
        "stored_locked": container(stored, len(stored), b"NON", text=stored),
        "stored_zero_checksum": container(stored, len(stored), b"NON", checksum=0, lock=0),
        "stored_bad_checksum": container(stored, len(stored), b"NON", checksum=7, lock=0),
        "stored_wrong_key": container(stored, len(stored), b"NON", checksum=sum(stored) + 1),
        "stored_short": container(stored, len(stored) + 5, b"NON", text=stored),
        "empty_text": container(b"", 0, b"NON", lock=0),
        "multi_archive": container(stored, len(stored), b"NON", archive=1, text=stored),
        "method_unknown": container(stored, len(stored), b"ZIP", text=stored),
        "method_rle": container(stored, len(stored), b"RLE", text=stored),
        "too_large": container(full, 1 << 24, text=text),
        "magic_only": b"SPIS\x1aLH5\0\0",
    }


# ---------------------------------------------------------------------------------------------
# Table texts: the first byte picks the record layout (0 = pap_tran), the rest is the file.


def tabletext():
    header = b"TR_NO,PAP_NO,HOSPITAL_CODE,OBTAIN_DATE,LAST_UPDATE,POP_NO,FIRST_NAME,\r\n"

    def row(dates=("1/2/2024", "03/04/2024 13:05:09"), age="45", lmp_year="2561", name="xyz"):
        fields = ["T1", "P1", "10001", dates[0], dates[1], "", name, "last", "", "", "",
                  age] + [""] * 41 + [lmp_year]
        return ("".join('"%s",' % f for f in fields)).encode("cp874") + b"\r\n"

    thai = "สมหญิง".encode("cp874")
    return {
        "rows": b"\0" + header + row() + b"\r\n" + row(("29/02/2024 1:02 PM", "1/1/1999 12:00 AM"),
                                                    "4.5e1", "-7"),
        "unquoted": b"\0" + header + b"T2,P2,10002,1/1/2020,,,\xca\xc1,last,\r\n" +
                    b'"T3","P3","' + b"x" * 30 + b'",\r\n' + b'"T4","cut' + b"\r\n",
        "thai_name": b"\0" + header + b'"T5","","","","","","' + thai + b'",\r\n',
        "bad_date": b"\0" + header + row(("31/02/2024", "1/1/2024")),
        "bad_time": b"\0" + header + row(("1/1/2024 25:00", "1/1/2024")),
        "bad_number": b"\0" + header + row(age="4x"),
        "bad_integer": b"\0" + header + row(lmp_year="1.5"),
        "other_layouts": b"\4pop\r\n" + b'"1","2","3","4","5","6","7","8","9",' * 4 + b"\r\n",
    }


# ---------------------------------------------------------------------------------------------
# Hospital register files (CSV, UTF-8 or code page 874).


def hospitals():
    good = ("area,Title,NOTE,code,name,BED\r\n"
            '500203,รพ.สต.,x,10001,"บ้านหลวง, จอมทอง",\r\n'
            '510101,รพ.,,10002,"โรงพยาบาล ""ลำพูน""",120\r\n'
            "\r\n"
            '500101,คลินิก,"สอง\nบรรทัด",10003,คลินิก,\r\n')
    faults = ("CODE,NAME,TITLE,AREA,BED,DEP,HTYPE,MINIS,SPECIFIC,STATUS\n"
              "20001,ก,รพ.,500101,1,a,b,c,d,e\n"
              ",ไม่มีรหัส,รพ.,500101,,,,,,\n"
              "20002,,รพ.,500101,,,,,,\n"
              "20003,ไม่มีพื้นที่,รพ.,,,,,,,\n"
              "20004,พื้นที่ผิด,รพ.,999999,,,,,,\n"
              "20005,สั้น,รพ.,500101\n"
              "20001,ซ้ำ,รพ.,500101,,,,,,\n"
              "20006,เตียง,รพ.,500101,มาก,,,,,\n"
              "20007,ยาว,รพ.,500101,,12345,,,,\n"
              "20008," + "ก" * 81 + ",รพ.,500101,,,,,,\n"
              '20009,"ไม่ปิด,รพ.,500101,,,,,,\n')
    return {
        "utf8": good.encode("utf-8"),
        "utf8_bom": b"\xef\xbb\xbf" + good.replace("\r\n", "\r").encode("utf-8"),
        "cp874": good.encode("cp874"),
        "faults": faults.encode("utf-8"),
        "known_codes": "CODE,NAME,TITLE,AREA\n11111,ใหม่,รพ.,500101\n22222,ใหม่,รพ.,500101\n"
                       .encode("utf-8"),
        "header_missing": b"CODE,NAME\n1,2\n",
        "header_twice": b"CODE,NAME,TITLE,AREA,code\n",
        "empty": b"\xef\xbb\xbf\r\n\r\n",
    }


def write(target, files):
    folder = os.path.join(SEEDS, target)
    os.makedirs(folder, exist_ok=True)
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


def main():
    streams = lh5_streams()
    # lh5_expand_fuzz reads the size from two bytes, or from three with the top bit set.
    def sized(size, stream):
        if size < 0x8000:
            return struct.pack(">H", size) + stream
        return struct.pack(">I", 0x800000 | size)[1:] + stream
    write("lh5_expand", {name: sized(*streams[name]) for name in streams})
    write("container", containers(streams))
    # 0xFF, then a recipe lh5_roundtrip_fuzz cooks into a text of several blocks: runs of
    # pseudo-random literals and copies from near and far.
    write("lh5_roundtrip", {"recipe": bytes([0xFF, 0x7F, 0x80, 0x20, 0xBF, 0x00, 0x81, 0x40, 0xC3])})
    write("tabletext", tabletext())
    write("hospital_register", hospitals())


if __name__ == "__main__":
    main()
