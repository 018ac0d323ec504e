// The balance-sheet window's rows: the check for positions, the alignment of a version's rows with
// the positions of the year, the grid tables filled from the rows and stored back into them, the
// rounded views and the sums.

#include "reports/balance/sheet/InpBilJQV.h"
#include "reports/balance/sheet/dmSprawQV_Bil.h"

#include "framework/store/dmSprawQVPomocnicze.h"

#include "core/data/dmMainQV.h"
#include "core/errors/Wyjatki.h"
#include "core/services/Kwota.h"
#include "core/services/Okresy.h"
#include "core/services/UslugiPozycji.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/bulk/RowStream.h"
#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/text/CompositeKey.h"
#include "platform/ui/DataGrid.h"

#include <QDate>
#include <QHash>
#include <QSet>

#include <cmath>
#include <vector>

namespace {

const QString kNiespojne = QStringLiteral("Wykryto pozycje bez odpowiedników w definicji pozycji bilansu.\r\nSprawozdanie zawiera "
                                          "niespójne dane,\r\nproszę je usunąć i wprowadzić je od nowa.");

// A position visible and not withdrawn (an empty flag counts as neither hidden nor withdrawn).
const char* const kPozycjaWazna = "COALESCE(P.WIDOCZNE, 'T') <> 'N' AND COALESCE(P.STATUS, '') <> 'D'";

qint64 Grosze(const db::Field& f)
{
    return f.IsNull() ? 0 : std::llround(f.AsFloat() * 100.0);
}

void UstawGrosze(db::Field& f, qint64 grosze)
{
    f.SetAsFloat(double(grosze) / 100.0);
}

// A position id as a key of the look-up of the sheet's rows; an empty id is a key of its own.
QString KluczPozycji(const QVariant& idBilPoz)
{
    return idBilPoz.isNull() ? QStringLiteral("-") : idBilPoz.toString();
}

// The equally named stored fields of a source and a target (their indexes), matched once for all
// their rows.
struct ParyPol {
    const db::DataSet* zrodlo;
    db::DataSet* cel;
    std::vector<std::pair<int, int>> pola;
};

ParyPol DopasujPola(const db::DataSet& zrodlo, db::DataSet& cel)
{
    ParyPol pary{&zrodlo, &cel, {}};
    for (int i = 0; i < zrodlo.FieldCount(); ++i) {
        const db::Field& f = zrodlo.Fields(i);
        if (f.Calculated())
            continue;
        if (db::Field* c = cel.FindField(f.FieldName()); c && !c->Calculated())
            pary.pola.emplace_back(i, c->Index());
    }
    return pary;
}

// The stored values of the matched fields of the source's current row into the target's row being
// edited, as they are stored: no range or validation of typed values.
void PrzepiszPola(const ParyPol& pary)
{
    pary.cel->setFieldValues(*pary.zrodlo, pary.pola);
}

// An "of which" line ("w tym") is a part of its parent, not its whole: on the official form it
// stands as the parent's lone child, as "1.1.1." (land given in perpetual usufruct) under "1.1.
// Grunty". It never counts into its parent, so the parent keeps what was typed or the sum of its
// real components (its other positions and the users' sub-positions). The dictionary positions of
// such lines:
bool CzyLiniaWTym(int idSBilPoz)
{
    return idSBilPoz == 257;
}

} // namespace

bool TFrmInpBilJQV::CzyBrakPozycjiBilansu()
{
    db::SqlQuery q(dtmMainQV->DBi_QV());
    sprawqv::Otworz(q,
                    QStringLiteral("SELECT COUNT(*) FROM QVBILPOZ P WHERE P.ID_VEK = :ID_VEK AND P.ROK = :ROK AND P.TYPSPR = 'BILJ' AND ") +
                        QString::fromLatin1(kPozycjaWazna),
                    {{"ID_VEK", sprawqv::PoleMemMain("ID_VEK")}, {"ROK", sprawqv::PoleMemMain("ROK")}});
    return q.IsEmpty() || q.Fields(0).AsInteger() <= 0;
}

bool TFrmInpBilJQV::CzyBilansZatwierdzony() const
{
    if (!Wersje || !Wersje->Active() || Wersje->IsEmpty())
        return false;
    const QDate d = Wersje->FieldByName(QStringLiteral("DATAZAK")).AsDate();
    return d.isValid() && d >= QDate(1999, 1, 1);
}

bool TFrmInpBilJQV::WczytajDane()
{
    const bool edycja = m_edycjaGrida;
    m_edycjaGrida = false;
    m_blokadaWierszy = false;
    bool wynik = false;
    try {
        wynik = UzgodnijIWypelnijTabele();
    } catch (...) {
        m_blokadaWierszy = true;
        m_edycjaGrida = edycja;
        throw;
    }
    m_blokadaWierszy = true;
    m_edycjaGrida = edycja;
    return wynik;
}

void TFrmInpBilJQV::WczytajIPokaz()
{
    WczytajDane();
    m_dokladnoscPoprzednia = Dokladnosc();
    if (Dokladnosc() == 1 || Dokladnosc() == 2)
        WypelnijZaokraglone(Dokladnosc());
    PodlaczSiatki();
    OdswiezWidok();
    UstawUdzialy();
}

QList<TFrmInpBilJQV::PozycjaRoku> TFrmInpBilJQV::CzytajPozycjeRoku() const
{
    // A combined sheet stands on the common positions and its members' own.
    const bool laczny = TypSpr == QLatin1String("BILL");
    QVariantMap p{{"ID_VEK", sprawqv::PoleMemMain("ID_VEK")}, {"ROK", sprawqv::PoleMemMain("ROK")}};
    QString jednostki;
    if (laczny) {
        jednostki = QStringLiteral("(P.ID_QV = 0 OR P.ID_QV IN (SELECT G.ID_QV FROM QVGRUPS G WHERE G.ID_GRUPY = :ID_GRUPY))");
        p.insert(QStringLiteral("ID_GRUPY"), IdGrupy);
    } else {
        jednostki = QStringLiteral("(P.ID_QV = 0 OR P.ID_QV = :ID_QV)");
        p.insert(QStringLiteral("ID_QV"), sprawqv::PoleMemMain("ID_QV"));
    }
    const QString sql = QStringLiteral("SELECT P.ID_BILPOZ, P.ID_VEK, P.ROK, P.OKRES, P.ID_S_BILPOZ, P.TYP, P.PARENT, P.NAZWA, P.KOLEJ, "
                                       "P.STATUS, CASE WHEN %1 AND %2 THEN 1 ELSE 0 END FROM QVBILPOZ P WHERE P.ID_VEK = :ID_VEK "
                                       "AND P.ROK = :ROK AND P.TYPSPR = 'BILJ' ORDER BY P.KOLEJ, P.ID_BILPOZ")
                            .arg(QString::fromLatin1(kPozycjaWazna), jednostki);
    QList<PozycjaRoku> pozycje;
    // Read as they come: the positions are thousands on a large sheet.
    db::RowStream w(ModulBil->BazaSprawozdan(), sql, p);
    while (w.next())
        pozycje.append({w.value(0).toInt(), w.value(1), w.value(2), w.value(3), w.value(4), w.value(8), w.value(6), w.value(5).toString(),
                        w.value(7).toString(), w.value(9).toString(), w.value(10).toInt() == 1});
    return pozycje;
}

bool TFrmInpBilJQV::UzgodnijIWypelnijTabele()
{
    if (ModulBil->TrybBufora) {
        UzgodnijZPozycjami();
        return WypelnijTabele();
    }
    const QList<PozycjaRoku> pozycje = CzytajPozycjeRoku();
    UzgodnijZPozycjami(&pozycje);
    return WypelnijTabele(nullptr, &pozycje);
}

void TFrmInpBilJQV::UzgodnijZPozycjami(const QList<PozycjaRoku>* dane)
{
    db::MemTable* spr = Sprawozdanie();
    if (!spr || !Wersje || Wersje->IsEmpty() || ZBufora || CzyBilansZatwierdzony())
        return;
    const bool laczny = TypSpr == QLatin1String("BILL");
    const QList<PozycjaRoku> przeczytane = dane ? QList<PozycjaRoku>() : CzytajPozycjeRoku();
    const QList<PozycjaRoku>& pozycje = dane ? *dane : przeczytane;
    // The positions of the sheet, numbered by their key in KOLEJ order. A unit sheet's key is its
    // position; a combined sheet has one row per side, parent and name over the common positions
    // and its members' own: its row may stand on any position of that key.
    struct Pozycja {
        int id;
        QVariant idVek, rok, okres, idS;
    };
    QHash<int, int> kluczPozycji;          // ID_BILPOZ -> the number of its key
    std::vector<Pozycja> pierwsza;         // a key's smallest position, by the key's number
    QHash<QString, int> numerKlucza;       // a combined sheet's key -> its number
    // Every position of the year, shown or not: a row of a position that no longer exists is left
    // for the filling, which keeps one with an amount and says so.
    QSet<int> wszystkie;
    wszystkie.reserve(pozycje.size());
    kluczPozycji.reserve(pozycje.size());
    for (const PozycjaRoku& poz : pozycje) {
        wszystkie.insert(poz.id);
        if (!poz.naArkuszu)
            continue;
        int numer = int(pierwsza.size());
        if (laczny) {
            const QString klucz = text::compositeKey({poz.typ, poz.parent.toString(), poz.nazwa});
            if (const auto it = numerKlucza.constFind(klucz); it != numerKlucza.cend())
                numer = *it;
            else
                numerKlucza.insert(klucz, numer);
        } else if (const auto it = kluczPozycji.constFind(poz.id); it != kluczPozycji.cend()) {
            numer = *it;
        }
        kluczPozycji.insert(poz.id, numer);
        if (numer == int(pierwsza.size()))
            pierwsza.push_back({poz.id, poz.idVek, poz.rok, poz.okres, poz.idS});
        else if (poz.id < pierwsza[size_t(numer)].id)
            pierwsza[size_t(numer)] = {poz.id, poz.idVek, poz.rok, poz.okres, poz.idS};
    }

    spr->DisableControls();
    struct Wlacz {
        db::DataSet* t;
        ~Wlacz() { t->EnableControls(); }
    } wlacz{spr};
    if (!spr->Active())
        spr->Open();
    spr->CheckBrowseMode();
    // Rows of positions taken off the sheet (hidden, withdrawn, another unit's) go, amounts and
    // all; the keys that keep a row are remembered.
    std::vector<bool> zWierszem(pierwsza.size(), false);
    const db::Field& idPozycji = spr->FieldByName(QStringLiteral("ID_BILPOZ"));
    spr->First();
    while (!spr->Eof()) {
        const int idBilPoz = idPozycji.AsInteger();
        const auto it = kluczPozycji.constFind(idBilPoz);
        if (it == kluczPozycji.cend()) {
            if (wszystkie.contains(idBilPoz))
                spr->Delete();
            else
                spr->Next();
            continue;
        }
        zWierszem[size_t(*it)] = true;
        spr->Next();
    }
    const QVariant idSpraw = Wersje->FieldByName(QStringLiteral("IDSPRAW")).Value();
    const QVariant dataSkw = Wersje->FieldByName(QStringLiteral("DAT_SKW")).Value();
    const QVariant regon = sprawqv::KodyJednostki(ModulBil->BazaSprawozdan(), sprawqv::PoleMemMain("ID_VEK").toInt(),
                                                  sprawqv::PoleMemMain("ID_QV").toInt(), sprawqv::PoleMemMain("ROK").toString(),
                                                  sprawqv::PoleMemMain("OKRES").toString(), sprawqv::PoleMemMain("Okres2").toInt())
                               .value(QStringLiteral("REGON"));
    for (size_t numer = 0; numer < pierwsza.size(); ++numer) {
        if (zWierszem[numer])
            continue;
        const Pozycja& poz = pierwsza[numer];
        spr->Append();
        spr->FieldByName(QStringLiteral("IDSPRAW")).SetValue(idSpraw);
        spr->FieldByName(QStringLiteral("ID_VEK")).SetValue(poz.idVek);
        spr->FieldByName(QStringLiteral("ROK")).SetValue(poz.rok);
        spr->FieldByName(QStringLiteral("REGON")).SetValue(regon);
        spr->FieldByName(QStringLiteral("KWARTAL")).SetValue(poz.okres);
        spr->FieldByName(QStringLiteral("DAT_SKW")).SetValue(dataSkw);
        spr->FieldByName(QStringLiteral("DAT_SPR")).SetAsDate(QDate(PelnyRok(poz.rok.toString()).toInt(), 12, 31));
        spr->FieldByName(QStringLiteral("ID_BILPOZ")).SetAsInteger(poz.id);
        spr->FieldByName(QStringLiteral("SPOCZ")).SetAsFloat(0);
        spr->FieldByName(QStringLiteral("SKON")).SetAsFloat(0);
        spr->FieldByName(QStringLiteral("ID_S_BILPOZ")).SetValue(poz.idS);
        spr->Post();
    }
    spr->First();
}

void TFrmInpBilJQV::PokazNiespojne()
{
    PokazKomunikat(kNiespojne, 0x2 | 0x10, QStringLiteral("BŁĄD"));
}

bool TFrmInpBilJQV::WypelnijTabele(db::MemTable* wiersze, const QList<PozycjaRoku>* dane)
{
    db::MemTable* spr = wiersze ? wiersze : Sprawozdanie();
    if (!spr)
        return false;
    QList<PozycjaRoku> przeczytane;
    if (!dane) {
        QVariantMap p{{"ID_VEK", sprawqv::PoleMemMain("ID_VEK")}, {"ROK", sprawqv::PoleMemMain("ROK")}};
        if (ModulBil->TrybBufora)
            p.insert(QStringLiteral("BUF_ID"), ModulBil->IdBufora);
        db::RowStream w(ModulBil->BazaSprawozdan(),
                        QStringLiteral("SELECT ID_BILPOZ, TYP, NAZWA, KOLEJ, ID_S_BILPOZ, PARENT, STATUS FROM %1 WHERE ID_VEK = :ID_VEK "
                                       "AND ROK = :ROK AND TYPSPR = 'BILJ'")
                                .arg(ModulBil->TabelaOdczytu(QStringLiteral("QVBILPOZ"))) +
                            ModulBil->WarunekBufora(),
                        p);
        while (w.next()) {
            PozycjaRoku poz;
            poz.id = w.value(0).toInt();
            poz.typ = w.value(1).toString();
            poz.nazwa = w.value(2).toString();
            poz.kolej = w.value(3);
            poz.idS = w.value(4);
            poz.parent = w.value(5);
            poz.status = w.value(6).toString();
            przeczytane.append(std::move(poz));
        }
    }
    const QList<PozycjaRoku>& lista = dane ? *dane : przeczytane;
    QHash<int, const PozycjaRoku*> pozycje;
    pozycje.reserve(lista.size());
    for (const PozycjaRoku& poz : lista)
        pozycje.insert(poz.id, &poz);

    const bool blokada = m_blokadaWierszy;
    m_blokadaWierszy = false;
    bool wynik = true;
    bool pokazano = false;
    for (db::MemTable* t : {mtbAktywa, mtbPasywa, spr})
        t->DisableControls();
    try {
        for (db::MemTable* t : {mtbAktywa, mtbPasywa}) {
            if (!t->Active())
                t->Open();
            t->EmptyTable();
        }
        if (!spr->Active())
            spr->Open();
        spr->CheckBrowseMode();
        const ParyPol doAktywow = DopasujPola(*spr, *mtbAktywa);
        const ParyPol doPasywow = DopasujPola(*spr, *mtbPasywa);
        // The fields a row is read from and written to, found once for all rows.
        struct PolaSiatki {
            db::Field *nazwa, *kolej, *idS, *parent, *spocz, *skon, *aktualne;
        };
        const auto polaSiatki = [](db::MemTable* t) {
            return PolaSiatki{&t->FieldByName(QStringLiteral("Nazwa")),  &t->FieldByName(QStringLiteral("KOLEJ")),
                              &t->FieldByName(QStringLiteral("ID_S_BILPOZ")), &t->FieldByName(QStringLiteral("PARENT")),
                              &t->FieldByName(QStringLiteral("SPOCZ")),  &t->FieldByName(QStringLiteral("SKON")),
                              &t->FieldByName(QStringLiteral("AKTUALNE"))};
        };
        const PolaSiatki doAktywowPola = polaSiatki(mtbAktywa), doPasywowPola = polaSiatki(mtbPasywa);
        const db::Field& idPozycji = spr->FieldByName(QStringLiteral("ID_BILPOZ"));
        const db::Field& flagaWiersza = spr->FieldByName(QStringLiteral("FLAG"));
        // The precision the rows were typed in: the finest letter of the rows kept.
        bool litery[3] = {false, false, false};   // "G", "Z", "T"
        const auto zapamietajLitere = [&] {
            const QString flaga = flagaWiersza.AsString();
            litery[0] = litery[0] || flaga.contains(u'G');
            litery[1] = litery[1] || flaga.contains(u'Z');
            litery[2] = litery[2] || flaga.contains(u'T');
        };
        spr->First();
        while (!spr->Eof()) {
            const auto znaleziona = pozycje.constFind(idPozycji.AsInteger());
            if (znaleziona == pozycje.cend()) {
                if (Grosze(spr->FieldByName(QStringLiteral("SPOCZ"))) == 0 && Grosze(spr->FieldByName(QStringLiteral("SKON"))) == 0) {
                    spr->Delete();
                    continue;
                }
                if (!pokazano && !ZBufora)
                    PokazNiespojne();
                pokazano = true;
                wynik = false;
                zapamietajLitere();
                spr->Next();
                continue;
            }
            const PozycjaRoku* it = *znaleziona;
            const bool aktywa = it->typ == QLatin1String("A");
            db::MemTable* cel = aktywa ? mtbAktywa : mtbPasywa;
            const PolaSiatki& pola = aktywa ? doAktywowPola : doPasywowPola;
            cel->Append();
            PrzepiszPola(aktywa ? doAktywow : doPasywow);
            pola.nazwa->SetAsString(it->nazwa);
            pola.kolej->SetValue(it->kolej);
            pola.idS->SetValue(it->idS);
            pola.parent->SetValue(it->parent);
            for (db::Field* f : {pola.spocz, pola.skon})
                if (f->IsNull())
                    f->SetAsFloat(0);
            pola.aktualne->SetAsBoolean(it->status != QLatin1String("D"));
            cel->Post();
            zapamietajLitere();
            spr->Next();
        }
        const int dokladnosc = litery[2] ? 2 : litery[1] ? 1 : 0;
        cbxFlag->setCurrentIndex(dokladnosc);
        m_dokladnoscPoprzednia = dokladnosc;
        for (db::MemTable* t : {mtbAktywa, mtbPasywa, spr})
            t->First();
    } catch (...) {
        for (db::MemTable* t : {mtbAktywa, mtbPasywa, spr})
            t->EnableControls();
        m_blokadaWierszy = blokada;
        throw;
    }
    for (db::MemTable* t : {mtbAktywa, mtbPasywa, spr})
        t->EnableControls();
    m_blokadaWierszy = blokada;
    return wynik;
}

bool TFrmInpBilJQV::SprawdzIPrzepisz()
{
    if (Dokladnosc() < 0) {
        PokazKomunikat(QStringLiteral("Proszę określić dokładność wprowadzanych wartości."), 0x2 | 0x10, QStringLiteral("BŁĄD"));
        return false;
    }
    return PrzepiszDoSprawozdania();
}

bool TFrmInpBilJQV::PrzepiszDoSprawozdania()
{
    db::MemTable* spr = Sprawozdanie();
    if (!spr)
        return false;
    m_blokadaWierszy = false;
    for (db::MemTable* t : {mtbAktywa, mtbPasywa})
        if (t->Active() && t->State() != db::DataSetState::Browse) {
            const auto przed = t->BeforePost;
            t->BeforePost = nullptr;
            try {
                t->Post();
            } catch (...) {
                t->BeforePost = przed;
                m_blokadaWierszy = true;
                throw;
            }
            t->BeforePost = przed;
        }
    DisableTabele();
    static const QString litery[] = {QStringLiteral("G"), QStringLiteral("Z"), QStringLiteral("T")};
    const QString litera = litery[qBound(0, Dokladnosc(), 2)];
    bool blad = false;
    try {
        if (!spr->Active())
            spr->Open();
        spr->CheckBrowseMode();
        // The sheet's first row of each position, found in one pass: a search of the sheet for
        // every grid row grows with the square of the sheet. The row is gone back to by its number
        // (a bookmark is found by a search) while it still stands there.
        struct Wiersz {
            int numer;
            db::Bookmark zakladka;
        };
        QHash<QString, Wiersz> wierszPozycji;
        const db::Field& pozycjaWiersza = spr->FieldByName(QStringLiteral("ID_BILPOZ"));
        for (spr->First(); !spr->Eof(); spr->Next()) {
            const QString klucz = KluczPozycji(pozycjaWiersza.Value());
            if (!wierszPozycji.contains(klucz))
                wierszPozycji.insert(klucz, {spr->RecNo(), spr->GetBookmark()});
        }
        // The fields a row is read from and written to, found once for all rows.
        db::Field& spocz = spr->FieldByName(QStringLiteral("SPOCZ"));
        db::Field& skon = spr->FieldByName(QStringLiteral("SKON"));
        db::Field& flag = spr->FieldByName(QStringLiteral("FLAG"));
        std::vector<db::Field*> przepisywane;
        for (const char* k : {"UWAGI", "JESTU", "ID_S_BILPOZ"})
            przepisywane.push_back(&spr->FieldByName(QString::fromLatin1(k)));
        for (db::MemTable* t : {mtbAktywa, mtbPasywa}) {
            const db::Bookmark b = t->GetBookmark();
            const db::Field& pozycjaSiatki = t->FieldByName(QStringLiteral("ID_BILPOZ"));
            const db::Field& spoczSiatki = t->FieldByName(QStringLiteral("SPOCZ"));
            const db::Field& skonSiatki = t->FieldByName(QStringLiteral("SKON"));
            std::vector<const db::Field*> zrodla;
            for (const db::Field* f : przepisywane)
                zrodla.push_back(&t->FieldByName(f->FieldName()));
            for (t->First(); !t->Eof(); t->Next()) {
                const auto wiersz = wierszPozycji.constFind(KluczPozycji(pozycjaSiatki.Value()));
                if (wiersz == wierszPozycji.cend()) {
                    blad = true;
                    continue;
                }
                spr->SetRecNo(wiersz->numer);
                if (!(spr->GetBookmark() == wiersz->zakladka))
                    spr->GotoBookmark(wiersz->zakladka);
                spr->Edit();
                UstawGrosze(spocz, Grosze(spoczSiatki));
                UstawGrosze(skon, Grosze(skonSiatki));
                for (size_t i = 0; i < przepisywane.size(); ++i)
                    przepisywane[i]->SetValue(zrodla[i]->Value());
                // "R", "S" and "RS" are kept as they are.
                const QString flaga = flag.AsString();
                if (flaga.isEmpty() || !QStringLiteral("RS").contains(flaga))
                    flag.SetAsString(litera);
                spr->Post();
            }
            if (t->BookmarkValid(b))
                t->GotoBookmark(b);
        }
    } catch (...) {
        EnableTabele();
        m_blokadaWierszy = true;
        throw;
    }
    if (blad && !ZBufora)
        PokazNiespojne();
    EnableTabele();
    m_zmienionoWiersz = false;
    m_blokadaWierszy = true;
    return !blad;
}

void TFrmInpBilJQV::WypelnijZaokraglone(int tryb)
{
    const bool blokada = m_blokadaWierszy;
    m_blokadaWierszy = false;
    for (const auto& [zrodlo, cel] : {std::pair{mtbAktywa, MemAktywaCalc}, {mtbPasywa, MemPasywaCalc}}) {
        cel->DisableControls();
        if (!cel->Active())
            cel->Open();
        cel->EmptyTable();
        const db::Bookmark b = zrodlo->GetBookmark();
        const ParyPol pary = DopasujPola(*zrodlo, *cel);
        for (zrodlo->First(); !zrodlo->Eof(); zrodlo->Next()) {
            cel->Append();
            PrzepiszPola(pary);
            for (int i = 0; i < cel->FieldCount(); ++i) {
                db::Field& f = cel->Fields(i);
                if (f.DataType() != db::FieldType::Float || f.Calculated() || f.IsNull())
                    continue;
                const Kwota kwota = Kwota::ZLiczby(static_cast<long double>(f.AsFloat()));
                f.SetAsFloat(double(tryb == 2 ? ZaokraglijDoTysiecy(kwota) : ZaokraglijKwote(kwota)));
            }
            cel->Post();
        }
        if (zrodlo->BookmarkValid(b))
            zrodlo->GotoBookmark(b);
        ObliczSumy(*cel);
        cel->First();
        cel->EnableControls();
    }
    m_blokadaWierszy = blokada;
}

void TFrmInpBilJQV::ObliczSumy(db::MemTable& tabela)
{
    if (!tabela.Active() || tabela.IsEmpty())
        return;
    tabela.CheckBrowseMode();
    struct Wiersz {
        int id;
        int parent;
        int kolej;
        qint64 spocz;
        qint64 skon;
        bool wTym;
        bool zmieniony = false;
    };
    tabela.DisableControls();
    const db::Bookmark b = tabela.GetBookmark();
    std::vector<Wiersz> wiersze;
    for (tabela.First(); !tabela.Eof(); tabela.Next())
        wiersze.push_back({tabela.FieldByName(QStringLiteral("ID_BILPOZ")).AsInteger(), tabela.FieldByName(QStringLiteral("PARENT")).AsInteger(),
                           tabela.FieldByName(QStringLiteral("KOLEJ")).AsInteger(), Grosze(tabela.FieldByName(QStringLiteral("SPOCZ"))),
                           Grosze(tabela.FieldByName(QStringLiteral("SKON"))),
                           CzyLiniaWTym(tabela.FieldByName(QStringLiteral("ID_S_BILPOZ")).AsInteger())});
    QHash<int, int> wgId;
    for (int i = 0; i < int(wiersze.size()); ++i)
        wgId.insert(wiersze[i].id, i);
    // A parent holds the sum of its children, whatever it held before; "of which" lines are no
    // children of the sum (CzyLiniaWTym).
    for (int i = int(wiersze.size()) - 1; i >= 0; --i)
        if (const auto it = wgId.constFind(wiersze[i].parent); it != wgId.cend() && !wiersze[i].wTym) {
            wiersze[*it].spocz = wiersze[*it].skon = 0;
            wiersze[*it].zmieniony = true;
        }
    // Children follow their parents in KOLEJ: from the last row up, a parent is complete before it
    // is added to its own parent.
    for (int i = int(wiersze.size()) - 1; i >= 0; --i)
        if (wiersze[i].parent != 0 && !wiersze[i].wTym)
            if (const auto it = wgId.constFind(wiersze[i].parent); it != wgId.cend()) {
                wiersze[*it].spocz += wiersze[i].spocz;
                wiersze[*it].skon += wiersze[i].skon;
            }
    qint64 spocz = 0, skon = 0;
    for (const Wiersz& w : wiersze)
        if (w.parent == 0 && w.kolej != 10000) {
            spocz += w.spocz;
            skon += w.skon;
        }
    // The closing total stands last.
    Wiersz& ostatni = wiersze.back();
    ostatni.spocz = spocz;
    ostatni.skon = skon;
    ostatni.zmieniony = true;
    int i = 0;
    for (tabela.First(); !tabela.Eof(); tabela.Next(), ++i) {
        if (!wiersze[i].zmieniony)
            continue;
        tabela.Edit();
        UstawGrosze(tabela.FieldByName(QStringLiteral("SPOCZ")), wiersze[i].spocz);
        UstawGrosze(tabela.FieldByName(QStringLiteral("SKON")), wiersze[i].skon);
        const auto przed = tabela.BeforePost;
        tabela.BeforePost = nullptr;
        try {
            tabela.Post();
        } catch (...) {
            tabela.BeforePost = przed;
            tabela.EnableControls();
            throw;
        }
        tabela.BeforePost = przed;
    }
    if (tabela.BookmarkValid(b))
        tabela.GotoBookmark(b);
    tabela.EnableControls();
}
