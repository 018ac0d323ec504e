// The unit's list of report instances with its name column, names of units and partial reports, the
// data source of a type, and the classification dictionaries valid at the end of the period.

#include "framework/store/dmSprawQV.h"
#include "framework/store/SeriaOstatnichWersji.h"

#include "framework/store/dmSprawQVPomocnicze.h"

#include "core/services/TypySprawozdan.h"

#include "schema/catalogue/Katalog.h"

#include "platform/db/forms/DataSource.h"

using sprawqv::Otworz;

namespace {

// Which dictionary names a list row: its table, key column, source column of the row, and the text.
struct SlownikNazw {
    // This text also identifies the open dictionary: rxqrQVSprawPlanCalcFields compares it with
    // the text of rxqrS_CzesciB to decide whether to reopen.
    QString sql;
    QString klucz;
    const char* zrodlo;
    // Must hold two columns, both present in the select of sql, since the name is joined from
    // entries 0 and 1.
    QStringList tekst;
};

// Fills *s from the first test that holds; on false *s stays as it was and the row gets no name.
// For RB34 the row's VAL1 is looked up in SYMBOL of S_SYMDOCHWLAS, and the name is SYMBOL followed
// by OPIS.
bool SlownikTypu(const QString& typ, SlownikNazw* s)
{
    if (CzyCzescBudzetu(typ))
        *s = {QStringLiteral("SELECT CZB_ID, CZESCBUDZET, NAZWA FROM S_CZESCIB"), QStringLiteral("CZB_ID"), "VAL3",
              {QStringLiteral("CZESCBUDZET"), QStringLiteral("NAZWA")}};
    else if (CzyDlugPubliczny(typ))
        *s = {QStringLiteral("SELECT PT, NAZWASKROT FROM S_DDP"), QStringLiteral("PT"), "VAL1",
              {QStringLiteral("PT"), QStringLiteral("NAZWASKROT")}};
    else if (typ == QLatin1String("RB34"))
        *s = {QStringLiteral("SELECT SYMBOL, OPIS FROM S_SYMDOCHWLAS"), QStringLiteral("SYMBOL"), "VAL1",
              {QStringLiteral("SYMBOL"), QStringLiteral("OPIS")}};
    else
        return false;
    return true;
}

// The variant is invalid when there is no current state, or its table is closed or empty.
QVariant DzienKonca()
{
    return sprawqv::PoleMemMain("DKON");
}

} // namespace

// Any exception becomes false with no message, so a caller must check the result before it reads
// rows from rxqrQVSprawPlan.
bool TdtmSprawQV::OtworzPlan(const QString& typ, int idVek, int idQv, const QString& rok, const QString& okres, int okres2)
{
    try {
        QVariantMap p{{"ID_VEK", idVek}, {"ID_QV", idQv}, {"ROK", rok}, {"KWARTAL", okres}, {"OKRES2", okres2}, {"TYPSPR", typ}};
        // Parametry binds each entry of the map by name, so BUF_ID may be added only in buffer
        // mode, where the condition from WarunekBufora belongs to the statement.
        if (TrybBufora)
            p.insert(QStringLiteral("BUF_ID"), IdBufora);
        Otworz(*rxqrQVSprawPlan,
               QStringLiteral("SELECT * FROM %1 WHERE ID_VEK = :ID_VEK AND ID_QV = :ID_QV AND ROK = :ROK AND KWARTAL = :KWARTAL "
                              "AND OKRES2 = :OKRES2 AND TYPSPR = :TYPSPR")
                       .arg(TabelaOdczytu(QStringLiteral("QVSPRAWPLAN"))) +
                   WarunekBufora() + QStringLiteral(" ORDER BY ") + schema::PorzadekPodtypu(),
               p);
        return true;
    } catch (...) {
        return false;
    }
}

// Takes the whole identity from the current state. Without one the numbers are 0 and the texts
// empty, and the query is still opened with them.
bool TdtmSprawQV::OtworzPlanBiezacy(const QString& typ)
{
    return OtworzPlan(typ, sprawqv::PoleMemMain("ID_VEK").toInt(), sprawqv::PoleMemMain("ID_QV").toInt(),
                      sprawqv::PoleMemMain("ROK").toString(), sprawqv::PoleMemMain("OKRES").toString(),
                      sprawqv::PoleMemMain("Okres2").toInt());
}

// Runs for each row as it is calculated, and each early return leaves CZBNazwa unset: names
// switched off, a type with no dictionary, an empty source column, a key that is no number, or a
// key not found.
void TdtmSprawQV::rxqrQVSprawPlanCalcFields(db::DataSet& ds)
{
    db::Field& nazwa = ds.FieldByName(QStringLiteral("CZBNazwa"));
    if (!NazwyCzesci)
        return;
    SlownikNazw s;
    if (!SlownikTypu(ds.FieldByName(QStringLiteral("TYPSPR")).AsString().trimmed(), &s))
        return;
    const QString wartosc = ds.FieldByName(QString::fromLatin1(s.zrodlo)).AsString().trimmed();
    if (wartosc.isEmpty())
        return;
    // One query serves all three dictionaries. It is reopened only when closed or when its text
    // differs, so rows of the same type share a single read of the dictionary.
    if (!rxqrS_CzesciB->Active() || rxqrS_CzesciB->SQL() != s.sql)
        Otworz(*rxqrS_CzesciB, s.sql);
    QVariant klucz = wartosc;
    // CZB_ID is sought as a number, the other keys as text: "12" is sought as 12, while "A1" fails
    // the conversion and gives no name.
    if (s.klucz == QLatin1String("CZB_ID")) {
        bool liczba = false;
        klucz = wartosc.toInt(&liczba);
        if (!liczba)
            return;
    }
    if (!rxqrS_CzesciB->Locate(s.klucz, klucz))
        return;
    nazwa.SetAsString(rxqrS_CzesciB->FieldByName(s.tekst[0]).AsString().trimmed() + u' ' +
                      rxqrS_CzesciB->FieldByName(s.tekst[1]).AsString().trimmed());
}

void TdtmSprawQV::WylaczNazwyCzesci()
{
    NazwyCzesci = false;
}

// The flag has to be set before the list is reopened, because the calculation tests it. Closing
// the dictionary makes the first row that needs a name read it afresh.
void TdtmSprawQV::WlaczNazwyCzesci()
{
    NazwyCzesci = true;
    rxqrS_CzesciB->Close();
    if (!rxqrQVSprawPlan->Active())
        return;
    // Calculated names are made when the rows are read: read them again, back on the same row.
    const QVariant podtyp = rxqrQVSprawPlan->IsEmpty() ? QVariant() : rxqrQVSprawPlan->FieldByName(QStringLiteral("PODTYP")).Value();
    rxqrQVSprawPlan->Close();
    rxqrQVSprawPlan->Open();
    if (podtyp.isValid())
        rxqrQVSprawPlan->Locate(QStringLiteral("PODTYP"), podtyp);
}

// Names already read for a run of latest versions come first; an empty optional there means the
// database is asked. The first row is the unit's latest year, so unit 12 named "Szkoła" gives "12
// Szkoła", and a unit without rows gives empty text.
void TdtmSprawQV::NazwaJednostki(int idQv, QString& tekst)
{
    if (m_ostatnie) {
        if (const std::optional<QString> nazwa = m_ostatnie->Nazwa(idQv)) {
            tekst = *nazwa;
            return;
        }
    }
    // One query kept for the module: an export of every unit asks for each unit's name in one read
    // transaction, where its statement stays prepared.
    if (!m_nazwaJednostki)
        m_nazwaJednostki = new db::SqlQuery(BazaSprawozdan(), this);
    else
        m_nazwaJednostki->SetConnection(BazaSprawozdan());
    db::SqlQuery& q = *m_nazwaJednostki;
    Otworz(q, QStringLiteral("SELECT NAZWA_S FROM QVOBS WHERE ID_QV = :ID_QV ORDER BY ROK DESC"), {{"ID_QV", idQv}});
    tekst = q.IsEmpty() ? QString() : QString::number(idQv) + u' ' + q.FieldByName(QStringLiteral("NAZWA_S")).AsString().trimmed();
    // Only the result set is closed; the query object stays for the next unit.
    q.Close();
}

void TdtmSprawQV::PodajNazweCzastkowego(int czast, QString& tekst)
{
    db::SqlQuery q(BazaSprawozdan());
    Otworz(q, QStringLiteral("SELECT NAZWA FROM S_SPRCZAST WHERE CZAST = :CZAST"), {{"CZAST", czast}});
    tekst = q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("NAZWA")).AsString();
}

// Builds the child object's name from the type: "D" gives SrcD2, "RB34" gives SrcRB34, and "PRBZ"
// gives SrcPRBZE. The result is null when the module has no direct child of that name and class.
db::DataSource* TdtmSprawQV::PodajZrodlo(const QString& typ)
{
    QString nazwa = typ == QLatin1String("PRBZ") ? QStringLiteral("SrcPRBZE")
                    : typ.size() == 1            ? QStringLiteral("Src") + typ + u'2'
                                                 : QStringLiteral("Src") + typ;
    return findChild<db::DataSource*>(nazwa, Qt::FindDirectChildrenOnly);
}

// Both ends of the validity range count, so a chapter whose DKON equals the period's last day is
// still listed.
bool TdtmSprawQV::OtworzDzialy()
{
    try {
        Otworz(*rxqrS_Dzial, QStringLiteral("SELECT * FROM S_DZIAL WHERE DPOCZ <= :DKON AND DKON >= :DKON ORDER BY DZIAL"),
               {{"DKON", DzienKonca()}});
        return true;
    } catch (...) {
        return false;
    }
}

bool TdtmSprawQV::OtworzRozdzialyDzialu(const QString& dzial)
{
    // An empty chapter lists no sections.
    const QString d = dzial.trimmed().isEmpty() ? QStringLiteral("000") : dzial;
    // The open list is reused as long as the chapter asked for is the one it was read for.
    if (rxqrS_Rozdz->Active() && m_dzialRozdzialow == d)
        return true;
    try {
        Otworz(*rxqrS_Rozdz,
               QStringLiteral("SELECT * FROM S_ROZDZ WHERE DZIAL = :DZIAL AND DPOCZ <= :DKON AND DKON >= :DKON ORDER BY ROZDZIAL"),
               {{"DZIAL", d}, {"DKON", DzienKonca()}});
        // Noted only after a successful open. After a failed one the old chapter stays here, but
        // Otworz has closed the query, so the Active test above prevents its reuse.
        m_dzialRozdzialow = d;
        return true;
    } catch (...) {
        return false;
    }
}

bool TdtmSprawQV::OtworzGrupyParagrafow()
{
    try {
        Otworz(*rxqrS_GRPAR, QStringLiteral("SELECT * FROM S_GRPAR"));
        return true;
    } catch (...) {
        return false;
    }
}

// An empty rodzaj falls back to the kind of the current state. The kind is sought anywhere inside
// GPW, so "G" becomes the pattern %G% and matches a paragraph valid for several kinds.
bool TdtmSprawQV::OtworzParagrafyDochodow(const QString& rodzaj)
{
    const QString r = rodzaj.isEmpty() ? sprawqv::PoleMemMain("TYPVEK").toString().trimmed() : rodzaj;
    try {
        Otworz(*rxqrS_ParD,
               QStringLiteral("SELECT * FROM S_PARD WHERE DPOCZ <= :DKON AND DKON >= :DKON AND GPW LIKE :GPW ORDER BY PAR"),
               {{"DKON", DzienKonca()}, {"GPW", QString(u'%' + r + u'%')}});
        return true;
    } catch (...) {
        return false;
    }
}

// Works as OtworzParagrafyDochodow does, with the same fallback for an empty kind, but on S_PARW
// and its own query.
bool TdtmSprawQV::OtworzParagrafyWydatkow(const QString& rodzaj)
{
    const QString r = rodzaj.isEmpty() ? sprawqv::PoleMemMain("TYPVEK").toString().trimmed() : rodzaj;
    try {
        Otworz(*rxqrS_ParW,
               QStringLiteral("SELECT * FROM S_PARW WHERE DPOCZ <= :DKON AND DKON >= :DKON AND GPW LIKE :GPW ORDER BY PAR"),
               {{"DKON", DzienKonca()}, {"GPW", QString(u'%' + r + u'%')}});
        return true;
    } catch (...) {
        return false;
    }
}

// These rows are read whole: unlike the three-column lists above, the statement has no validity
// condition and needs no current state.
bool TdtmSprawQV::OtworzParagrafyDochodow4()
{
    try {
        Otworz(*rxqrS_ParD4, QStringLiteral("SELECT * FROM S_PARD4 ORDER BY PAR4"));
        return true;
    } catch (...) {
        return false;
    }
}

bool TdtmSprawQV::OtworzParagrafyWydatkow4()
{
    try {
        Otworz(*rxqrS_ParW4, QStringLiteral("SELECT * FROM S_PARW4 ORDER BY PAR4"));
        return true;
    } catch (...) {
        return false;
    }
}
