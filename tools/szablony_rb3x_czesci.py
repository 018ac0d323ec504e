"""The pieces of the Rb-3x print templates the generators share: the form's head, a section's column
titles, a row of a paragraph band or of a fixed row with its amounts (R1, R4 and, in the layouts that
print it, R5), a section of fixed rows and the closing remarks and signatures.
"""
from szablony_frf import band, podpisy, text, tytul, uwagi

W = 277.0
H1 = 'frDBDataSet1'

HEAD = dict(frame='all', size=6.5, align='center', valign='center', wrap='true', bold='true')
KWOTA = dict(frame='all', size=7, align='right', format='#,##0.00;-#,##0.00;')
OPIS = dict(frame='all', size=7, wrap='true', stretch='true')

def glowa(formularz, naglowek, rozmiar=9):
    """The title band: the unit, the form and its period, the addressee (a long title in a smaller
    `rozmiar`)."""
    x = 95.0
    srodek = [text(x, 0, W - x - 63, 5, formularz, size=12, bold='true', align='center'),
              text(x, 5, W - x - 63, 9, naglowek, size=rozmiar, bold='true', align='center', wrap='true'),
              text(x, 14, W - x - 63, 5, 'za okres od początku roku do dnia [data1] [rok1] roku', size=8, align='center'),
              text(x, 19, W - x - 63, 5, '[symbol_spraw]', size=8, align='center')]
    return band('title', 'Naglowek', 36, tytul(srodek, H1, czastkowe=False))

def kolumny(z_r5):
    """x and width of the amount columns."""
    szer = 40.0
    n = 3 if z_r5 else 2
    x0 = W - n * szer
    return [(x0 + i * szer, szer) for i in range(n)]

def glowki(nazwa, tytul_czesci, napisy, z_r5, pierwsza='Paragraf'):
    k = kolumny(z_r5)
    o = [text(0, 1, W, 5, tytul_czesci, size=8.5, bold='true'),
         text(0, 7, 30, 7, pierwsza, **HEAD), text(30, 7, k[0][0] - 30, 7, 'Wyszczególnienie', **HEAD)]
    for (x, w), napis in zip(k, napisy):
        o.append(text(x, 7, w, 7, napis, **HEAD))
    return band('masterData', nazwa + 'Glowka', 14, o, dataSet=H1)

def wiersz(nazwa, ds, symbol, opis, z_r5, gruby=False):
    k = kolumny(z_r5)
    st = dict(bold='true') if gruby else {}
    o = [text(0, 0, 30, 5, symbol, align='center', **dict(OPIS, **st)), text(30, 0, k[0][0] - 30, 5, opis, **dict(OPIS, **st))]
    for (x, w), pole in zip(k, ['R1', 'R4', 'R5']):
        o.append(text(x, 0, w, 5, '[%s."%s"]' % (ds, pole), **dict(KWOTA, **st)))
    return band('masterData', nazwa, 5, o, dataSet=ds)

def paragrafy(nazwa, ds, z_r5):
    return wiersz(nazwa, ds, '[%s."PAR"][%s."PAR4"]' % (ds, ds), '', z_r5)

def staly(przedrostek, kod, par, opis, z_r5, gruby=False):
    """A fixed row read from the print module's table przedrostek + KOD + PAR ("frRB30H" the control row)."""
    ds = przedrostek + kod + par
    symbol = ('%s%s' % (kod, par)) if par else ('%s [%s."PAR"]' % (kod, ds))
    return wiersz('W' + kod + par, ds, symbol, opis, z_r5, gruby)

def czesc(przedrostek, nazwa, tytul_czesci, napisy, kod, wiersze, liczone=()):
    b = [glowki(nazwa, tytul_czesci, napisy, False, 'Symbol')]
    b += [staly(przedrostek, kod, par, opis, False, par in liczone) for par, opis in wiersze]
    return b

def zakonczenie(elektroniczne):
    return uwagi() + [podpisy(elektroniczne, H1, '', skreslenia=False)]
