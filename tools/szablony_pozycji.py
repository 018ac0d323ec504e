"""The parts the print templates of the statements kept by position rows share (the profit and
loss account, the statement of changes in the fund): A4 portrait, the name column and two amount
columns under "Stan na koniec roku", the remarks page, and the four variants by rounding and date,
each also signed electronically."""
from szablony_frf import band, page, podpisy, report, stopka_strony, text, tytul, zapisz

W = 190.0          # printable width of A4 portrait with 10 mm margins
H1 = 'frDBDataSet1'
WIERSZE = 'frDBDataSet2'
KW = 38.0          # each amount column
NAZWA = W - 2 * KW

HEAD = dict(frame='all', size=7, bold='true', align='center', valign='center', wrap='true')
OPIS = dict(frame='all', size=7, wrap='true', stretch='true')
KWOTA = dict(frame='all', size=7.5, align='right', valign='center', shrink='true', stretch='true')


def data_sprawozdania(x, y, w):
    return text(x, y, w, 4,
                "Data sprawozdania: [IIF(%s.\"DAT_SKW\" = '', '', FORMATDATETIME('dd.mm.yyyy', %s.\"DAT_SKW\"))]"
                % (H1, H1), size=7, align='center')


def glowka():
    return band('pageHeader', 'Glowka', 12, [
        text(0, 0, NAZWA, 12, 'Wyszczególnienie', **HEAD),
        text(NAZWA, 0, 2 * KW, 6, 'Stan na koniec roku', **HEAD),
        text(NAZWA, 6, KW, 6, 'poprzedniego', **HEAD),
        text(NAZWA + KW, 6, KW, 6, 'bieżącego', **HEAD),
    ])


def strona_uwag(zbior, formularz):
    return page('Uwagi', [
        band('title', 'TytulUwag', 10, [
            text(0, 2, W, 5, 'Informacje uzupełniające istotne dla oceny rzetelności i przejrzystości sytuacji finansowej:',
                 size=8, bold='true', wrap='true'),
        ]),
        band('masterData', 'Uwagi', 6, [
            text(0, 0, W, 6, '[%s."UWAGIM1"]' % zbior, size=8, wrap='true', stretch='true'),
        ], dataSet=zbior),
        stopka_strony(formularz, szer=W),
    ], orientation='portrait')


def zapisz_warianty(katalog, przedrostek, tytul_wydruku, srodek, wiersz, zbior_uwag, formularz):
    """The four variants of `przedrostek` ("" and "a" with the date, "_1" and "_1a" in whole numbers),
    each also "_epodpis": srodek(z_data) the head's middle, wiersz(format) the rows' band."""
    for nazwa, z_data, format_kwoty in [('', False, '#,##0.00'), ('a', True, '#,##0.00'), ('_1', False, '#,##0'),
                                         ('_1a', True, '#,##0')]:
        for elektroniczne in (False, True):
            b = [band('title', 'Naglowek', 36, tytul(srodek(z_data), H1, szer=W, lewa=62.0, prawa=50.0, czastkowe=False))]
            b.append(glowka())
            b.append(wiersz(format_kwoty))
            b.append(podpisy(elektroniczne, H1, '', szer=W, boks=62.0, skreslenia=False))
            b.append(stopka_strony(formularz, szer=W))
            t = tytul_wydruku + (' (podpisane elektronicznie)' if elektroniczne else '')
            tresc = report(t, [page('Sprawozdanie', b, orientation='portrait'), strona_uwag(zbior_uwag, formularz)])
            zapisz(katalog, [przedrostek + nazwa + ('_epodpis' if elektroniczne else '') + '.frf'], tresc)
