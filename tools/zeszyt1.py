#!/usr/bin/env python3
"""Writes data/Zeszyt1.xlsx, the template workbook of the XLSX exports, from its text parts in
data/xlsx_template/ (package relationships, document properties and the theme). The writer adds
the workbook, styles, shared strings and sheets itself.

    tools/zeszyt1.py [ROOT]

Entries are deflated, in the order of their names, with one fixed time stamp, so that the same
parts always give the same file.
"""

import os
import sys
import zipfile

STEMPEL = (2026, 1, 1, 0, 0, 0)


def czesci(katalog):
    for folder, _, pliki in os.walk(katalog):
        for nazwa in pliki:
            sciezka = os.path.join(folder, nazwa)
            yield os.path.relpath(sciezka, katalog).replace(os.sep, "/"), sciezka


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    katalog = os.path.join(root, "data", "xlsx_template")
    cel = os.path.join(root, "data", "Zeszyt1.xlsx")
    with zipfile.ZipFile(cel + ".tmp", "w", zipfile.ZIP_DEFLATED) as archiwum:
        for nazwa, sciezka in sorted(czesci(katalog)):
            info = zipfile.ZipInfo(nazwa, STEMPEL)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            with open(sciezka, "rb") as f:
                archiwum.writestr(info, f.read())
    os.replace(cel + ".tmp", cel)
    print(os.path.normpath(cel))


if __name__ == "__main__":
    main()
