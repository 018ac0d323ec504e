// The readers of the balance sheets: B-Jed, B-Skon and B-Wyk. The package names positions by the
// ministry's symbols; each is translated into the buffered position tree, which gets the standard
// positions it lacks and the positions a unit named itself.

#include "dtmImportCzytnikiBilansu.h"

#include "dtmImport.h"
#include "dtmImportWiersz.h"
#include "intake/import/dtmUnARchSr.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/SqlTable.h"
#include "platform/xml/Element.h"

#include <QSqlQuery>

namespace dtm_import_czytniki_bilansu {

const QList<KolumnaUwag>& KolumnyUwag()
{
    static const QList<KolumnaUwag> kolumny = [] {
        QList<KolumnaUwag> k;
        const QString jed = QStringLiteral("B-Jed"), skon = QStringLiteral("B-Skon"), wyk = QStringLiteral("B-Wyk");
        const QString stale = QStringLiteral("UzupelnienieStale"), uzup = QStringLiteral("Uzupelnienie");
        for (int n = 1; n <= 7; ++n) {
            const QString s = QString::number(n);
            k << KolumnaUwag{jed, stale, s, QStringLiteral("Uwagi"), QStringLiteral("UWAGIA") + s, 0}
              << KolumnaUwag{jed, stale, s, QStringLiteral("Wartosc"), QStringLiteral("UWAGIF") + s, 0};
        }
        k << KolumnaUwag{jed, uzup, QStringLiteral("8"), QStringLiteral("Opis"), QStringLiteral("UWAGIM1"), 0}
          << KolumnaUwag{skon, uzup, QStringLiteral("1"), QStringLiteral("Opis"), QStringLiteral("UWAGIA1"), 48}
          << KolumnaUwag{skon, uzup, QStringLiteral("2"), QStringLiteral("Opis"), QStringLiteral("UWAGIA2"), 34}
          << KolumnaUwag{skon, uzup, QStringLiteral("3"), QStringLiteral("Opis"), QStringLiteral("UWAGIM1"), 0}
          << KolumnaUwag{wyk, uzup, QStringLiteral("1"), QStringLiteral("Uwagi"), QStringLiteral("UWAGIA1"), 35}
          << KolumnaUwag{wyk, uzup, QStringLiteral("2"), QStringLiteral("Uwagi"), QStringLiteral("UWAGIA2"), 35}
          << KolumnaUwag{wyk, uzup, QStringLiteral("3"), QStringLiteral("Opis"), QStringLiteral("UWAGIM1"), 0};
        return k;
    }();
    return kolumny;
}

QString PrzytnijUwage(const QString& tekst, int ciecie)
{
    return ciecie > 0 && tekst.size() > ciecie ? tekst.mid(ciecie - 1) : tekst;
}

const QString kPozycja = QStringLiteral("Pozycja");
const QString kIdBilPoz = QStringLiteral("ID_BILPOZ");
const QString kIdSBilPoz = QStringLiteral("ID_S_BILPOZ");

// The tables of one reader, fixed whatever the unit.
struct TabeleBilansu {
    QString pozycje, wiersze, uwagi;
};

class CzytnikBilansu {
public:
    CzytnikBilansu(TdtmImport& imp, int bufId, const QString& typ, const QString& czytnik, const TabeleBilansu& t)
        : m_imp(imp), m_bufId(bufId), m_typ(typ), m_czytnik(czytnik), m_t(t)
    {
    }

    void Czytaj(const xml::Element& raport)
    {
        m_imp.OtworzPozycjeBilansu(m_typ);
        // SprawdzRaport made sure the first child is the header.
        m_imp.DodajNaglowek(raport.children().front(), m_typ, 0);
        for (size_t i = 1; i < raport.children().size(); ++i) {
            const xml::Element& sekcja = raport.children()[i];
            if (sekcja.name() == QLatin1String("Aktywa"))
                Pozycje(sekcja, QStringLiteral("A"));
            else if (sekcja.name() == QLatin1String("Pasywa"))
                Pozycje(sekcja, QStringLiteral("P"));
            else if (JestSekcjaUwag(sekcja.name()))
                Uwagi(sekcja);
        }
    }

private:
    void Pozycje(const xml::Element& sekcja, const QString& rodzaj)
    {
        const TTabelaXml& mapa = m_imp.MapaElementow(QStringLiteral("BIL"));
        for (const xml::Element& p : sekcja.children()) {
            if (p.name() != kPozycja)
                continue;
            QString symbol = TdtmImport::SymbolPozycji(p).trimmed();
            if (symbol.isEmpty())
                symbol = QStringLiteral(" ");
            const xml::Element* nazwaEl = p.firstDescendant(u"Nazwa");
            const QString nazwa = nazwaEl ? nazwaEl->text().trimmed() : QString();

            QVariant idBilPoz, idSBilPoz;
            if (const QVariantHash* wzor = Standardowa(symbol, rodzaj)) {
                idSBilPoz = wzor->value(kIdSBilPoz);
                idBilPoz = nazwa.isEmpty() ? PozycjaStandardowa(*wzor) : PozycjaNazwana(*wzor, nazwa);
            }
            paczka_kodowana::Wiersz w = m_imp.NowyWiersz(m_t.wiersze);
            w.Ustaw(kIdBilPoz, idBilPoz);
            w.Ustaw(kIdSBilPoz, idSBilPoz);
            m_imp.KopiujWgMapy(mapa, p, w);
            m_imp.DopiszWiersz(w);
        }
    }

    // The query row of the symbol and kind, left current; null when the symbol is not the type's.
    const QVariantHash* Standardowa(const QString& symbol, const QString& rodzaj)
    {
        TPozycjeSlownika& q = m_imp.qryBilPoz;
        for (int i = 0; i < int(q.wiersze.size()); ++i) {
            const QVariantHash& w = q.wiersze[i];
            if (w.value(QStringLiteral("SYMBOL")).toString() == symbol && w.value(QStringLiteral("TYP")).toString() == rodzaj) {
                q.biezacy = i;
                return &w;
            }
        }
        q.biezacy = -1;
        return nullptr;
    }

    // The buffered row of the standard position, added from the query row when missing. The
    // unit's own positions share its ID_S_BILPOZ, so they are not it.
    QVariant PozycjaStandardowa(const QVariantHash& wzor)
    {
        QSqlQuery q = m_imp.Bufor()->exec(QStringLiteral("SELECT ID_BILPOZ FROM %1 WHERE BUF_ID = ? AND ID_S_BILPOZ = ? "
                                                         "AND COALESCE(STATUS, '') <> 'I' ORDER BY ID_BILPOZ")
                                              .arg(m_t.pozycje),
                                          {m_bufId, wzor.value(kIdSBilPoz)});
        if (q.next())
            return q.value(0);
        q.finish();
        paczka_kodowana::Wiersz w = Kopia(wzor);
        m_imp.WypelnijMetryke(w);
        return w.Wstaw(kIdBilPoz);
    }

    // A position the unit named under the standard one: a new row for each report, ordered after
    // the standard position's own sub-positions in steps of 10.
    QVariant PozycjaNazwana(const QVariantHash& wzor, const QString& nazwa)
    {
        // The parent is added first when missing, so that the named position hangs under it.
        const QVariant rodzic = PozycjaStandardowa(wzor);
        QSqlQuery q = m_imp.Bufor()->exec(QStringLiteral("SELECT KOLEJ FROM %1 WHERE ID_BILPOZ = ? AND BUF_ID = ?").arg(m_t.pozycje),
                                          {rodzic, m_bufId});
        int kolej = (q.next() ? q.value(0).toInt() : 0) + 10;
        q.finish();
        for (;;) {
            q = m_imp.Bufor()->exec(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BUF_ID = ? AND PARENT = ? AND KOLEJ = ?").arg(m_t.pozycje),
                                    {m_bufId, rodzic, kolej});
            const bool zajety = q.next() && q.value(0).toInt() > 0;
            q.finish();
            if (!zajety)
                break;
            kolej += 10;
        }
        paczka_kodowana::Wiersz w = Kopia(wzor);
        w.Ustaw(QStringLiteral("STATUS"), QStringLiteral("I"));
        w.Ustaw(QStringLiteral("PARENT"), rodzic);
        w.Ustaw(QStringLiteral("KOLEJ"), kolej);
        w.UstawTekst(QStringLiteral("NAZWA"), nazwa, QStringLiteral("Nazwa"));
        m_imp.WypelnijMetryke(w);
        // Its own key: an earlier report's position of the same name is another row.
        return w.Wstaw(kIdBilPoz);
    }

    // A position row with every column of the query row the table can take.
    paczka_kodowana::Wiersz Kopia(const QVariantHash& wzor) const
    {
        paczka_kodowana::Wiersz w(m_imp.Bufor(), m_t.pozycje);
        for (auto it = wzor.cbegin(); it != wzor.cend(); ++it)
            if (!w.Generowana(it.key()))
                w.Ustaw(it.key(), it.value());
        w.Ustaw(QStringLiteral("BUF_ID"), m_bufId);
        return w;
    }

    bool JestSekcjaUwag(const QString& sekcja) const
    {
        for (const KolumnaUwag& k : KolumnyUwag())
            if (k.czytnik == m_czytnik && k.sekcja == sekcja)
                return true;
        return false;
    }

    void Uwagi(const xml::Element& sekcja)
    {
        paczka_kodowana::Wiersz& w = m_imp.WierszRaportu(m_t.uwagi);
        for (const xml::Element& p : sekcja.children()) {
            const xml::Element* symbolEl = p.name() == kPozycja ? p.firstDescendant(u"Symbol") : nullptr;
            if (!symbolEl)
                continue;
            const QString symbol = symbolEl->text().trimmed();
            for (const KolumnaUwag& k : KolumnyUwag()) {
                if (k.czytnik != m_czytnik || k.sekcja != sekcja.name() || k.symbol != symbol)
                    continue;
                if (const xml::Element* e = p.firstChild(k.element))
                    w.UstawTekst(k.kolumna, PrzytnijUwage(e->text(), k.ciecie), k.element);
            }
        }
    }

    TdtmImport& m_imp;
    const int m_bufId;
    const QString m_typ, m_czytnik;
    const TabeleBilansu m_t;
};

// Points the buffer-access module's position, row and remarks tables at the reader's.
void WskazTabele(TdtmUnARchSr& sr, const TabeleBilansu& t)
{
    sr.TblSzczegol->Close();
    sr.TblBilPoz->Close();
    sr.TblUwagi->Close();
    sr.TblSzczegol->SetTableName(t.wiersze);
    sr.TblBilPoz->SetTableName(t.pozycje);
    sr.TblUwagi->SetTableName(t.uwagi);
}

// One balance sheet: skipped as SprawdzRaport says, else read into the reader's tables.
void CzytajBilans(TdtmImport& imp, TdtmUnARchSr& sr, const xml::Element& raport, const QString& typ, const QString& czytnik,
                  const TabeleBilansu& t)
{
    if (!imp.SprawdzRaport(raport, typ, 0))
        return;
    WskazTabele(sr, t);
    CzytnikBilansu(imp, sr.BufId(), typ, czytnik, t).Czytaj(raport);
}

} // namespace dtm_import_czytniki_bilansu

void TdtmImport::CzytajBJed(const xml::Element& raport)
{
    dtm_import_czytniki_bilansu::CzytajBilans(*this, m_sr, raport, QStringLiteral("BILJ"), QStringLiteral("B-Jed"),
                                              {QStringLiteral("BUF_QVBILPOZ"), QStringLiteral("BUF_QVBILJ"), QStringLiteral("BUF_QVUWAGI")});
}

void TdtmImport::CzytajBSkon(const xml::Element& raport)
{
    dtm_import_czytniki_bilansu::CzytajBilans(*this, m_sr, raport, QStringLiteral("BILS"), QStringLiteral("B-Skon"),
                                              {QStringLiteral("BUF_BILPOZ"), QStringLiteral("BUF_BILS"), QStringLiteral("BUF_UWAGI")});
}

void TdtmImport::CzytajBWyk(const xml::Element& raport)
{
    dtm_import_czytniki_bilansu::CzytajBilans(*this, m_sr, raport, QStringLiteral("BILB"), QStringLiteral("B-Wyk"),
                                              {QStringLiteral("BUF_BILPOZ"), QStringLiteral("BUF_BILB"), QStringLiteral("BUF_UWAGI")});
}
