#!/usr/bin/env python3
"""Builds the seed files of the territorial register and the budget classification in data/seed/
from the published sources: the TERC part of TERYT and the classification annexes (CSV, UTF-8, ';').

    tools/dane_startowe.py TERC_CSV KLASYFIKACJA_DIR [SEED_DIR]

The small dictionaries of data/seed/ are written by hand and are not touched here.
"""

import csv
import os
import sys

POCZATEK_KLASYFIKACJI = "2000-01-01"
POCZATEK_PODZIALU = "1999-01-01"   # the three-tier territorial division took effect
KONIEC = "2080-12-31"              # open end of validity
GPW_WSZYSTKIE = "GPWZMS"           # every kind of unit and the Rb-3x reports
UCHYLONY = "(uchylony)"


def czytaj(sciezka):
    with open(sciezka, encoding="utf-8", newline="") as f:
        return list(csv.DictReader(f, delimiter=";"))


def zapisz(sciezka, naglowek, wiersze):
    with open(sciezka, "w", encoding="utf-8", newline="") as f:
        f.write(";".join(naglowek) + "\n")
        for w in wiersze:
            pola = ["" if v is None else str(v) for v in w]
            for p in pola:
                if ";" in p or "\n" in p or "\r" in p:
                    raise SystemExit(f"{sciezka}: value holds a separator: {p!r}")
            f.write(";".join(pola) + "\n")


def id_vek(wk, pk, gk, gt):
    # The territorial code WWPPGGR read as a number: stable across reloads of the register.
    return int(wk + pk + gk + gt)


def jednostki_vek(terc):
    """Voivodeships, counties, cities with county rights and communes, in register order."""
    wiersze = []
    for r in terc:
        wk, pk, gk, rodz = r["WOJ"], r["POW"], r["GMI"], r["RODZ"]
        nazwa, dod = r["NAZWA"], r["NAZWA_DOD"]
        if not pk:
            typ, pk, gk, gt, rodzic = "W", "00", "00", "0", None
        elif not gk:
            typ = "M" if "na prawach powiatu" in dod else "P"
            gk, gt, rodzic = "00", "0", id_vek(wk, "00", "00", "0")
        elif rodz in ("1", "2", "3"):
            typ, gt, rodzic = "G", rodz, id_vek(wk, pk, "00", "0")
        else:
            # Towns and rural areas of urban-rural communes, districts and delegations are parts
            # of a commune, not units of their own.
            continue
        # County kind: 1 a county, 2 a city with county rights (codes 61 and above), 0 a voivodeship.
        pt = "0" if typ == "W" else ("2" if int(pk) >= 61 else "1")
        wiersze.append([id_vek(wk, pk, gk, gt), typ, wk, pk, gk, gt, pt, nazwa, "",
                        POCZATEK_PODZIALU, KONIEC, rodzic])
    return wiersze


def main(argv):
    if len(argv) < 3:
        raise SystemExit(__doc__)
    terc, klas = argv[1], argv[2]
    seed = argv[3] if len(argv) > 3 else os.path.join(os.path.dirname(__file__), "..", "data", "seed")
    os.makedirs(seed, exist_ok=True)

    zapisz(os.path.join(seed, "S_VEKWYK.csv"),
           ["ID_VEK", "TYPVEK", "WK", "PK", "GK", "GT", "PT", "NAZWA", "REGON", "DATA_ROZ", "DATA_ZAK", "PARENT"],
           jednostki_vek(czytaj(terc)))

    dzialy = [r for r in czytaj(os.path.join(klas, "dzialy.csv")) if r["NAZWA"] != UCHYLONY]
    zapisz(os.path.join(seed, "S_DZIAL.csv"), ["DZIAL", "HISTORIA", "NAZWA", "DPOCZ", "DKON"],
           [[r["DZIAL"], 0, r["NAZWA"], POCZATEK_KLASYFIKACJI, KONIEC] for r in dzialy])

    rozdzialy = [r for r in czytaj(os.path.join(klas, "rozdzialy.csv")) if r["NAZWA"] != UCHYLONY]
    zapisz(os.path.join(seed, "S_ROZDZ.csv"), ["DZIAL", "ROZDZIAL", "HIST", "NAZWA", "DPOCZ", "DKON"],
           [[r["DZIAL"], r["ROZDZIAL"], 0, r["NAZWA"], POCZATEK_KLASYFIKACJI, KONIEC] for r in rozdzialy])

    for plik, tabela in (("paragrafy_dochodow.csv", "S_PARD"), ("paragrafy_wydatkow.csv", "S_PARW")):
        paragrafy = [r for r in czytaj(os.path.join(klas, plik)) if r["NAZWA"] != UCHYLONY]
        zapisz(os.path.join(seed, tabela + ".csv"), ["PAR", "HIST", "NAZWA", "GPW", "DPOCZ", "DKON"],
               [[r["PARAGRAF"], 0, r["NAZWA"], GPW_WSZYSTKIE, POCZATEK_KLASYFIKACJI, KONIEC] for r in paragrafy])


if __name__ == "__main__":
    main(sys.argv)
