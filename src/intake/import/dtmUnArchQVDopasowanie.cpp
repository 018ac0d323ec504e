// Matching incoming units to the register: the unit rows of the buffer, the proposals of the
// matching table and the user's changes of it. Applying and undoing the matching over the buffer
// tables is in dtmUnArchQVDopasowanieZapis.cpp.

#include "dtmUnArchQV.h"

#include "core/data/dmMainQV.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlTable.h"
#include "platform/text/CompositeKey.h"

#include "PoleceniaLadowania.h"

#include <QScopeGuard>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <utility>

namespace {

const QString kMemIdQv = QStringLiteral("ID_QV");
const QString kMemIdQvNew = QStringLiteral("ID_QV_New");
const QString kMemNazwaNew = QStringLiteral("NAZWA_New");
const QString kMemRegonNew = QStringLiteral("REGON_New");
const QString kMemRegon2New = QStringLiteral("REGON_2_New");
const QString kMemZmiana = QStringLiteral("ZMIANA");

// A column the incoming row lacks counts as empty.
QString TekstWiersza(const db::DataSet& wiersz, const char* pole)
{
    const db::Field* f = wiersz.FindField(QString::fromLatin1(pole));
    return f ? f->AsString() : QString();
}

// REGON, REGON_2 and names: an empty text and a missing one are the same.
bool TakieSame(const QString& a, const QString& b)
{
    return a.isEmpty() ? b.isEmpty() : a == b;
}

struct JednostkaRejestru {
    int id;
    QString regon, regon2, nazwa;
};

// The only register unit among the candidates, counted by id; nullptr for none or several.
const JednostkaRejestru* JedynaJednostka(const QList<const JednostkaRejestru*>& kandydaci)
{
    QSet<int> ids;
    for (const JednostkaRejestru* j : kandydaci)
        ids.insert(j->id);
    return ids.size() == 1 ? kandydaci.first() : nullptr;
}

const JednostkaRejestru* OdpowiednikWRejestrze(const QList<JednostkaRejestru>& rejestr, int id, const QString& regon,
                                     const QString& regon2, const QString& nazwa)
{
    QList<const JednostkaRejestru*> poRegonie, poRegonieINazwie, poNazwie, poNazwieIId;
    for (const JednostkaRejestru& j : rejestr) {
        const bool nazwaRowna = TakieSame(j.nazwa, nazwa);
        if (TakieSame(j.regon, regon) && TakieSame(j.regon2, regon2)) {
            poRegonie << &j;
            if (nazwaRowna)
                poRegonieINazwie << &j;
        }
        if (nazwaRowna) {
            poNazwie << &j;
            if (j.id == id)
                poNazwieIId << &j;
        }
    }
    if (const JednostkaRejestru* j = JedynaJednostka(poRegonie))
        return j;
    if (const JednostkaRejestru* j = JedynaJednostka(poRegonieINazwie))
        return j;
    // The REGON changed, but the id and the name agree.
    if (JedynaJednostka(poNazwie) && JedynaJednostka(poNazwieIId))
        return JedynaJednostka(poNazwieIId);
    return nullptr;
}

// The units of a year and period in the register that may be the counterpart of one of the
// slice's units with these REGONs and names: those of one of the REGONs or one of the names, an
// empty one finding the empty and the missing alike. OdpowiednikWRejestrze decides among them;
// the engine only leaves out the units that cannot be one (a unit is a candidate only by its
// REGON or by its name). In the order of the whole period's read: by id, each id's rows by OKRES2.
// The lists of values are padded to a power of two, so that a few texts serve every archive; an
// archive of more units than the longest list reads the whole period.
QList<JednostkaRejestru> KandydaciZRejestru(ladowanie::PoleceniaLadowania& polecenia, const QString& rok, const QString& okres,
                                            const QStringList& regonyJednostek, const QStringList& nazwyJednostek)
{
    constexpr qsizetype kNajdluzszaLista = 64;
    QStringList regony = regonyJednostek, nazwy = nazwyJednostek;
    regony.removeDuplicates();
    nazwy.removeDuplicates();
    // Each alternative names the period itself, so that the engine finds its rows by the register's
    // index of the period and the REGON, or of the period and the name.
    const QString wOkresie = QStringLiteral("ROK = ? AND OKRES = ?");
    QString warunek = wOkresie;
    QVariantList wartosci{rok, okres};
    const qsizetype ile = std::max(regony.size(), nazwy.size());
    if (ile > 0 && ile <= kNajdluzszaLista) {
        qsizetype dlugosc = 1;
        while (dlugosc < ile)
            dlugosc *= 2;
        const QString znaki = QStringLiteral("?, ").repeated(dlugosc - 1) + QLatin1Char('?');
        QStringList alternatywy;
        wartosci.clear();
        for (QStringList* lista : {&regony, &nazwy}) {
            alternatywy << QStringLiteral("(%1 AND %2 IN (%3))").arg(wOkresie, lista == &regony ? QStringLiteral("REGON") : QStringLiteral("NAZWA"), znaki);
            wartosci << rok << okres;
            while (lista->size() < dlugosc)
                lista->append(lista->last());
            for (const QString& w : std::as_const(*lista))
                wartosci << (w.isNull() ? QStringLiteral("") : w);
        }
        // An empty text of the slice finds the register's empty ones through the list, its
        // missing ones here.
        for (const auto& [lista, kolumna] : {std::pair{&regony, "REGON"}, std::pair{&nazwy, "NAZWA"}})
            if (lista->contains(QString())) {
                alternatywy << QStringLiteral("(%1 AND %2 IS NULL)").arg(wOkresie, QLatin1String(kolumna));
                wartosci << rok << okres;
            }
        warunek = alternatywy.join(QStringLiteral(" OR "));
    }
    QList<JednostkaRejestru> lista;
    db::Connection* baza = dtmMainQV->DB_QV();
    QSqlQuery& q = polecenia.Wykonaj(
        baza, QStringLiteral("SELECT ID_QV, REGON, REGON_2, NAZWA FROM QVOBS WHERE %1 ORDER BY ID_QV, OKRES2").arg(warunek),
        wartosci);
    while (q.next())
        lista.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()});
    q.finish();
    return lista;
}

void WyczyscPrzypisanie(db::DataSet& mem)
{
    for (const QString& pole : {kMemNazwaNew, kMemRegonNew, kMemRegon2New})
        mem.FieldByName(pole).Clear();
}

} // namespace

void TdtmUnArchQV::UtworzMemQV()
{
    MemQV = new db::MemTable(this);
    MemQV->SetName(QStringLiteral("MemQV"));
    using T = db::FieldType;
    MemQV->AddField(kMemIdQv, T::Integer);
    MemQV->AddField(QStringLiteral("REGON"), T::String, 9);
    MemQV->AddField(QStringLiteral("REGON_2"), T::String, 5);
    MemQV->AddField(QStringLiteral("NAZWA"), T::String, 252);
    MemQV->AddField(kMemZmiana, T::Boolean);
    MemQV->AddField(kMemNazwaNew, T::String, 252);
    MemQV->AddField(kMemRegon2New, T::String, 5);
    MemQV->AddField(kMemRegonNew, T::String, 9);
    MemQV->AddField(kMemIdQvNew, T::Integer);
    MemQV->AddField(QStringLiteral("ZMIANA_REGONU"), T::Boolean);
    MemQV->AddField(QStringLiteral("ZM"), T::Boolean);
    MemQV->OnNewRecord = [](db::DataSet& ds) { ds.FieldByName(QStringLiteral("ZMIANA_REGONU")).SetAsBoolean(false); };
    MemQV->CreateTable();

    tblSprawozd->SetOnFilterRecord([this](db::DataSet& ds) { return TblSprawozdFilterRecord(ds); });
}

// ---- Unit positioning --------------------------------------------------------------------------

void TdtmUnArchQV::ZarejestrujJednostkeBufora(db::DataSet& wiersz)
{
    ZarejestrujJednostke(wiersz, TekstWiersza(wiersz, "ROK"));
}

void TdtmUnArchQV::ZarejestrujJednostkeRok4(db::DataSet& wiersz)
{
    QString rok = TekstWiersza(wiersz, "ROK");
    if (rok.size() == 4)
        rok = rok.right(2);
    ZarejestrujJednostke(wiersz, rok);
}

void TdtmUnArchQV::ZarejestrujJednostke(db::DataSet& wiersz, const QString& rok)
{
    db::SqlTable& j = *tblQvObs;
    if (!j.Active())
        j.Open();
    const QString okres = TekstWiersza(wiersz, "KWARTAL");
    const QString regon = TekstWiersza(wiersz, "REGON");
    const QString regon2 = TekstWiersza(wiersz, "REGON_2");
    const db::Field* pole = wiersz.FindField(kMemIdQv);
    const int idWiersza = pole && !pole->IsNull() ? pole->AsInteger() : 0;

    // The slice's rows are all in the table: the look-ups go over them in memory. With `id` 0 any
    // negative unit of the year, period and REGON serves.
    const int fRok = j.fieldIndex(QStringLiteral("ROK")), fOkres = j.fieldIndex(QStringLiteral("OKRES")),
              fId = j.fieldIndex(kMemIdQv), fRegon = j.fieldIndex(QStringLiteral("REGON")),
              fRegon2 = j.fieldIndex(QStringLiteral("REGON_2"));
    auto znajdz = [&](int id) {
        for (int r = 0; r < j.RecordCount(); ++r) {
            const int idJednostki = j.valueAt(r, fId).toInt();
            if ((id != 0 ? idJednostki == id : idJednostki < 0) && j.valueAt(r, fRok).toString() == rok &&
                j.valueAt(r, fOkres).toString() == okres && TakieSame(j.valueAt(r, fRegon).toString(), regon) &&
                TakieSame(j.valueAt(r, fRegon2).toString(), regon2)) {
                j.SetRecNo(r + 1);
                return true;
            }
        }
        return false;
    };
    auto dodaj = [&](int id) {
        j.Append();
        j.FieldByName(QStringLiteral("BUF_ID")).SetAsInteger(m_bufId);
        j.FieldByName(kMemIdQv).SetAsInteger(id);
        j.FieldByName(QStringLiteral("ID_VEK")).SetValue(dtmMainQV->MemMain()->FieldByName(QStringLiteral("ID_VEK")).Value());
        j.FieldByName(QStringLiteral("ROK")).SetAsString(rok);
        j.FieldByName(QStringLiteral("OKRES")).SetAsString(okres);
        j.FieldByName(QStringLiteral("OKRES2")).SetAsInteger(0);
        j.FieldByName(QStringLiteral("REGON")).SetAsString(regon);
        j.FieldByName(QStringLiteral("REGON_2")).SetAsString(regon2);
        for (const char* p : {"WK", "PK", "GK", "GT", "PT"})
            j.FieldByName(QString::fromLatin1(p)).SetAsString(TekstWiersza(wiersz, p));
        j.Post();
    };

    if (idWiersza != 0) {
        if (znajdz(idWiersza))
            return;
        try {
            dodaj(idWiersza);
            return;
        } catch (const db::Error&) {
            // The buffer already holds this id under another REGON: the unit is new to it.
            if (j.State() != db::DataSetState::Browse)
                j.Cancel();
        }
    }
    if (znajdz(0))
        return;
    int najnizszy = 0;
    for (int r = 0; r < j.RecordCount(); ++r)
        najnizszy = std::min(najnizszy, j.valueAt(r, fId).toInt());
    dodaj(najnizszy - 1);
}

// ---- Proposals and the user's changes ------------------------------------------------------------

void TdtmUnArchQV::Dopas_PrzepiszQVDoMem()
{
    // A new matching: nothing of an earlier one is left to undo.
    m_dopasowanie.clear();
    ladowanie::PoleceniaLadowania& polecenia = PoleceniaWczytania();
    // No kept reading holds a table past the matching.
    const auto zakoncz = qScopeGuard([&polecenia] { polecenia.Zakoncz(); });
    struct Jednostka {
        int id;
        QString regon, regon2, nazwa, rok, okres;
    };
    QList<Jednostka> jednostki;
    {
        QSqlQuery& q = polecenia.Wykonaj(m_dbi, QStringLiteral("SELECT ID_QV, REGON, REGON_2, NAZWA, ROK, OKRES FROM BUF_QVOBS WHERE BUF_ID = ?"), {m_bufId});
        QSet<int> ids;
        while (q.next()) {
            // The first row of an id decides, with its own year and period.
            if (q.value(0).isNull() || ids.contains(q.value(0).toInt()))
                continue;
            ids.insert(q.value(0).toInt());
            jednostki.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                              q.value(4).toString(), q.value(5).toString()});
        }
        q.finish();
    }
    // The register is read once a year and period, for all the slice's units of it together.
    QHash<QString, QList<JednostkaRejestru>> rejestry;
    auto rejestr = [&](const Jednostka& jednostka) -> const QList<JednostkaRejestru>& {
        const QString klucz = text::compositeKey({jednostka.rok, jednostka.okres});
        auto it = rejestry.find(klucz);
        if (it == rejestry.end()) {
            QStringList regony, nazwy;
            for (const Jednostka& j : std::as_const(jednostki)) {
                if (j.rok == jednostka.rok && j.okres == jednostka.okres) {
                    regony << j.regon;
                    nazwy << j.nazwa;
                }
            }
            it = rejestry.insert(klucz, KandydaciZRejestru(polecenia, jednostka.rok, jednostka.okres, regony, nazwy));
        }
        return *it;
    };

    db::MemTable& m = *MemQV;
    m.DisableControls();
    m.EmptyTable();
    QSet<int> zajete;
    for (const Jednostka& j : jednostki) {
        const JednostkaRejestru* o = OdpowiednikWRejestrze(rejestr(j), j.id, j.regon, j.regon2, j.nazwa);
        // A register unit proposed to an earlier row is not proposed again.
        if (o && zajete.contains(o->id))
            o = nullptr;
        m.Append();
        m.FieldByName(kMemIdQv).SetAsInteger(j.id);
        m.FieldByName(QStringLiteral("REGON")).SetAsString(j.regon);
        m.FieldByName(QStringLiteral("REGON_2")).SetAsString(j.regon2);
        m.FieldByName(QStringLiteral("NAZWA")).SetAsString(j.nazwa);
        m.FieldByName(kMemZmiana).SetAsBoolean(!o);
        if (o) {
            zajete.insert(o->id);
            m.FieldByName(kMemNazwaNew).SetAsString(o->nazwa);
            m.FieldByName(kMemRegonNew).SetAsString(o->regon);
            m.FieldByName(kMemRegon2New).SetAsString(o->regon2);
            m.FieldByName(kMemIdQvNew).SetAsInteger(o->id);
        }
        m.Post();
    }
    m.First();
    m.EnableControls();
}

bool TdtmUnArchQV::CzyWszystkieDopasowane()
{
    const int f = MemQV->fieldIndex(kMemIdQvNew);
    for (int r = 0; r < MemQV->RecordCount(); ++r)
        if (MemQV->valueAt(r, f).toInt() < 1)
            return false;
    return true;
}

bool TdtmUnArchQV::PrzypiszJednostke(int idQv, const QString& nazwa, const QString& regon, const QString& regon2)
{
    db::MemTable& m = *MemQV;
    if (m.IsEmpty())
        return false;
    const int f = m.fieldIndex(kMemIdQvNew);
    for (int r = 0; r < m.RecordCount(); ++r)
        if (r != m.RecNo() - 1 && m.valueAt(r, f).toInt() == idQv)
            return false;
    m.Edit();
    m.FieldByName(kMemNazwaNew).SetAsString(nazwa);
    m.FieldByName(kMemRegonNew).SetAsString(regon);
    m.FieldByName(kMemRegon2New).SetAsString(regon2);
    m.FieldByName(kMemIdQvNew).SetAsInteger(idQv);
    m.FieldByName(kMemZmiana).SetAsBoolean(true);
    m.Post();
    return true;
}

bool TdtmUnArchQV::CofnijPrzypisanie()
{
    db::MemTable& m = *MemQV;
    if (m.IsEmpty() || m.FieldByName(kMemIdQvNew).AsInteger() == 0)
        return false;
    m.Edit();
    WyczyscPrzypisanie(m);
    m.FieldByName(kMemIdQvNew).SetAsInteger(0);
    m.FieldByName(kMemZmiana).SetAsBoolean(true);
    m.Post();
    return true;
}

bool TdtmUnArchQV::UsunJednostkeZDopasowan()
{
    db::MemTable& m = *MemQV;
    if (m.IsEmpty() || m.FieldByName(kMemIdQvNew).AsInteger() >= 1)
        return false;
    m.Delete();
    return true;
}

void TdtmUnArchQV::UstawZmianeRegonu(bool zachowajRegon)
{
    if (MemQV->IsEmpty())
        return;
    MemQV->Edit();
    MemQV->FieldByName(QStringLiteral("ZMIANA_REGONU")).SetAsBoolean(zachowajRegon);
    MemQV->Post();
}

// ---- The matched-units switch ------------------------------------------------------------------

void TdtmUnArchQV::UstawTylkoDopasowane(bool wlacz)
{
    m_tylkoDopasowane = wlacz;
    tblSprawozd->SetFiltered(wlacz);
}

bool TdtmUnArchQV::TblSprawozdFilterRecord(db::DataSet& naglowek) const
{
    return !m_tylkoDopasowane || naglowek.FieldByName(kMemIdQv).AsInteger() > 0;
}
