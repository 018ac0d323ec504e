#!/usr/bin/env python3
"""Builds the seed files of the territorial register, the budget classification and the state budget
parts in data/seed/ from the published sources: the TERC part of TERYT, the classification annexes
and the list of budget parts (CSV, UTF-8, ';').

    tools/dane_startowe.py TERC_CSV KLASYFIKACJA_DIR CZESCI_CSV [SEED_DIR]

Also the groups of expenditure paragraphs (S_GPARW, S_PARW.GRUPA) and the meanings of the
fourth digit (S_PARD4, S_PARW4). The other small dictionaries of data/seed/ are written by hand
and are not touched here.
"""

import csv
import os
import sys

POCZATEK_KLASYFIKACJI = "2000-01-01"
POCZATEK_PODZIALU = "1999-01-01"   # the three-tier territorial division took effect
KONIEC = "2080-12-31"              # open end of validity
GPW_WSZYSTKIE = "GPWZMS"           # every kind of unit and the Rb-3x reports
UCHYLONY = "(uchylony)"
# Widths of S_CZESCIB's columns.
DLUGOSC_KODU_CZESCI = 5
DLUGOSC_NAZWY_CZESCI = 254

# The groups of expenditure paragraphs of annex 4, under our one-letter codes, in the order of the
# annex; the last two are named by us.
GRUPY_WYDATKOW = [
    ("D", "Dotacje i subwencje"),
    ("S", "Świadczenia na rzecz osób fizycznych"),
    ("B", "Wydatki bieżące jednostek budżetowych"),
    ("M", "Wydatki majątkowe"),
    ("O", "Obsługa długu, poręczenia i gwarancje"),
    ("U", "Wpłaty do budżetu Unii Europejskiej"),
]

# The meanings of the fourth digit of a paragraph, in our short wording; the act gives 0 none.
CZWARTE_CYFRY = [
    ("0", "bez wyodrębnienia źródła finansowania"),
    ("1", "finansowanie programów ze środków bezzwrotnych z Unii Europejskiej"),
    ("2", "współfinansowanie takich programów"),
    ("3", "finansowanie z pożyczek i kredytów zagranicznych oraz darowizn i grantów"),
    ("4", "współfinansowanie środków z cyfry 3"),
    ("5", "finansowanie z innych środków bezzwrotnych"),
    ("6", "współfinansowanie innych środków bezzwrotnych"),
    ("7", "płatności w ramach budżetu środków europejskich"),
    ("8", "finansowanie ze środków funduszy strukturalnych, Funduszu Spójności, EFR i funduszy Wspólnej "
          "Polityki Rolnej, poza budżetem środków europejskich"),
    ("9", "współfinansowanie programów z cyfry 8"),
]


def grupa_wydatku(par):
    """The group of an expenditure paragraph: by its first digit, the 8xx by their range."""
    pierwsza = par[0]
    if pierwsza in "2346":
        return {"2": "D", "3": "S", "4": "B", "6": "M"}[pierwsza]
    if pierwsza == "8":
        # 801-814 serve the debt and pay out sureties; 851-858 are the payments to the EU budget.
        return "O" if par < "850" else "U"
    raise SystemExit(f"paragraph {par}: no group of expenditures for its first digit")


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


def czesci_budzetowe(czesci):
    """The budget parts in the file's order (their CZB_ID follows it), codes as the act writes them
    ("15/00", "85/02"), never archived."""
    wiersze, kody = [], set()
    for r in czesci:
        kod, nazwa = r["KOD"].strip(), r["NAZWA"].strip()
        if not kod or not nazwa:
            raise SystemExit(f"budget part {kod!r}: code or name missing")
        if len(kod) > DLUGOSC_KODU_CZESCI or len(nazwa) > DLUGOSC_NAZWY_CZESCI:
            raise SystemExit(f"budget part {kod}: wider than its column")
        if kod in kody:
            raise SystemExit(f"budget part {kod}: listed twice")
        kody.add(kod)
        wiersze.append([kod, nazwa, "N"])
    return wiersze


def main(argv):
    if len(argv) < 4:
        raise SystemExit(__doc__)
    terc, klas, czesci = argv[1], argv[2], argv[3]
    seed = argv[4] if len(argv) > 4 else os.path.join(os.path.dirname(__file__), "..", "data", "seed")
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

    dochody = [r for r in czytaj(os.path.join(klas, "paragrafy_dochodow.csv")) if r["NAZWA"] != UCHYLONY]
    zapisz(os.path.join(seed, "S_PARD.csv"), ["PAR", "HIST", "NAZWA", "GPW", "DPOCZ", "DKON"],
           [[r["PARAGRAF"], 0, r["NAZWA"], GPW_WSZYSTKIE, POCZATEK_KLASYFIKACJI, KONIEC] for r in dochody])
    wydatki = [r for r in czytaj(os.path.join(klas, "paragrafy_wydatkow.csv")) if r["NAZWA"] != UCHYLONY]
    zapisz(os.path.join(seed, "S_PARW.csv"), ["PAR", "HIST", "GRUPA", "NAZWA", "GPW", "DPOCZ", "DKON"],
           [[r["PARAGRAF"], 0, grupa_wydatku(r["PARAGRAF"]), r["NAZWA"], GPW_WSZYSTKIE, POCZATEK_KLASYFIKACJI, KONIEC]
            for r in wydatki])
    zapisz(os.path.join(seed, "S_GPARW.csv"), ["GRUPA", "NAZWA"], GRUPY_WYDATKOW)
    for tabela in ("S_PARD4", "S_PARW4"):
        zapisz(os.path.join(seed, tabela + ".csv"), ["PAR4", "NAZWA"], CZWARTE_CYFRY)

    # CZB_ID is left to the database's generator.
    zapisz(os.path.join(seed, "S_CZESCIB.csv"), ["CZESCBUDZET", "NAZWA", "ARCH"], czesci_budzetowe(czytaj(czesci)))


if __name__ == "__main__":
    main(sys.argv)
