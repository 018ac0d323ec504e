// The Rb-27ZZ window's figures: the chapters' control numbers and sums (automatic, or typed in
// manual mode with the computed ones beside), the switch between the two, the copy button, the
// order shown, the row check, the remark of a row and the group report summed from its members.

#include "reports/rb50_zz_debt_unz/rb27zz/FrmInpRBZZQV.h"

#include "reports/income_expenditure/SiatkaKlasyfikacji.h"
#include "reports/rb50_zz_debt_unz/rb27zz/PomocnikiRBZZ.h"
#include "reports/rb3x/ZakladkiRb3x.h"
#include "reports/rb3x/dmSprawQV_RB.h"

#include "framework/entry/FrmUwagiQV.h"
#include "framework/store/CzlonkowieGrupySql.h"
#include "framework/store/SumaGroszySql.h"
#include "framework/store/dmSprawQVPomocnicze.h"

#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/bulk/RowStream.h"
#include "platform/ui/DataGrid.h"

#include <QCheckBox>
#include <QTabWidget>
#include <QWidget>

using rbzz::kKwoty;
using rbzz::Tekst;

namespace {

// A dictionary lists a code, its cursor left where it was.
bool SlownikMa(const db::DataSet* slownik, const QString& pola, const QVariantList& kod)
{
    // A null or closed dictionary lists nothing, so the code being checked counts as unknown.
    if (!slownik || !slownik->Active())
        return false;
    const QStringList nazwy = pola.split(u';');
    QList<int> p;
    for (const QString& n : nazwy)
        p << slownik->fieldIndex(n);
    // Rows are read by number, which is what leaves the cursor alone. The dictionary's text is
    // trimmed here but kod is compared as given, so the caller passes it already trimmed. A field
    // name the dictionary lacks has a negative index and matches no row.
    for (int w = 0; w < slownik->RecordCount(); ++w) {
        bool zgodny = true;
        for (int i = 0; i < p.size() && zgodny; ++i)
            zgodny = p[i] >= 0 && slownik->valueAt(w, p[i]).toString().trimmed() == kod[i].toString();
        if (zgodny)
            return true;
    }
    return false;
}

// The rows of one table, every field by name, to put back when a summation fails.
struct KopiaTabeli {
    db::MemTable* t;
    QStringList pola;
    QList<QVariantList> wiersze;
    explicit KopiaTabeli(db::MemTable* tabela) : t(tabela)
    {
        for (const db::FieldDef& d : t->FieldDefs())
            pola << d.name;
        // Values are taken by position in the same order as pola, so the two lists pair up again
        // in Przywroc.
        for (int r = 0; r < t->RecordCount(); ++r) {
            QVariantList w;
            for (int i = 0; i < pola.size(); ++i)
                w << t->valueAt(r, i);
            wiersze << w;
        }
    }
    // Puts the rows back through Append and Post, which run the table's events. Each field is set
    // after Append, so any default an insert handler filled in is overwritten by the copied value.
    void Przywroc()
    {
        t->CheckBrowseMode();
        t->EmptyTable();
        for (const QVariantList& w : wiersze) {
            t->Append();
            for (int i = 0; i < pola.size(); ++i)
                t->FieldByName(pola[i]).SetValue(w[i]);
            t->Post();
        }
        t->First();
    }
};

} // namespace

namespace rbzz {

// Only builds the two query texts; LiczZbiorcze runs them and supplies the parameters. The table
// name stays open as %1 in the shared part, so one set of joins and conditions serves both tables.
ZapytaniaGrupy ZapytaniaSumGrupy(const db::Connection& baza)
{
    // The current versions of the group's members, their rows of the report's own budget part.
    const CzlonkowieGrupy c = CzlonkowieGrupyWZapytaniu(baza, QStringLiteral("S"), QStringLiteral(" AND G.OKRES2 = :OKRES2"));
    // STATUS '0' takes the detail rows alone. The supplementary sum rows are stored with status 1
    // and would otherwise be counted on top of the rows they sum.
    const QString czlonkowie = QStringLiteral(" FROM %1 S JOIN QVSPRAWAKT A ON A.IDSPRAW = S.IDSPRAW") + c.Zlaczenie +
                               QStringLiteral(" WHERE S.STATUS = '0' AND S.ROK = :ROK AND S.KWARTAL = :OKRES AND S.ID_VEK = :ID_VEK "
                                              "AND S.CZESC = :CZESC") +
                               c.Warunek;
    // Each sum keeps the name of its amount column, because LiczZbiorcze finds the target field by
    // the column's name.
    auto sumy = [&](const QStringList& kwoty) {
        QStringList s;
        for (const QString& k : kwoty)
            s << SumaGroszySql(baza, QStringLiteral("S.") + k) + QStringLiteral(" AS ") + k;
        return s.join(QStringLiteral(", "));
    };
    ZapytaniaGrupy z;
    z.Glowne = QStringLiteral("SELECT S.CZESC, S.STATUS, S.DZIAL, S.ROZDZIAL, S.PAR, S.PAR4, %1%2 "
                              "GROUP BY S.CZESC, S.STATUS, S.DZIAL, S.ROZDZIAL, S.PAR, S.PAR4 "
                              "ORDER BY S.CZESC, S.STATUS, S.DZIAL, S.ROZDZIAL, S.PAR, S.PAR4")
                   .arg(sumy(kKwoty), czlonkowie.arg(QStringLiteral("QVRBZZ")));
    // DU stays a parameter, so the same text is run once for part A and once for part B.
    z.Uzupelniajace = QStringLiteral("SELECT S.DU, S.CZESC, S.STATUS, S.DZIAL, S.ROZDZIAL, %1%2 AND S.DU = :DU "
                                     "GROUP BY S.DU, S.CZESC, S.STATUS, S.DZIAL, S.ROZDZIAL "
                                     "ORDER BY S.DU, S.CZESC, S.STATUS, S.DZIAL, S.ROZDZIAL")
                          .arg(sumy(kKwotyDU), czlonkowie.arg(QStringLiteral("QVRBZZDU")));
    return z;
}

} // namespace rbzz

// Manual mode needs an explicit N in AUTOSUM. A missing or closed version table, or any other
// value, means automatic sums.
bool TfrmInpRBZZQV::SumyReczne() const
{
    return Wersje && Wersje->Active() && !Wersje->IsEmpty() &&
           Wersje->FieldByName(QStringLiteral("AUTOSUM")).AsString().trimmed() == QLatin1String("N");
}

// Returns 4 when a part of the classification is blank, 1 for an unknown dział, 2 for a rozdział
// not listed under it, and 0 otherwise. The paragraph and its fourth digit are only checked for
// being filled in, the digit just when CzwartaCyfra is set; neither is looked up.
int TfrmInpRBZZQV::SprawdzKlasyfikacje(const QString& dzial, const QString& rozdzial, const QString& par, const QString& par4) const
{
    if (par.trimmed().isEmpty() || (CzwartaCyfra && par4.trimmed().isEmpty()) || rozdzial.trimmed().isEmpty() || dzial.trimmed().isEmpty())
        return 4;
    TdtmSprawQV_RB* m = dtmSprawQV_RB;
    if (!m || !SlownikMa(m->rxqrS_Dzial, QStringLiteral("DZIAL"), {dzial.trimmed()}))
        return 1;
    // The list of chapters is opened for this dział before it is searched, so this call has to
    // stay ahead of the lookup.
    m->OtworzRozdzialyDzialu(dzial.trimmed());
    if (!SlownikMa(m->rxqrS_Rozdz, QStringLiteral("DZIAL;ROZDZIAL"), {dzial.trimmed(), rozdzial.trimmed()}))
        return 2;
    return 0;
}

// Recomputes the main rows under the guard and then the supplementary parts. The guard is dropped
// at the end of the inner block because LiczSumyDU tests the form's guard itself and returns at
// once when it is set. The supplementary sums are computed even when the main table is empty.
void TfrmInpRBZZQV::LiczSumy()
{
    if (!InpRBZZ->Active() || !InpRBZZSUM->Active() || Straznik)
        return;
    if (!InpRBZZ->IsEmpty()) {
        Straznik = true;
        struct Zwolnij {
            bool& s;
            ~Zwolnij() { s = false; }
        } zwolnij{Straznik};
        Siatka->PrzeliczWszystko();
    }
    dtmInpRBZZQV->LiczSumyDU();
}

// The narrow variant for one chapter while the user works: it does nothing until the window is
// ready and editable, or while a full recount holds the guard.
void TfrmInpRBZZQV::LiczSumeRozdzialu()
{
    if (!Gotowy || !Edytowalne || Straznik)
        return;
    Siatka->PrzeliczRozdzial();
}

void TfrmInpRBZZQV::RxSwitch1On()
{
    PrzelaczTrybSum(true, Gotowy, RxSwitch1, Panel6, NaglowekZmieniony);
}

// Turning the switch off recounts everything, but only when PrzelaczTrybSum returns true. Turning
// it on leaves the figures as they are.
void TfrmInpRBZZQV::RxSwitch1Off()
{
    if (PrzelaczTrybSum(false, Gotowy, RxSwitch1, Panel6, NaglowekZmieniony))
        LiczSumy();
}

// Copying needs an open, non-empty and modifiable sum table; otherwise the click changes nothing
// and the window is not marked as modified.
void TfrmInpRBZZQV::RxSpeedButton2Click()
{
    if (!InpRBZZSUM->Active() || InpRBZZSUM->IsEmpty() || !InpRBZZSUM->CanModify())
        return;
    Siatka->KopiujWyliczone();
    UstawZmiany(true);
}

void TfrmInpRBZZQV::BtnSortDClick()
{
    UporzadkujWiersze(InpRBZZ, false);
}

void TfrmInpRBZZQV::BtnSortPClick()
{
    UporzadkujWiersze(InpRBZZ, true);
}

// The open tab picks the table: 1 is part A, 2 is part B, and any other index means the main rows.
// The data source chosen further down must follow the same rule, or the title would describe a
// different row from the one shown.
void TfrmInpRBZZQV::UwagaWiersza()
{
    const int strona = PC->currentIndex();
    db::MemTable* t = strona == 1 ? dtmInpRBZZQV->mtbDUA : strona == 2 ? dtmInpRBZZQV->mtbDUB : InpRBZZ;
    if (!t->Active() || t->IsEmpty())
        return;
    TFrmUwagiQV okno(this);
    QString tytul = QStringLiteral("Uwaga do dz. %1, rozdz. %2").arg(Tekst(*t, QStringLiteral("DZIAL")), Tekst(*t, QStringLiteral("ROZDZIAL")));
    // Supplementary rows have no paragraph fields, so only the main tab adds them to the title.
    if (strona == 0)
        tytul += QStringLiteral(", par. ") + Tekst(*t, QStringLiteral("PAR")) + Tekst(*t, QStringLiteral("PAR4"));
    okno.setWindowTitle(tytul);
    okno.Edycja = MozeModyfikowac && Edytowalne;
    okno.UstawZrodlo(strona == 1 ? dtmInpRBZZQV->dsrDUA : strona == 2 ? dtmInpRBZZQV->dsrDUB : DSInpRBZZ);
    okno.move(mapToGlobal(QPoint(0, 0)));
    okno.exec();
}

// ---- the group report ---------------------------------------------------------------------------

void TfrmInpRBZZQV::LiczZbiorcze()
{
    // Replaces the main rows and both supplementary parts with sums over the group's members, then
    // recounts the totals and marks the window as modified. Without a report header nothing
    // happens.
    TdtmSprawQV_RB* m = ModulRB();
    if (!m || !m->MemSprawozd->Active() || m->MemSprawozd->IsEmpty())
        return;
    db::Connection* baza = m->BazaSprawozdan();
    const db::DataSet& n = *m->MemSprawozd;
    const QString czesc = m->rxqrQVSprawPlan->Active() && !m->rxqrQVSprawPlan->IsEmpty()
                              ? m->rxqrQVSprawPlan->FieldByName(QStringLiteral("VAL1")).AsString().trimmed()
                              : QString();
    // The header's own ID_QV is passed as the group, since the group report belongs to the group
    // itself.
    const QVariantMap p{{"ROK", n.FieldByName(QStringLiteral("ROK")).Value()},
                        {"OKRES", n.FieldByName(QStringLiteral("OKRES")).Value()},
                        {"OKRES2", n.FieldByName(QStringLiteral("OKRES2")).Value()},
                        {"ID_VEK", n.FieldByName(QStringLiteral("ID_VEK")).Value()},
                        {"ID_GRUPY", n.FieldByName(QStringLiteral("ID_QV")).Value()},
                        {"CZESC", czesc}};
    const rbzz::ZapytaniaGrupy zapytania = rbzz::ZapytaniaSumGrupy(*baza);
    const QString& glowne = zapytania.Glowne;
    const QString& uzupelniajace = zapytania.Uzupelniajace;
    struct Wynik {
        QStringList kolumny;
        QList<QVariantList> wiersze;
    };
    auto czytaj = [&](const QString& sql, const QVariantMap& parametry) {
        Wynik w;
        db::RowStream r(baza, sql, parametry);
        while (r.next()) {
            // Column names are taken with the first row. A query with no rows gives an empty
            // result, and its table is then simply left empty.
            if (w.kolumny.isEmpty())
                w.kolumny = r.columnNames();
            QVariantList wiersz;
            for (int i = 0; i < w.kolumny.size(); ++i)
                wiersz << r.value(i);
            w.wiersze << wiersz;
        }
        return w;
    };
    // Every sum is read before any table changes; a failure on the way leaves all three as they were.
    KopiaTabeli kopie[] = {KopiaTabeli(InpRBZZ), KopiaTabeli(dtmInpRBZZQV->mtbDUA), KopiaTabeli(dtmInpRBZZQV->mtbDUB)};
    // Remembered so that a failed summation does not leave the window marked as modified.
    const bool zmieniony = Zmieniony;
    for (db::MemTable* t : {InpRBZZ, dtmInpRBZZQV->mtbDUA, dtmInpRBZZQV->mtbDUB})
        t->SetReadOnly(false);
    // Sets the tabs' editing state again on the way out. It is declared outside the try block, so
    // the tables are still writable while the catch block puts the old rows back.
    struct Przywroc {
        TfrmInpRBZZQV& f;
        ~Przywroc() { f.UstawEdycjeZakladek(f.Edytowalne); }
    } przywroc{*this};
    try {
        QVariantMap pa = p, pb = p;
        pa.insert(QStringLiteral("DU"), QStringLiteral("A"));
        pb.insert(QStringLiteral("DU"), QStringLiteral("B"));
        const Wynik wyniki[] = {czytaj(glowne, p), czytaj(uzupelniajace, pa), czytaj(uzupelniajace, pb)};
        const QStringList kwotyTabel[] = {kKwoty, {"R2", "R5", "R6"}, {"R2", "R5", "R6"}};
        db::MemTable* tabele[] = {InpRBZZ, dtmInpRBZZQV->mtbDUA, dtmInpRBZZQV->mtbDUB};
        for (int i = 0; i < 3; ++i) {
            db::MemTable& t = *tabele[i];
            t.CheckBrowseMode();
            t.EmptyTable();
            for (const QVariantList& w : wyniki[i].wiersze) {
                t.Append();
                for (int k = 0; k < wyniki[i].kolumny.size(); ++k) {
                    // Databases differ in the letter case of returned column names; the table's
                    // fields are looked up in upper case.
                    const QString kolumna = wyniki[i].kolumny[k].toUpper();
                    db::Field* f = t.FindField(kolumna);
                    if (!f)
                        continue;
                    // Amounts arrive as whole grosze, so 12345 is stored as 123.45. A null sum
                    // converts to 0.
                    if (kwotyTabel[i].contains(kolumna))
                        f->SetAsFloat(rb3x::ZGroszy(w[k].toLongLong()));
                    else
                        f->SetValue(w[k]);
                }
                t.Post();
                // A refused post can end without an exception and leave the table in insert state,
                // as mtbDUPostError does for a repeated key. The abort turns that into a failure,
                // so the old rows come back instead of a partial result.
                if (t.State() != db::DataSetState::Browse)
                    RaiseAbort(QString());
            }
            t.First();
        }
        LiczSumy();
        UstawZmiany(true);
    } catch (...) {
        ZglosBladSzczegoly(QString(), QStringLiteral("Błąd w trakcie sumowania sprawozdań od jednostek w grupie."),
                           QStringLiteral("TfrmInpRbZZQV.LiczZbiorcze"), true);
        {
            // The old rows go back with the grid's change handling and the ready flag off, so that
            // restoring them is not treated as the user's editing.
            TSiatkaKlasyfikacji::BezObslugiZmian bez(*Siatka);
            const bool gotowy = Gotowy;
            Gotowy = false;
            for (KopiaTabeli& k : kopie)
                k.Przywroc();
            Gotowy = gotowy;
        }
        // The sum tables are not among the copies, so they are rebuilt from the restored rows. The
        // modified mark is set last, after everything that could change it.
        LiczSumy();
        UstawZmiany(zmieniony);
    }
}
