// The printout and the workbook of the Rb-30 window: the print module's section tables bound for
// the template, the pages of the period's layout, and the sheet's sections read from MemRB30.

#include "reports/rb3x/FrmInpRB30QV.h"

#include "reports/rb3x/WyszczegolnienieRb3x.h"
#include "reports/rb3x/dmSprawQV_RB.h"

#include "framework/export/uXlsx.h"
#include "framework/printing/dmDrukQV.h"
#include "framework/store/dmSprawQVPomocnicze.h"

#include "platform/db/MemTable.h"
#include "platform/db/SqlQuery.h"
#include "platform/report/Report.h"
#include "platform/ui/DataGrid.h"

namespace {

// The section tables the print module fills for Rb-30, by their names in the templates.
const char* const kSekcjeWydruku[] = {"G",    "I110", "K100", "H",    "K110", "L190", "M",    "J100", "I100", "P100", "N",
                                      "P110", "P120", "P130", "S190", "T140", "W010", "W020", "W023", "W021", "W022", "W030",
                                      "W040", "W041", "W042", "W043", "W044", "W050", "W051", "W052", "W053", "W070", "W080",
                                      "W081", "W090", "W091", "W092", "W093", "W094", "U100", "U200", "U201", "U202", "U203",
                                      "U204", "U300", "U301", "U302", "U303", "Z100", "Z101", "Z102"};

// The pages of the template that belong to the other layout.
const int kStronyPostaci2005[] = {0, 2, 5};
const int kStronyDawne[] = {1, 3, 4, 6};

} // namespace

void TfrmInpRB30QV::PrzygotujWydruk()
{
    if (!dtmDrukQV)
        return;
    dtmDrukQV->WypelnijRB30(Postac2005);
    report::Report& r = frReport1();
    for (const QString& n : ZbioryWydruku())
        if (db::MemTable* t = dtmDrukQV->TabelaSekcji(n))
            r.registerDataSet(n, t);
    if (db::MemTable* g = dtmDrukQV->TabelaSekcji(QStringLiteral("frRB30G")))
        r.registerDataSet(QStringLiteral("frDBDataSetaG"), g);
    if (db::MemTable* m = dtmDrukQV->TabelaSekcji(QStringLiteral("frRB30M")))
        r.registerDataSet(QStringLiteral("frDBDataSetM"), m);
    UstawStronyWydruku(r.templ(), Postac2005);
}

QStringList TfrmInpRB30QV::ZbioryWydruku()
{
    QStringList nazwy;
    for (const char* nazwa : kSekcjeWydruku)
        nazwy << QStringLiteral("frRB30") + QLatin1String(nazwa);
    return nazwy;
}

void TfrmInpRB30QV::UstawStronyWydruku(report::Template& t, bool postac2005)
{
    for (int i = 0; i < t.pageCount(); ++i)
        t.setPageVisible(i, true);
    const int* od = postac2005 ? std::begin(kStronyPostaci2005) : std::begin(kStronyDawne);
    const int* doK = postac2005 ? std::end(kStronyPostaci2005) : std::end(kStronyDawne);
    for (const int* s = od; s != doK; ++s)
        if (*s < t.pageCount())
            t.setPageVisible(*s, false);
}

void TfrmInpRB30QV::PoWydruku()
{
    if (dtmDrukQV)
        dtmDrukQV->ZamknijRB30(Postac2005);
}

// ---- the workbook sheet --------------------------------------------------------------------------

void TfrmInpRB30QV::ZapiszSekcjeArkusza(TEksportXlsx& zeszyt)
{
    db::MemTable* pamiec = TabelaSprawozdania();
    if (!pamiec)
        return;
    const int styl = zeszyt.StylKsiegowy();
    auto wiersz = [&](const QString& trzecia) {
        zeszyt.NowyWiersz();
        zeszyt.DodajTekst(pamiec->FieldByName(QStringLiteral("KOD")).AsString());
        zeszyt.PominKomorke();
        zeszyt.DodajTekst(pamiec->FieldByName(QStringLiteral("PAR")).AsString().trimmed());
        zeszyt.PominKomorke();
        zeszyt.DodajTekst(trzecia);
        zeszyt.PominKomorke();
        zeszyt.DodajLiczbeStyl(styl, pamiec->FieldByName(QStringLiteral("R1")).AsFloat());
        zeszyt.PominKomorke();
        zeszyt.DodajLiczbeStyl(styl, pamiec->FieldByName(QStringLiteral("R4")).AsFloat());
        zeszyt.ZakonczWiersz();
    };
    auto tytul = [&](const QString& t, ui::DataGrid* siatka) {
        zeszyt.NowyWiersz();
        zeszyt.DodajTekst(t);
        zeszyt.ZakonczWiersz();
        zeszyt.ZapiszNaglowkiGrida(siatka);
    };
    auto wolne = [&](const QString& kod) {
        for (pamiec->First(); !pamiec->Eof(); pamiec->Next())
            if (pamiec->FieldByName(QStringLiteral("KOD")).AsString() == kod)
                wiersz(pamiec->FieldByName(QStringLiteral("PAR4")).AsString());
    };
    auto stale = [&](std::initializer_list<std::pair<const char*, const char*>> wiersze) {
        for (const auto& [kod, par] : wiersze)
            if (rb3x::ZnajdzWiersz(*pamiec, QString::fromLatin1(kod), QString::fromLatin1(par)))
                wiersz(QString());
    };
    auto zTekstem = [&](const QString& kod) {
        for (pamiec->First(); !pamiec->Eof(); pamiec->Next())
            if (pamiec->FieldByName(QStringLiteral("KOD")).AsString() == kod) {
                QString tekst;
                PodajWyszczegolnienieRB30(kod, pamiec->FieldByName(QStringLiteral("PAR")).AsString(), tekst);
                wiersz(tekst);
            }
    };
    pamiec->DisableControls();
    const db::Bookmark miejsce = pamiec->GetBookmark();
    tytul(QStringLiteral("A.Przychody"), GridA);
    wolne(QStringLiteral("G"));
    stale({{"I", "110"}, {"K", "100"}, {"H", ""}, {"K", "110"}, {"L", "190"}});
    tytul(QStringLiteral("B.Koszty"), GridB);
    wolne(QStringLiteral("M"));
    stale({{"J", "100"}, {"I", "100"}, {"P", "100"}, {"N", ""}, {"P", "110"}, {"P", "120"}, {"P", "130"}, {"S", "190"}, {"T", "140"}});
    tytul(QStringLiteral("C.Stan"), GridC);
    zTekstem(QStringLiteral("W"));
    tytul(QStringLiteral("D1.Finansowanie inwestycji"), GridD1);
    zTekstem(QStringLiteral("U"));
    tytul(QStringLiteral("D2.Rozliczenie kasowe z budźetem"), GridD2);
    zTekstem(QStringLiteral("Z"));
    if (pamiec->BookmarkValid(miejsce))
        pamiec->GotoBookmark(miejsce);
    pamiec->EnableControls();
}

QString TfrmInpRB30QV::EksportujWszystkie()
{
    // The units of the period with an Rb-30 of the same classification, in ID_QV order.
    QList<QPair<int, int>> jednostki;
    if (Modul && Modul->rxqrQVSprawPlan->Active() && !Modul->rxqrQVSprawPlan->IsEmpty()) {
        db::SqlQuery q(Modul->BazaSprawozdan());
        sprawqv::Otworz(q,
                        QStringLiteral("SELECT P.ID_QV, P.PODTYP FROM QVSPRAWPLAN P JOIN QVOBS O ON O.ID_QV = P.ID_QV AND O.ROK = P.ROK "
                                       "AND O.OKRES = P.KWARTAL WHERE P.TYPSPR = :TYPSPR AND P.ROK = :ROK AND P.KWARTAL = :OKRES "
                                       "AND P.DZIAL = :DZIAL AND P.ROZDZIAL = :ROZDZIAL ORDER BY P.ID_QV, P.PODTYP"),
                        {{"TYPSPR", TypSpr},
                         {"ROK", sprawqv::PoleMemMain("ROK")},
                         {"OKRES", sprawqv::PoleMemMain("OKRES")},
                         {"DZIAL", Modul->rxqrQVSprawPlan->FieldByName(QStringLiteral("DZIAL")).AsString()},
                         {"ROZDZIAL", Modul->rxqrQVSprawPlan->FieldByName(QStringLiteral("ROZDZIAL")).AsString()}});
        for (q.First(); !q.Eof(); q.Next())
            jednostki.append({q.FieldByName(QStringLiteral("ID_QV")).AsInteger(), q.FieldByName(QStringLiteral("PODTYP")).AsInteger()});
    }
    return EksportujZeszyt([this, jednostki](TEksportXlsx& zeszyt) {
        for (const auto& [idQv, podtyp] : jednostki) {
            if (!Modul->OtworzBilans(idQv, TypSpr, podtyp))
                continue;
            QString nazwa;
            Modul->NazwaJednostki(idQv, nazwa);
            DodajArkusz(&zeszyt, nazwa);
        }
    });
}
