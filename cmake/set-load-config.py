#!/usr/bin/env python3
"""Points a linked PE32+ image's load configuration directory at its `_load_config_used`.

The Windows loader reads the image's load configuration (here: the flags that limit where the
imported DLLs are looked for) only through that data directory entry. GNU ld 2.40 does not fill
the entry from the symbol (later versions do), so the build writes it after linking. The size
written is the structure's own first field, as the loader expects. An entry that already
points at the symbol with that size is left alone; any other is an error.

Usage: set-load-config.py <nm> <image>
"""
import struct
import subprocess
import sys

SYMBOL = "_load_config_used"
LOAD_CONFIG_ENTRY = 10


def fail(message):
    sys.exit(f"set-load-config: {sys.argv[2]}: {message}")


def symbol_address(nm, image):
    listing = subprocess.run([nm, image], check=True, capture_output=True, text=True).stdout
    for line in listing.splitlines():
        fields = line.split()
        if len(fields) == 3 and fields[2] == SYMBOL:
            return int(fields[0], 16)
    fail(f"no symbol {SYMBOL}")


def main():
    nm, path = sys.argv[1], sys.argv[2]
    address = symbol_address(nm, path)
    with open(path, "r+b") as image:
        data = bytearray(image.read())
        (pe,) = struct.unpack_from("<I", data, 0x3C)
        if data[pe:pe + 4] != b"PE\0\0":
            fail("not a PE image")
        sections, optional_size = struct.unpack_from("<H12xH", data, pe + 6)
        optional = pe + 24
        magic, = struct.unpack_from("<H", data, optional)
        if magic != 0x20B:
            fail("not a PE32+ image")
        image_base, = struct.unpack_from("<Q", data, optional + 24)
        directories, = struct.unpack_from("<I", data, optional + 108)
        if directories <= LOAD_CONFIG_ENTRY:
            fail("no room for the load configuration entry")
        rva = address - image_base
        offset = None
        table = optional + optional_size
        for i in range(sections):
            virtual_size, virtual_address, raw_size, raw_offset = struct.unpack_from("<IIII", data, table + 40 * i + 8)
            if virtual_address <= rva and rva + 4 <= virtual_address + min(virtual_size, raw_size):
                offset = raw_offset + rva - virtual_address
        if offset is None:
            fail(f"{SYMBOL} lies in no section's file data")
        size, = struct.unpack_from("<I", data, offset)
        entry = optional + 112 + 8 * LOAD_CONFIG_ENTRY
        current = struct.unpack_from("<II", data, entry)
        if current == (rva, size):
            return
        if current != (0, 0):
            fail(f"the load configuration entry already holds {current[0]:#x}, {current[1]:#x}")
        struct.pack_into("<II", data, entry, rva, size)
        image.seek(entry)
        image.write(data[entry:entry + 8])


if __name__ == "__main__":
    main()
