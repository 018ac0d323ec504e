// The public-debt data module: its memory tables, the acquisition pair, loading and saving a
// version's rows.

#include "reports/rb50_zz_debt_unz/debt/dmSprawQV_PRB.h"

#include "framework/store/ModulySprawozdan.h"
#include "framework/store/TabelePamieci.h"

#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"

// Keeps the public-debt reports in memory tables and moves them to and from the database.
// WczytajPozycje picks the tables by report type and fills them; ZapiszPozycje completes the
// one-row tables and passes each table in turn to ZapiszTabele, all within one ZapiszWRamie call.
// Everything that depends on order follows TabeleTypu, where the one-row tables stand before the
// lists. This pointer is set again after each UtworzModulPRB and ZwolnijModulPRB, so callers
// should read it afresh and not keep a copy.
TdtmSprawQV_PRB* dtmSprawQV_PRB = nullptr;

namespace {

TModulRodziny<TdtmSprawQV_PRB>& ModulPRB()
{
    // A function-local static is made at the first call, so acquiring and releasing work on the
    // same holder and no start-up order matters.
    static TModulRodziny<TdtmSprawQV_PRB> modul;
    return modul;
}

// The columns the module never writes: the key the database gives and the territorial codes.
const QStringList kNiezapisywane{"IDD", "WK", "PK", "GK", "GT"};

// The insert of one row: the lead columns, the remark, then every data column in table order.
QString InstrukcjaWstawieniaPRB(db::MemTable* pamiec, const QString& tabela, int* parametry)
{
    QStringList kolumny;
    for (int i = 0; i < pamiec->FieldCount(); ++i) {
        const QString nazwa = pamiec->Fields(i).FieldName();
        // Names are compared without regard to case. JESTU is left out as well as the listed
        // columns, because it is only the in-memory mark that a row has a remark.
        if (!kNiezapisywane.contains(nazwa, Qt::CaseInsensitive) && nazwa.compare(QLatin1String("JESTU"), Qt::CaseInsensitive) != 0)
            kolumny << nazwa;
    }
    *parametry = int(kolumny.size());
    QStringList znaczniki;
    for (const QString& k : kolumny)
        znaczniki << u':' + k;
    // Each parameter is named after its column: columns A and B of table T give "INSERT INTO T (A,
    // B) VALUES (:A, :B)".
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabela, kolumny.join(QStringLiteral(", ")), znaczniki.join(QStringLiteral(", ")));
}

// The one row of a one-row table, made when missing, its empty amounts 0.
void UzupelnijWiersz(db::MemTable* t)
{
    // The table must be open and out of any edit in progress before IsEmpty can decide between
    // adding the row and editing the present one; a second Append would break the one-row rule.
    if (!t->Active())
        t->Open();
    t->CheckBrowseMode();
    if (t->IsEmpty())
        t->Append();
    else
        t->Edit();
    // Only Float fields are filled, so an empty text or date stays null and an amount already
    // entered keeps its value.
    for (int i = 0; i < t->FieldCount(); ++i) {
        db::Field& f = t->Fields(i);
        if (f.DataType() == db::FieldType::Float && f.IsNull())
            f.SetAsFloat(0);
    }
    t->Post();
}

} // namespace

TdtmSprawQV_PRB::TdtmSprawQV_PRB(QObject* parent) : TdtmSprawQV(parent)
{
    setObjectName(QStringLiteral("dtmSprawQV_PRB"));
    MemPRBN = UtworzTabeleSprawozdania(this, QStringLiteral("MemPRBN"), QStringLiteral("QVPRBN"), 1, &SrcPRBN, QStringLiteral("SrcPRBN"));
    MemPRBZE = UtworzTabeleSprawozdania(this, QStringLiteral("MemPRBZE"), QStringLiteral("QVPRBZE"), 1, &SrcPRBZE, QStringLiteral("SrcPRBZE"));
    MEmPRBZF = UtworzTabeleSprawozdania(this, QStringLiteral("MEmPRBZF"), QStringLiteral("QVPRBZF"), 1, &SrcPRBZF, QStringLiteral("SrcPRBZF"));
    MEmPRBZK = UtworzTabeleSprawozdania(this, QStringLiteral("MEmPRBZK"), QStringLiteral("QVPRBZK"), 1, &SrcPRBZK, QStringLiteral("SrcPRBZK"));
    MemPRBZP = UtworzTabeleSprawozdania(this, QStringLiteral("MemPRBZP"), QStringLiteral("QVPRBZP"), 1, &SrcPRBZP, QStringLiteral("SrcPRBZP"));
    MEmPRBZK->FieldByName(QStringLiteral("KZP")).SetDisplayFormat(QStringLiteral("0.00"));
    MEmPRBZK->FieldByName(QStringLiteral("KDZ")).SetDisplayFormat(QStringLiteral("yyyy-mm-dd"));
    MEmPRBZK->FieldByName(QStringLiteral("KDS")).SetDisplayFormat(QStringLiteral("yyyy-mm-dd"));
}

const QStringList& TdtmSprawQV_PRB::WierszeTytulow()
{
    // The first code is empty on purpose: it yields the fields that carry no row code, such as "N"
    // and "NKO". Eight rows by twelve sectors make 96 fields.
    static const QStringList w{"", "1", "11", "2", "21", "3", "4", "41"};
    return w;
}

const QStringList& TdtmSprawQV_PRB::SektoryTytulow()
{
    static const QStringList s{"", "KO", "KF", "KR", "KP", "KS", "KU", "KC", "KK", "ZO", "ZZ", "ZF"};
    return s;
}

const QStringList& TdtmSprawQV_PRB::WierszeGwarancji()
{
    static const QStringList w{"1", "2", "3", "4", "5", "6", "7"};
    return w;
}

const QStringList& TdtmSprawQV_PRB::SektoryGwarancji()
{
    static const QStringList s{"", "F", "R", "P", "S", "U"};
    return s;
}

QStringList TdtmSprawQV_PRB::PolaKwot(const QChar& litera)
{
    // Any letter but "F" takes the title rows and sectors. The row is the outer loop, so the names
    // run "F1", "F1F", "F1R" and on to "F7U"; the window's grid walks down the columns instead, so
    // the two orders must not be matched by index.
    const bool gwarancje = litera == u'F';
    QStringList pola;
    for (const QString& w : gwarancje ? WierszeGwarancji() : WierszeTytulow())
        for (const QString& s : gwarancje ? SektoryGwarancji() : SektoryTytulow())
            pola << litera + w + s;
    return pola;
}

QList<db::MemTable*> TdtmSprawQV_PRB::TabeleTypu(const QString& typ) const
{
    if (typ == QLatin1String("PRBN"))
        return {MemPRBN};
    if (typ == QLatin1String("PRBZ"))
        return {MemPRBZE, MEmPRBZF, MEmPRBZK, MemPRBZP};
    // The empty list is the sign of an unknown type, on which ZapiszPozycje refuses to save.
    return {};
}

// ---- base hooks --------------------------------------------------------------------------------

bool TdtmSprawQV_PRB::OtworzRozdzialy(const QString&)
{
    return false;
}

void TdtmSprawQV_PRB::DisableTabele()
{
    // Each call needs its EnableTabele, which covers the same five tables and the base's own.
    for (db::MemTable* t : {MemPRBN, MemPRBZE, MEmPRBZF, MEmPRBZK, MemPRBZP})
        t->DisableControls();
    TdtmSprawQV::DisableTabele();
}

void TdtmSprawQV_PRB::EnableTabele()
{
    for (db::MemTable* t : {MemPRBN, MemPRBZE, MEmPRBZF, MEmPRBZK, MemPRBZP})
        t->EnableControls();
    TdtmSprawQV::EnableTabele();
}

// ---- loading and saving ------------------------------------------------------------------------

bool TdtmSprawQV_PRB::WczytajPozycje(const QString& typ, int idSpraw)
{
    StanModulu = 2;
    const bool wynik = WczytajWRamie(idSpraw, QStringLiteral("TdtmSprawQV_PRB.WczytajPozycje"), [&] {
        if (typ == QLatin1String("PRBN"))
            return WczytajWiersz(idSpraw, MemPRBN, QStringLiteral("PRBN"));
        // The chain stops at the first table that fails to load, and a type other than the two
        // known ones ends in false. The first two tables go through the one-row loader, the last
        // two through the list loader.
        return typ == QLatin1String("PRBZ") && WczytajWiersz(idSpraw, MemPRBZE, QStringLiteral("PRBZE")) &&
               WczytajWiersz(idSpraw, MEmPRBZF, QStringLiteral("PRBZF")) && WczytajTabele(idSpraw, MEmPRBZK, QStringLiteral("PRBZK")) &&
               WczytajTabele(idSpraw, MemPRBZP, QStringLiteral("PRBZP"));
    });
    StanModulu = 1;
    return wynik;
}

bool TdtmSprawQV_PRB::ZapiszTabele(int krok, db::MemTable* pamiec, const QString& tabela, int idSpraw, int idVek, int idQv,
                                   const QString& rok, const QString& okres, int okres2, bool sumaKontrolna)
{
    int parametry = 0;
    // The number of written columns comes back in parametry and is checked next against the table:
    // 20 fields should give 14 written ones, the five of kNiezapisywane and JESTU. A missing key
    // column makes 19 against 20 and stops the save.
    const QString wstaw = InstrukcjaWstawieniaPRB(pamiec, tabela, &parametry);
    // The memory table is made from the catalogue, so this holds; a table out of step is not written.
    if (pamiec->FieldCount() != parametry + kNiezapisywane.size() + 1) {
        ZglosBlad(QStringLiteral("TdtmSprawQV_PRB.ZapiszPozycje"),
                  QStringLiteral("Tabela %1 nie odpowiada tabeli %2.").arg(pamiec->Name(), tabela), true, QString(), true);
        return false;
    }
    const QString usun = InstrukcjaUsunieciaWierszy(tabela);
    // The two one-row tables of PRBZ come first, then its lists.
    const bool lista = krok >= 2;
    // PRBN has a single table, so its krok is 0 and it never takes the list branch; that is why
    // the type can be fixed as "PRBZ" there.
    return lista ? ZapiszTabelePRB(QStringLiteral("PRBZ"), idSpraw, idVek, idQv, rok, okres, okres2, pamiec, usun, wstaw, sumaKontrolna)
                 : ZapiszWierszPRB(idSpraw, idVek, idQv, rok, okres, okres2, pamiec, usun, wstaw, sumaKontrolna);
}

bool TdtmSprawQV_PRB::ZapiszPozycje(const QString& typ, int idSpraw, int idVek, int idQv, const QString& rok,
                                    const QString& okres, int okres2, bool sumaKontrolna)
{
    // Cleared once per save and before the tables are looked at, so it does not start again
    // between the tables of one report.
    ZerujSumeKontrolna();
    const QList<db::MemTable*> tabele = TabeleTypu(typ);
    if (tabele.isEmpty())
        return false;
    static const QStringList kTabeleN{"QVPRBN"};
    static const QStringList kTabeleZ{"QVPRBZE", "QVPRBZF", "QVPRBZK", "QVPRBZP"};
    // These names run parallel to TabeleTypu: index i selects the memory table, its database table
    // and the krok together. A table added to one list must be added to the other at the same
    // place.
    const QStringList& nazwy = typ == QLatin1String("PRBN") ? kTabeleN : kTabeleZ;
    return ZapiszWRamie(idSpraw, QStringLiteral("TdtmSprawQV_PRB.ZapiszPozycje"), [&] {
        for (int i = 0; i < tabele.size(); ++i) {
            db::MemTable* t = tabele[i];
            // The one-row tables (PRBN's one, PRBZ's first two) always hold their row.
            if (i < 2)
                UzupelnijWiersz(t);
            else if (!t->Active())
                t->Open();
            // The first table that fails ends the loop, and the later ones are not tried.
            if (!ZapiszTabele(i, t, nazwy[i], idSpraw, idVek, idQv, rok, okres, okres2, sumaKontrolna))
                return false;
        }
        return true;
    });
}

// ---- acquisition -------------------------------------------------------------------------------

bool UtworzModulPRB()
{
    const bool wynik = ModulPRB().Utworz(QStringLiteral("Niepowodzenie przy dostępie do tabel bazy sprawozdań!"));
    // Taken over whatever the result, so the global matches the holder after a failure too.
    dtmSprawQV_PRB = ModulPRB().Instancja();
    return wynik;
}

bool ZwolnijModulPRB()
{
    const bool wynik = ModulPRB().Zwolnij(QStringLiteral("Niepowodzenie przy zwalnianiu zasobów modułu sprawozdań"));
    dtmSprawQV_PRB = ModulPRB().Instancja();
    return wynik;
}
