#!/usr/bin/env python3
"""Wraps a PNG icon in an .ico file (one image, stored as PNG), the favicon
browsers ask for by name."""
import struct
import sys

png_path, size, ico_path = sys.argv[1], int(sys.argv[2]), sys.argv[3]
with open(png_path, 'rb') as f:
    png = f.read()
header = struct.pack('<HHH', 0, 1, 1)
entry = struct.pack('<BBBBHHII', size % 256, size % 256, 0, 0, 1, 32, len(png), 6 + 16)
with open(ico_path, 'wb') as f:
    f.write(header + entry + png)
