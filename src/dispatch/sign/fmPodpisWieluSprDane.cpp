#include "fmPodpisWieluSprDane.h"

#include "core/users/Uprawnienia.h"

#include "platform/db/Connection.h"
#include "platform/db/MemTable.h"
#include "platform/db/SqlQuery.h"

#include <QHash>
#include <QScopeGuard>
#include <QSet>

#include <array>
#include <memory>

namespace fm_podpis_wielu_spr_dane {


// Approved: the approval date lies after this day.
const QDate kDataGraniczna(1999, 1, 1);
constexpr int kDlugoscNazwySpr = 150;
constexpr int kDlugoscPodpisow = 210;

const QString kIdQv = QStringLiteral("ID_QV");
const QString kIdSpraw = QStringLiteral("IDSPRAW");
const QString kZaznaczone = QStringLiteral("ZAZNACZONE");
const QString kDataZak = QStringLiteral("DATAZAK");
const QString kPodpis = QStringLiteral("PODPIS");
const QString kPodpisy = QStringLiteral("PODPISY");

std::unique_ptr<db::SqlQuery> Zapytanie(db::Connection* baza, const QString& sql, const QString& rok, const QString& okres)
{
    auto q = std::make_unique<db::SqlQuery>(baza);
    q->SetSQL(sql);
    if (q->FindParam(QStringLiteral("ROK")))
        q->ParamByName(QStringLiteral("ROK")).SetAsString(rok);
    if (q->FindParam(QStringLiteral("OKRES")))
        q->ParamByName(QStringLiteral("OKRES")).SetAsString(okres);
    q->Open();
    return q;
}

QString Tekst(const db::DataSet& q, const QString& pole)
{
    return q.FieldByName(pole).AsString().trimmed();
}

// A value into the current record, posted only when it changes.
void UstawZaznaczenie(db::MemTable& t, bool zaznaczone)
{
    if (t.FieldByName(kZaznaczone).AsBoolean() == zaznaczone)
        return;
    t.Edit();
    t.FieldByName(kZaznaczone).SetAsBoolean(zaznaczone);
    t.Post();
}

} // namespace fm_podpis_wielu_spr_dane

namespace pw_dane = fm_podpis_wielu_spr_dane;

bool MaDateZakonczenia(const QDate& dataZak)
{
    return dataZak.isValid() && dataZak > QDate(1899, 12, 30);
}

TDanePodpisuWielu::TDanePodpisuWielu(db::Connection* baza, QObject* parent)
    : QObject(parent), memJednostki(new db::MemTable(this)), memSprawozd(new db::MemTable(this)),
      memPodpis(new db::MemTable(this)), m_baza(baza)
{
    memJednostki->SetName(QStringLiteral("memJednostki"));
    memJednostki->AddField(pw_dane::kIdQv, db::FieldType::Integer);
    memJednostki->AddField(QStringLiteral("NAZWA"), db::FieldType::String, 255);
    memJednostki->AddField(pw_dane::kZaznaczone, db::FieldType::Boolean);
    memJednostki->AddField(QStringLiteral("ALL"), db::FieldType::Integer);
    memJednostki->AddField(QStringLiteral("POD"), db::FieldType::Integer);
    memJednostki->AddField(QStringLiteral("ZA"), db::FieldType::Integer);
    memJednostki->AddField(QStringLiteral("TYP_QV"), db::FieldType::String, 1);
    memJednostki->OnNewRecord = [](db::DataSet& t) { t.FieldByName(pw_dane::kZaznaczone).SetAsBoolean(false); };
    // Marking a unit marks its reports that have an approval date; unmarking changes nothing.
    memJednostki->AfterPost = [this](db::DataSet& t) {
        if (ZdarzeniaWlaczone() && t.FieldByName(pw_dane::kZaznaczone).AsBoolean())
            ZaznaczSprawozdaniaJednostki();
    };

    memSprawozd->SetName(QStringLiteral("memSprawozd"));
    memSprawozd->AddField(pw_dane::kIdSpraw, db::FieldType::Integer);
    memSprawozd->AddField(pw_dane::kIdQv, db::FieldType::Integer);
    memSprawozd->AddField(QStringLiteral("TYPSPR"), db::FieldType::String, 4);
    memSprawozd->AddField(QStringLiteral("PODTYP"), db::FieldType::Integer);
    memSprawozd->AddField(QStringLiteral("CZAST"), db::FieldType::Integer);
    memSprawozd->AddField(pw_dane::kDataZak, db::FieldType::Date);
    memSprawozd->AddField(QStringLiteral("DAT_SKW"), db::FieldType::Date);
    memSprawozd->AddField(QStringLiteral("STATUS"), db::FieldType::String, 20);
    memSprawozd->AddField(QStringLiteral("NAZWASPR"), db::FieldType::String, pw_dane::kDlugoscNazwySpr);
    memSprawozd->AddField(QStringLiteral("NAZWACZAST"), db::FieldType::String, 255);
    memSprawozd->AddField(pw_dane::kZaznaczone, db::FieldType::Boolean);
    memSprawozd->AddField(pw_dane::kPodpis, db::FieldType::Integer);
    memSprawozd->AddField(pw_dane::kPodpisy, db::FieldType::String, pw_dane::kDlugoscPodpisow);
    // By unit, and within it by version, so that a row keeps its place when it is posted.
    memSprawozd->AddIndex(QStringLiteral("IdxIdQv"), pw_dane::kIdQv + QStringLiteral(";") + pw_dane::kIdSpraw);
    memSprawozd->OnNewRecord = [](db::DataSet& t) {
        t.FieldByName(pw_dane::kIdQv).SetAsInteger(0);
        t.FieldByName(pw_dane::kZaznaczone).SetAsBoolean(false);
        t.FieldByName(pw_dane::kPodpis).SetAsInteger(0);
    };
    // A report without an approval date is never marked, whoever marks it.
    memSprawozd->BeforePost = [](db::DataSet& t) {
        if (t.FieldByName(pw_dane::kZaznaczone).AsBoolean() && !MaDateZakonczenia(t.FieldByName(pw_dane::kDataZak).AsDate()))
            t.FieldByName(pw_dane::kZaznaczone).SetAsBoolean(false);
    };

    memPodpis->SetName(QStringLiteral("memPodpis"));
    memPodpis->AddField(pw_dane::kIdSpraw, db::FieldType::Integer);
    memPodpis->AddField(QStringLiteral("ROLA"), db::FieldType::String, 128);
    memPodpis->AddField(QStringLiteral("PODPISUJACY"), db::FieldType::String, 128);

    memJednostki->CreateTable();
    memSprawozd->CreateTable();
    memSprawozd->SetIndexName(QStringLiteral("IdxIdQv"));
    memPodpis->CreateTable();
    memSprawozd->SetMasterSource(memJednostki, pw_dane::kIdQv, pw_dane::kIdQv);
}

TDanePodpisuWielu::~TDanePodpisuWielu()
{
    memSprawozd->SetMasterSource(nullptr, QString(), QString());
}

void TDanePodpisuWielu::WylaczZdarzenia()
{
    if (m_wylaczenia++ == 0)
        for (db::MemTable* t : {memJednostki, memSprawozd, memPodpis})
            t->DisableControls();
}

void TDanePodpisuWielu::WlaczZdarzenia()
{
    if (m_wylaczenia == 0 || --m_wylaczenia > 0)
        return;
    for (db::MemTable* t : {memJednostki, memSprawozd, memPodpis})
        t->EnableControls();
}

void TDanePodpisuWielu::Wczytaj(const QString& rok, const QString& okres)
{
    WylaczZdarzenia();
    const auto wlacz = qScopeGuard([this] { WlaczZdarzenia(); });
    PokazWszystkieSprawozdania(true);
    memPodpis->EmptyTable();
    memSprawozd->EmptyTable();
    memJednostki->EmptyTable();

    // Groups of units whose newest register row is marked "R" are left out.
    QSet<int> pominiete;
    {
        QHash<int, QString> statusy;
        auto q = pw_dane::Zapytanie(m_baza,
                           QStringLiteral("SELECT D.ID_QV, D.STATUS FROM QVDOP D WHERE D.ID_QV IN (SELECT O.ID_QV FROM QVOBS O "
                                          "WHERE O.ROK = :ROK AND O.OKRES = :OKRES AND O.TYP_QV = 'G') "
                                          "ORDER BY D.ID_QV, D.HISTORIA, D.ID_VEK"),
                           rok, okres);
        for (q->First(); !q->Eof(); q->Next())
            statusy.insert(q->FieldByName(pw_dane::kIdQv).AsInteger(), pw_dane::Tekst(*q, QStringLiteral("STATUS")));
        for (auto it = statusy.cbegin(); it != statusy.cend(); ++it)
            if (it.value() == QLatin1String("R"))
                pominiete.insert(it.key());
    }

    QSet<int> jednostki;
    {
        auto q = pw_dane::Zapytanie(m_baza,
                           QStringLiteral("SELECT ID_QV, TYP_QV, NAZWA FROM QVOBS WHERE ROK = :ROK AND OKRES = :OKRES ORDER BY ID_QV"),
                           rok, okres);
        for (q->First(); !q->Eof(); q->Next()) {
            const int id = q->FieldByName(pw_dane::kIdQv).AsInteger();
            const QString typ = pw_dane::Tekst(*q, QStringLiteral("TYP_QV"));
            if (jednostki.contains(id) || (typ == QLatin1String("G") && pominiete.contains(id)) || !HasUnitRight(id))
                continue;
            jednostki.insert(id);
            memJednostki->Append();
            memJednostki->FieldByName(pw_dane::kIdQv).SetAsInteger(id);
            memJednostki->FieldByName(QStringLiteral("NAZWA")).SetAsString(q->FieldByName(QStringLiteral("NAZWA")).AsString());
            memJednostki->FieldByName(QStringLiteral("TYP_QV")).SetAsString(typ);
            memJednostki->Post();
        }
    }

    QHash<int, QString> czesci;
    {
        auto q = pw_dane::Zapytanie(m_baza, QStringLiteral("SELECT CZAST, NAZWA FROM S_SPRCZAST"), rok, okres);
        for (q->First(); !q->Eof(); q->Next())
            czesci.insert(q->FieldByName(QStringLiteral("CZAST")).AsInteger(), pw_dane::Tekst(*q, QStringLiteral("NAZWA")));
    }

    // Row of each listed report in the reports table, for the signatures below.
    QHash<int, db::Bookmark> wiersze;
    {
        auto q = pw_dane::Zapytanie(m_baza,
                           QStringLiteral("SELECT S.IDSPRAW, S.ID_QV, S.TYPSPR, S.PODTYP, S.CZAST, S.DATAZAK, S.DAT_SKW, T.NAZWAS "
                                          "FROM QVSPRAWAKT A JOIN QVSPRAWOZD S ON S.IDSPRAW = A.IDSPRAW "
                                          "LEFT JOIN S_TYPSPR T ON T.TYPSPR = S.TYPSPR "
                                          "WHERE A.ROK = :ROK AND A.OKRES = :OKRES ORDER BY S.ID_QV, S.IDSPRAW"),
                           rok, okres);
        for (q->First(); !q->Eof(); q->Next()) {
            const int idQv = q->FieldByName(pw_dane::kIdQv).AsInteger();
            const int idSpraw = q->FieldByName(pw_dane::kIdSpraw).AsInteger();
            if (!jednostki.contains(idQv) || wiersze.contains(idSpraw))
                continue;
            const QDate dataZak = q->FieldByName(pw_dane::kDataZak).AsDate();
            const int czast = q->FieldByName(QStringLiteral("CZAST")).AsInteger();
            QString nazwa = pw_dane::Tekst(*q, QStringLiteral("NAZWAS"));
            QString nazwaCzesci;
            if (czast > 0 && czesci.contains(czast)) {
                nazwaCzesci = czesci.value(czast);
                nazwa += QLatin1Char(' ') + nazwaCzesci;
            }
            memSprawozd->Append();
            memSprawozd->FieldByName(pw_dane::kIdSpraw).SetAsInteger(idSpraw);
            memSprawozd->FieldByName(pw_dane::kIdQv).SetAsInteger(idQv);
            memSprawozd->FieldByName(QStringLiteral("TYPSPR")).SetAsString(pw_dane::Tekst(*q, QStringLiteral("TYPSPR")));
            memSprawozd->FieldByName(QStringLiteral("PODTYP")).SetAsInteger(q->FieldByName(QStringLiteral("PODTYP")).AsInteger());
            memSprawozd->FieldByName(QStringLiteral("CZAST")).SetAsInteger(czast);
            memSprawozd->FieldByName(pw_dane::kDataZak).SetValue(dataZak.isValid() ? QVariant(dataZak) : QVariant());
            memSprawozd->FieldByName(QStringLiteral("DAT_SKW")).SetValue(q->FieldByName(QStringLiteral("DAT_SKW")).Value());
            memSprawozd->FieldByName(QStringLiteral("STATUS"))
                .SetAsString(dataZak.isValid() && dataZak > pw_dane::kDataGraniczna ? QStringLiteral("Zatwierdzone") : QStringLiteral("Otwarte"));
            memSprawozd->FieldByName(QStringLiteral("NAZWASPR")).SetAsString(nazwa.left(pw_dane::kDlugoscNazwySpr));
            memSprawozd->FieldByName(QStringLiteral("NAZWACZAST")).SetAsString(nazwaCzesci);
            memSprawozd->Post();
            wiersze.insert(idSpraw, memSprawozd->GetBookmark());
        }
    }

    // A report signed in parts counts once per signer: only its whole or "D" signatures count.
    {
        auto q = pw_dane::Zapytanie(m_baza,
                           QStringLiteral("SELECT E.IDSPRAW, E.ROLA, E.PODPISUJACY FROM QVSPRAWAKT A "
                                          "JOIN QVSPRAWOZDEPODPIS E ON E.IDSPRAW = A.IDSPRAW "
                                          "WHERE A.ROK = :ROK AND A.OKRES = :OKRES "
                                          "AND (E.TYP IS NULL OR E.TYP = '' OR E.TYP = 'D') ORDER BY E.IDSPRAW, E.ID_EPODPIS"),
                           rok, okres);
        for (q->First(); !q->Eof(); q->Next()) {
            const int idSpraw = q->FieldByName(pw_dane::kIdSpraw).AsInteger();
            const auto wiersz = wiersze.constFind(idSpraw);
            if (wiersz != wiersze.cend())
                memSprawozd->GotoBookmark(*wiersz);
            DodajPodpis(idSpraw, pw_dane::Tekst(*q, QStringLiteral("ROLA")), pw_dane::Tekst(*q, QStringLiteral("PODPISUJACY")),
                        wiersz != wiersze.cend());
        }
    }

    QHash<int, std::array<int, 3>> liczniki;  // ALL, ZA, POD
    for (memSprawozd->First(); !memSprawozd->Eof(); memSprawozd->Next()) {
        std::array<int, 3>& l = liczniki[memSprawozd->FieldByName(pw_dane::kIdQv).AsInteger()];
        ++l[0];
        l[1] += MaDateZakonczenia(memSprawozd->FieldByName(pw_dane::kDataZak).AsDate()) ? 1 : 0;
        l[2] += memSprawozd->FieldByName(pw_dane::kPodpis).AsInteger() > 0 ? 1 : 0;
    }
    for (memJednostki->First(); !memJednostki->Eof(); memJednostki->Next()) {
        const std::array<int, 3> l = liczniki.value(memJednostki->FieldByName(pw_dane::kIdQv).AsInteger(), {0, 0, 0});
        memJednostki->Edit();
        memJednostki->FieldByName(QStringLiteral("ALL")).SetAsInteger(l[0]);
        memJednostki->FieldByName(QStringLiteral("ZA")).SetAsInteger(l[1]);
        memJednostki->FieldByName(QStringLiteral("POD")).SetAsInteger(l[2]);
        memJednostki->Post();
    }
    memJednostki->First();
    memPodpis->First();
    PokazWszystkieSprawozdania(false);
}

void TDanePodpisuWielu::DodajPodpis(int idSpraw, const QString& rola, const QString& podpisujacy, bool doWiersza)
{
    memPodpis->Append();
    memPodpis->FieldByName(pw_dane::kIdSpraw).SetAsInteger(idSpraw);
    memPodpis->FieldByName(QStringLiteral("ROLA")).SetAsString(rola.left(128));
    memPodpis->FieldByName(QStringLiteral("PODPISUJACY")).SetAsString(podpisujacy.left(128));
    memPodpis->Post();
    if (!doWiersza)
        return;
    const QString dotad = memSprawozd->FieldByName(pw_dane::kPodpisy).AsString();
    memSprawozd->Edit();
    memSprawozd->FieldByName(pw_dane::kPodpisy)
        .SetAsString((dotad.isEmpty() ? podpisujacy : dotad + QLatin1Char(';') + podpisujacy).left(pw_dane::kDlugoscPodpisow));
    memSprawozd->FieldByName(pw_dane::kPodpis).SetAsInteger(memSprawozd->FieldByName(pw_dane::kPodpis).AsInteger() + 1);
    memSprawozd->Post();
}

void TDanePodpisuWielu::DodajNajnowszyPodpis()
{
    const int idSpraw = memSprawozd->FieldByName(pw_dane::kIdSpraw).AsInteger();
    db::SqlQuery q(m_baza);
    q.SetSQL(QStringLiteral("SELECT ROLA, PODPISUJACY FROM QVSPRAWOZDEPODPIS WHERE IDSPRAW = :IDSPRAW ORDER BY ID_EPODPIS DESC"));
    q.ParamByName(pw_dane::kIdSpraw).SetAsInteger(idSpraw);
    q.Open();
    if (q.IsEmpty())
        return;
    DodajPodpis(idSpraw, pw_dane::Tekst(q, QStringLiteral("ROLA")), pw_dane::Tekst(q, QStringLiteral("PODPISUJACY")), true);
}

void TDanePodpisuWielu::PokazWszystkieSprawozdania(bool wszystkie)
{
    if (wszystkie)
        memSprawozd->SetMasterSource(nullptr, QString(), QString());
    else
        memSprawozd->SetMasterSource(memJednostki, pw_dane::kIdQv, pw_dane::kIdQv);
}

void TDanePodpisuWielu::ZaznaczSprawozdaniaJednostki()
{
    if (memJednostki->IsEmpty())
        return;
    WylaczZdarzenia();
    const auto wlacz = qScopeGuard([this] { WlaczZdarzenia(); });
    const db::Bookmark tutaj = memSprawozd->GetBookmark();
    for (memSprawozd->First(); !memSprawozd->Eof(); memSprawozd->Next())
        if (MaDateZakonczenia(memSprawozd->FieldByName(pw_dane::kDataZak).AsDate()))
            pw_dane::UstawZaznaczenie(*memSprawozd, true);
    if (memSprawozd->BookmarkValid(tutaj))
        memSprawozd->GotoBookmark(tutaj);
    else
        memSprawozd->First();
}

void TDanePodpisuWielu::ZastosujRegule(const RegulaSprawozdania& sprawozdanie, const RegulaJednostki& jednostka)
{
    WylaczZdarzenia();
    const auto wlacz = qScopeGuard([this] { WlaczZdarzenia(); });
    PokazWszystkieSprawozdania(true);
    QSet<int> zakonczone, zaznaczone;
    for (memSprawozd->First(); !memSprawozd->Eof(); memSprawozd->Next()) {
        const int idQv = memSprawozd->FieldByName(pw_dane::kIdQv).AsInteger();
        const bool maDate = MaDateZakonczenia(memSprawozd->FieldByName(pw_dane::kDataZak).AsDate());
        if (maDate)
            zakonczone.insert(idQv);
        const std::optional<bool> znak = sprawozdanie(maDate, memSprawozd->FieldByName(pw_dane::kPodpis).AsInteger());
        if (!znak)
            continue;
        pw_dane::UstawZaznaczenie(*memSprawozd, *znak);
        if (*znak && memSprawozd->FieldByName(pw_dane::kZaznaczone).AsBoolean())
            zaznaczone.insert(idQv);
    }
    for (memJednostki->First(); !memJednostki->Eof(); memJednostki->Next()) {
        const int idQv = memJednostki->FieldByName(pw_dane::kIdQv).AsInteger();
        if (const std::optional<bool> znak = jednostka(zakonczone.contains(idQv), zaznaczone.contains(idQv)))
            pw_dane::UstawZaznaczenie(*memJednostki, *znak);
    }
    memJednostki->First();
    PokazWszystkieSprawozdania(false);
}

void TDanePodpisuWielu::WybierzWszystkie()
{
    ZastosujRegule([](bool maDate, int) { return maDate ? std::optional<bool>(true) : std::nullopt; },
                   [](bool maZakonczone, bool) { return std::optional<bool>(maZakonczone); });
}

void TDanePodpisuWielu::WybierzNiepodpisane()
{
    ZastosujRegule([](bool maDate, int podpisow) { return maDate ? std::optional<bool>(podpisow == 0) : std::nullopt; },
                   [](bool, bool zaznaczono) { return std::optional<bool>(zaznaczono); });
}

void TDanePodpisuWielu::WybierzNajwyzejJedenPodpis()
{
    ZastosujRegule([](bool maDate, int podpisow) { return maDate ? std::optional<bool>(podpisow <= 1) : std::nullopt; },
                   [](bool, bool) { return std::optional<bool>(); });
}

void TDanePodpisuWielu::UsunZaznaczenie()
{
    ZastosujRegule([](bool, int) { return std::optional<bool>(false); }, [](bool, bool) { return std::optional<bool>(false); });
}

QString TDanePodpisuWielu::WybraneSprawozdania()
{
    // Every unit's reports, and the grids back on the row they stood on.
    QString lista;
    const bool szczegol = memSprawozd->MasterSource() != nullptr;
    WylaczZdarzenia();
    const auto wlacz = qScopeGuard([this] { WlaczZdarzenia(); });
    const db::Bookmark sprawozdanie = memSprawozd->GetBookmark();
    PokazWszystkieSprawozdania(true);
    const int pole = memSprawozd->fieldIndex(pw_dane::kZaznaczone);
    const int id = memSprawozd->fieldIndex(pw_dane::kIdSpraw);
    for (int w = 0; w < memSprawozd->RecordCount(); ++w)
        if (memSprawozd->valueAt(w, pole).toBool())
            lista += QString::number(memSprawozd->valueAt(w, id).toInt()) + QLatin1Char(',');
    PokazWszystkieSprawozdania(!szczegol);
    if (memSprawozd->BookmarkValid(sprawozdanie))
        memSprawozd->GotoBookmark(sprawozdanie);
    return lista;
}
