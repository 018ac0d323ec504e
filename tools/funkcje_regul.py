#!/usr/bin/env python3
"""Writes the functions of the mechanical verification rules into data/definicjaQV.pas.

    tools/funkcje_regul.py BAZA [--dane DATA_DIR] [--zapisz]

BAZA is a fresh SQLite database of the program (created and started once, so that the rules of
every start are in it). The rules are the rows of QVS_BLEDY and QVS_BLEDYPL; the sibling's S_BLEDY
adds the other definitions of the same function names (an older database may hold them: P_UUU5Z_1
at 5460 beside 5810), and a function named by several rules branches on the rule's KOLEJN.

A rule gets a generated function unless its function is written by hand (defined outside the
generated block of definicjaQV.pas, or in definicjaTeravo.pas) or it is one of the pending rows
listed in data/seed/README.md. Understood are the row-by-row types and the expressions
  X>=0   X<=Y   X=A+B...   X>=A+B...   X=Suma(D, par, col)   X=Suma(D, [rozdz, ...], par, col)
  X=IIF[GminaG=0;0;X]
with the names of the type's row table; any other rule stops the tool with the row named.

Without --zapisz the block is printed; with it the block between the marker lines of
definicjaQV.pas is replaced.
"""

import argparse
import os
import re
import sqlite3
import sys

POCZATEK = "// >>> FUNKCJE GENEROWANE (tools/funkcje_regul.py): nie poprawiać ręcznie"
KONIEC = "// <<< KONIEC FUNKCJI GENEROWANYCH"

# Row-by-row types: the data source a function reads and the tables whose columns it may name.
TYPY_WIERSZOWE = {
    "Z": ("Z2", ["QVZ2"]),
    "P": ("P2", ["QVP2"]),
    "F": ("F2", ["QVF2"]),
    "N": ("N2", ["QVN2"]),
    "U": ("U2", ["QVU2"]),
    "ST": ("ST", ["QVRBST"]),
    "PRBN": ("PRBN", ["QVPRBN"]),
    "PRBZ": ("PRBZ", ["QVPRBZE", "QVPRBZF"]),
}

NAZWA = r"[A-Za-z][A-Za-z0-9_]*"
SUMA_NAZW = rf"{NAZWA}(?:\+{NAZWA})*"


class Blad(Exception):
    pass


def otworz(sciezka):
    if not os.path.isfile(sciezka):
        raise Blad(f"brak bazy {sciezka}")
    baza = sqlite3.connect(f"file:{sciezka}?mode=ro", uri=True)
    # The program's Polish collation; the tool only reads and compares codes.
    baza.create_collation("PXW_PLK", lambda a, b: (a > b) - (a < b))
    return baza


def kolumny(baza, tabela):
    return {r[1].upper() for r in baza.execute(f"PRAGMA table_info({tabela})")}


def funkcje_reczne(tekst):
    """Names of the routines defined in a script text, outside the generated block."""
    poza = []
    w_bloku = False
    for linia in tekst.splitlines():
        if linia.strip() == POCZATEK:
            w_bloku = True
        elif linia.strip() == KONIEC:
            w_bloku = False
        elif not w_bloku:
            poza.append(linia)
    bez_komentarzy = re.sub(r"//[^\n]*|\{[^}]*\}|\(\*.*?\*\)", " ", "\n".join(poza), flags=re.S)
    return {m.upper() for m in re.findall(rf"(?im)^\s*(?:function|procedure)\s+({NAZWA})", bez_komentarzy)}


def oczekujace(readme):
    """The pending rows: the names in the code block after the heading "### Pending rows"."""
    with open(readme, encoding="utf-8") as f:
        tekst = f.read()
    m = re.search(r"^### Pending rows.*?^```[^\n]*\n(.*?)^```", tekst, flags=re.S | re.M)
    if not m:
        raise Blad(f"{readme}: brak listy \"### Pending rows\"")
    return {n.upper() for n in m.group(1).split()}


def reguly(baza):
    wiersze = baza.execute(
        "SELECT TYPSPR, POLE, KOLEJN, FUNKCJA, WYRAZENIE FROM QVS_BLEDY "
        "UNION SELECT TYPSPR, POLE, KOLEJN, FUNKCJA, WYRAZENIE FROM QVS_BLEDYPL").fetchall()
    nazwy = {(t, (f or "").strip().upper()) for t, _, _, f, _ in wiersze}
    tabele = {r[0].upper() for r in baza.execute("SELECT name FROM sqlite_master WHERE type = 'table'")}
    if "S_BLEDY" in tabele:
        for w in baza.execute("SELECT TYPSPR, POLE, KOLEJN, FUNKCJA, WYRAZENIE FROM S_BLEDY").fetchall():
            if (w[0], (w[3] or "").strip().upper()) in nazwy:
                wiersze.append(w)
    return wiersze


def opis(w):
    return f"{w[0]} / {w[3]} / KOLEJN {w[2]} / POLE {w[1]}: \"{w[4]}\""


def rozbierz(wyrazenie):
    """(form, names, extra) of an understood expression, or None."""
    w = re.sub(r"\s+", "", wyrazenie or "")
    if m := re.fullmatch(rf"({NAZWA})>=0", w):
        return "nieujemne", [m.group(1)], None
    if m := re.fullmatch(rf"({NAZWA})<=({NAZWA})", w):
        return "niewieksze", [m.group(1), m.group(2)], None
    if m := re.fullmatch(rf"({NAZWA})=IIF\[GminaG=0;0;({NAZWA})\]", w):
        if m.group(1) == m.group(2):
            return "gminag", [m.group(1)], None
        return None
    if m := re.fullmatch(rf"({NAZWA})=Suma\(D,(\d+),({NAZWA})\)", w):
        return "suma", [m.group(1)], ("", m.group(2), m.group(3))
    if m := re.fullmatch(rf"({NAZWA})=Suma\(D,\[(\d+(?:,\d+)*)\],(\d+),({NAZWA})\)", w):
        return "suma", [m.group(1)], (m.group(2), m.group(3), m.group(4))
    if m := re.fullmatch(rf"({NAZWA})=({SUMA_NAZW})", w):
        return "rowne", [m.group(1)] + m.group(2).split("+"), None
    if m := re.fullmatch(rf"({NAZWA})>=({SUMA_NAZW})", w):
        return "niemniejsze", [m.group(1)] + m.group(2).split("+"), None
    return None


def wyrazenia_kwot(nazwy):
    return " + ".join(f"GroszePola(w, '{n.upper()}')" for n in nazwy)


def cialo(postac, nazwy, dodatek, wciecie):
    """Statements that set Result for one definition."""
    p = wciecie
    x = f"GroszePola(w, '{nazwy[0].upper()}')"
    if postac == "nieujemne":
        return [f"{p}Result := SprawdzNieMniejsze({x}, 0);"]
    if postac == "niewieksze":
        return [f"{p}Result := SprawdzNieWieksze({x}, {wyrazenia_kwot(nazwy[1:])});"]
    if postac == "rowne":
        return [f"{p}Result := SprawdzRowne({x}, {wyrazenia_kwot(nazwy[1:])});"]
    if postac == "niemniejsze":
        return [f"{p}Result := SprawdzNieMniejsze({x}, {wyrazenia_kwot(nazwy[1:])});"]
    if postac == "gminag":
        return [f"{p}Result := SprawdzTylkoGminaGornicza(w, {x});"]
    if postac == "suma":
        rozdzialy, par, kolumna = dodatek
        return [f"{p}Result := SprawdzRowne({x}, SumaDochodow(w, '{rozdzialy}', '{par}', '{kolumna.upper()}'));"]
    raise AssertionError(postac)


def funkcja(nazwa, typ, definicje):
    """The text of one function serving every definition (TYPSPR, POLE, KOLEJN, FUNKCJA, WYRAZENIE)."""
    zrodlo = TYPY_WIERSZOWE[typ][0]
    linie = []
    for d in definicje:
        linie.append(f"// {d[0]} {d[2]} {d[1]}: {d[4]}")
    linie += [f"function {nazwa}(s: String): String;", "var w: Variant;", "begin",
              f"  w := DataModule1QV.{zrodlo}.DataSet;"]
    if len(definicje) == 1:
        d = definicje[0]
        postac, nazwy, dodatek = rozbierz(d[4])
        linie += cialo(postac, nazwy, dodatek, "  ")
    else:
        linie.append("  case DataModule1QV.BledyZapForm.FieldByName('KOLEJN').AsInteger of")
        for d in definicje:
            postac, nazwy, dodatek = rozbierz(d[4])
            linie.append(f"    {d[2]}:")
            linie += cialo(postac, nazwy, dodatek, "      ")
        linie += ["  else",
                  f"    raise Exception.Create('{nazwa}: brak reguły o kolejności ' +",
                  "      DataModule1QV.BledyZapForm.FieldByName('KOLEJN').AsString);",
                  "  end;"]
    linie += ["end;", ""]
    return linie


def blok(baza, dane):
    with open(os.path.join(dane, "definicjaQV.pas"), encoding="utf-8") as f:
        reczne = funkcje_reczne(f.read())
    sciezka_teravo = os.path.join(dane, "definicjaTeravo.pas")
    if os.path.isfile(sciezka_teravo):
        with open(sciezka_teravo, encoding="utf-8") as f:
            reczne |= funkcje_reczne(f.read())
    pomijane = reczne | oczekujace(os.path.join(dane, "seed", "README.md"))

    dochody = kolumny(baza, "QVD2")
    funkcje = {}
    for w in reguly(baza):
        typ, nazwa = w[0], (w[3] or "").strip()
        if not nazwa or nazwa.upper() in pomijane or typ == "ZZZZ":
            continue
        if typ not in TYPY_WIERSZOWE:
            raise Blad(f"reguła typu {typ} bez funkcji pisanej ręcznie: {opis(w)}")
        rozbior = rozbierz(w[4])
        if rozbior is None:
            raise Blad(f"nieznana postać wyrażenia: {opis(w)}")
        postac, nazwy, dodatek = rozbior
        pola = set().union(*(kolumny(baza, t) for t in TYPY_WIERSZOWE[typ][1]))
        for n in nazwy:
            if n.upper() not in pola:
                raise Blad(f"pole {n} nie jest kolumną {'/'.join(TYPY_WIERSZOWE[typ][1])}: {opis(w)}")
        if postac == "suma" and dodatek[2].upper() not in dochody:
            raise Blad(f"pole {dodatek[2]} nie jest kolumną QVD2: {opis(w)}")
        f = funkcje.setdefault(nazwa.upper(), {"nazwa": nazwa, "typ": typ, "definicje": {}})
        if f["typ"] != typ:
            raise Blad(f"funkcja {nazwa} w regułach dwóch typów ({f['typ']}, {typ}): {opis(w)}")
        inna = f["definicje"].get(w[2])
        if inna and re.sub(r"\s+", "", inna[4]) != re.sub(r"\s+", "", w[4]):
            raise Blad(f"dwie różne reguły o tej samej kolejności: {opis(inna)} i {opis(w)}")
        f["definicje"].setdefault(w[2], w)

    linie = [POCZATEK, ""]
    for f in sorted(funkcje.values(), key=lambda f: (f["typ"], min(f["definicje"]), f["nazwa"].upper())):
        definicje = [f["definicje"][k] for k in sorted(f["definicje"])]
        linie += funkcja(f["nazwa"], f["typ"], definicje)
    linie.append(KONIEC)
    return "\n".join(linie) + "\n"


def zapisz(sciezka, nowy_blok):
    with open(sciezka, encoding="utf-8") as f:
        tekst = f.read()
    poczatek = tekst.find(POCZATEK)
    koniec = tekst.find(KONIEC)
    if poczatek < 0 or koniec < poczatek:
        raise Blad(f"{sciezka}: brak linii znaczników części generowanej")
    koniec = tekst.index("\n", koniec) + 1 if "\n" in tekst[koniec:] else len(tekst)
    with open(sciezka, "w", encoding="utf-8", newline="\n") as f:
        f.write(tekst[:poczatek] + nowy_blok + tekst[koniec:])


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("baza")
    parser.add_argument("--dane", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data"))
    parser.add_argument("--zapisz", action="store_true")
    a = parser.parse_args()
    try:
        nowy = blok(otworz(a.baza), a.dane)
        if a.zapisz:
            zapisz(os.path.join(a.dane, "definicjaQV.pas"), nowy)
        else:
            sys.stdout.write(nowy)
    except (Blad, sqlite3.Error, OSError) as e:
        sys.stderr.write(f"funkcje_regul: {e}\n")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
