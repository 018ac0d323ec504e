// The automatic parent sums of one report, added exactly in ten-thousandths.

#include "reports/balance/positions_report/SumyAutomatyczne.h"
#include "reports/balance/positions_report/BilanseDM.h"

#include "core/data/MemMain.h"
#include "core/data/dmMainQV.h"
#include "core/services/Okresy.h"

#include "schema/positions/DrzewoPozycji.h"
#include "schema/positions/UkladBilansu2018.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QSet>

// The handler members start empty, so each swap detaches a handler and keeps it here. The data set
// must outlive this object.
TBezZdarzenZapisu::TBezZdarzenZapisu(db::DataSet* ds) : m_ds(ds)
{
    std::swap(m_przedEdycja, ds->BeforeEdit);
    std::swap(m_poEdycji, ds->AfterEdit);
    std::swap(m_przedZapisem, ds->BeforePost);
    std::swap(m_poZapisie, ds->AfterPost);
}

// Swapping again puts the handlers back, also when an exception leaves the scope in the middle of
// an edit.
TBezZdarzenZapisu::~TBezZdarzenZapisu()
{
    std::swap(m_przedEdycja, m_ds->BeforeEdit);
    std::swap(m_poEdycji, m_ds->AfterEdit);
    std::swap(m_przedZapisem, m_ds->BeforePost);
    std::swap(m_poZapisie, m_ds->AfterPost);
}

namespace {

// The period comes from the first row of the report; if the columns, the rows or either value are
// missing, both parts are taken from the current MemMain record. With neither source the texts
// stay empty.
QDate DzienWierszy(const db::DataSet* raport)
{
    QString rok, okres;
    const db::Field* r = raport ? raport->FindField(QStringLiteral("ROK")) : nullptr;
    const db::Field* k = raport ? raport->FindField(QStringLiteral("KWARTAL")) : nullptr;
    if (r && k && raport->Active() && raport->RecordCount() > 0) {
        rok = raport->valueAt(0, r->Index()).toString().trimmed();
        okres = raport->valueAt(0, k->Index()).toString().trimmed();
    }
    if (rok.isEmpty() || okres.isEmpty()) {
        if (db::MemTable* m = BiezacyMemMain()) {
            rok = m->FieldByName(QStringLiteral("ROK")).AsString();
            okres = m->FieldByName(QStringLiteral("OKRES")).AsString();
        }
    }
    return KoniecOkresu(rok, okres.left(1));
}

} // namespace

TSlownikSum TSumyAutomatyczne::WczytajSlownik(const db::DataSet* raport)
{
    const QDate dzien = DzienWierszy(raport);
    db::SqlQuery q(dtmMainQV ? dtmMainQV->DB_QV() : nullptr);
    q.SetSQL(QStringLiteral("SELECT ID_S_SPRPO, PARENT, MNOZNIKSUM FROM S_SPRPOZ"));
    q.Open();
    TSlownikSum slownik;
    slownik.reserve(q.RecordCount());
    for (int r = 0; r < q.RecordCount(); ++r) {
        TPozycjaSumy p;
        // The stored PARENT is only the starting value: for a valid day the dated placement may
        // put another parent in its place. The order it also returns in kolej is not used for
        // sums.
        p.parent = q.valueAt(r, 1).toInt();
        // The weight is rounded to a whole number before the test for zero, so null, 0 and 0.4 all
        // become 1, while -1 stays -1.
        const int m = qRound(q.valueAt(r, 2).toDouble());
        p.mnoznik = m == 0 ? 1 : m;
        const int pozycja = q.valueAt(r, 0).toInt();
        int kolej = 0;
        if (dzien.isValid())
            MiejscePozycjiSprawozdaniaWgUkladu(pozycja, dzien, p.parent, kolej);
        slownik.insert(pozycja, p);
    }
    return slownik;
}

void TSumyAutomatyczne::WypelnijListe(db::DataSet* raport, db::MemTable* lista, const TSlownikSum& slownik)
{
    if (!lista->Active())
        lista->CreateTable();
    else
        lista->EmptyTable();
    QHash<int, int> rodzice;
    QSet<int> maDzieci;
    rodzice.reserve(slownik.size());
    for (auto it = slownik.cbegin(); it != slownik.cend(); ++it) {
        rodzice.insert(it.key(), it->parent);
        maDzieci.insert(it->parent);
    }
    const int id = raport->FieldByName(QStringLiteral("ID_S_SPRPO")).Index();
    std::vector<QVariantList> wiersze;
    for (int r = 0; r < raport->RecordCount(); ++r) {
        const int pozycja = raport->valueAt(r, id).toInt();
        // Position 0 is left out explicitly, because the parent value 0 of top positions also
        // lands in maDzieci.
        if (pozycja != 0 && maDzieci.contains(pozycja))
            wiersze.push_back({pozycja, PoziomPozycji(rodzice, pozycja)});
    }
    // The list's own fields in its order.
    const int kolId = lista->FieldByName(QStringLiteral("ID_S_SPRPO")).Index();
    const int kolPoziom = lista->FieldByName(QStringLiteral("POZIOM")).Index();
    std::vector<QVariantList> rekordy;
    rekordy.reserve(wiersze.size());
    for (const QVariantList& w : wiersze) {
        // Fields of the list other than these two stay null.
        QVariantList rekord(lista->FieldCount());
        rekord[kolId] = w[0];
        rekord[kolPoziom] = w[1];
        rekordy.push_back(rekord);
    }
    lista->AppendRows(rekordy);
    // Walked deepest first, so that an upper sum sees the sums below it.
    lista->SortOn(QStringLiteral("POZIOM"), db::DescendingIndex);
    if (!lista->IsEmpty())
        lista->First();
}

// Takes a snapshot that later WstawSume calls add up without reading the data set again, so an
// amount changed elsewhere in the meantime is not seen. Rows whose position is not in the
// dictionary get no parent and enter no sum.
TSumyAutomatyczne::TSumyAutomatyczne(db::DataSet* raport, TSlownikSum slownik) : m_raport(raport), m_slownik(std::move(slownik))
{
    raport->Refresh();
    const int id = raport->FieldByName(QStringLiteral("ID_S_SPRPO")).Index();
    const int prev = raport->FieldByName(QStringLiteral("PREV")).Index();
    const int curr = raport->FieldByName(QStringLiteral("CURR")).Index();
    for (int r = 0; r < raport->RecordCount(); ++r) {
        Wiersz w;
        // Record numbers count from 1, while valueAt counts rows from 0. They stay right only as
        // long as no row is added, deleted or reordered.
        w.rekord = r + 1;
        w.pozycja = raport->valueAt(r, id).toInt();
        // Amounts are held as whole ten-thousandths, 12.34 as 123400, so adding many of them
        // gathers no binary rounding error.
        w.prev = Kwota::ZLiczby(raport->valueAt(r, prev).toDouble()).Dziesieciotysieczne();
        w.curr = Kwota::ZLiczby(raport->valueAt(r, curr).toDouble()).Dziesieciotysieczne();
        const int indeks = int(m_wiersze.size());
        m_wiersze << w;
        // When several rows hold one position, the first of them receives the sum.
        if (!m_wierszPozycji.contains(w.pozycja))
            m_wierszPozycji.insert(w.pozycja, indeks);
        const auto it = m_slownik.constFind(w.pozycja);
        if (it != m_slownik.constEnd())
            m_dzieci[it->parent] << indeks;
    }
}

void TSumyAutomatyczne::WstawSume(int parent)
{
    qint64 prev = 0, curr = 0;
    for (int i : m_dzieci.value(parent)) {
        const Wiersz& w = m_wiersze[i];
        const int m = m_slownik.value(w.pozycja).mnoznik;
        // Children of 100.00 with weight 1 and 30.00 with weight -1 give 1000000 - 300000 =
        // 700000, that is 70.00. A child of -30.00 takes 30.00 away under weight 1 but adds 30.00
        // under 999. A parent without child rows ends with 0 in both columns.
        if (qAbs(m) != 999) {
            prev += m * w.prev;
            curr += m * w.curr;
        } else {
            const int s = ZnakKwoty(m);
            prev += s * qAbs(w.prev);
            curr += s * qAbs(w.curr);
        }
    }
    const auto it = m_wierszPozycji.constFind(parent);
    if (it == m_wierszPozycji.constEnd())
        return;
    Wiersz& w = m_wiersze[*it];
    // The data set's cursor is left on the parent's row; a caller that needs its old place has to
    // restore it.
    m_raport->SetRecNo(w.rekord);
    TBezZdarzenZapisu bez(m_raport);
    m_raport->Edit();
    m_raport->FieldByName(QStringLiteral("CURR")).SetAsFloat(Kwota::ZDziesieciotysiecznych(curr).NaDouble());
    m_raport->FieldByName(QStringLiteral("PREV")).SetAsFloat(Kwota::ZDziesieciotysiecznych(prev).NaDouble());
    m_raport->Post();
    // The new sums also go into the snapshot, so that a parent higher up adds them as its child's
    // amounts. This works only if parents are passed deepest first, in the order WypelnijListe
    // gives: for 30 under 20 under 10, first 20 and then 10.
    w.prev = prev;
    w.curr = curr;
}
