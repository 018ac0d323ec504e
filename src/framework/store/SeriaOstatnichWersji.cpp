/*
 * Reads the headers and names of many units at once and answers the module's questions from them.
 * The constructor runs both reads, lists the current versions, and only then makes itself the
 * module's m_ostatnie; the destructor puts the previous one back, so nested walks must end in
 * reverse order. Naglowek and Nazwa return none when the unit has to be read alone. m_naglowki
 * stays open throughout, because the answers of Naglowek are record numbers in it.
 */
#include "framework/store/SeriaOstatnichWersji.h"

#include "framework/store/PozycjeWieluWersji.h"
#include "framework/store/dmSprawQVPomocnicze.h"

#include "platform/db/datasets/SqlQuery.h"

using namespace sprawqv;

namespace {

// The units whose names one statement reads; a shorter last pack repeats its last unit.
constexpr int kPaczkaNazw = 100;

} // namespace

TdtmSprawQV::SeriaOstatnichWersji::SeriaOstatnichWersji(TdtmSprawQV* modul, const QString& typ, const QList<int>& jednostki)
    : m_modul(modul), m_poprzednia(modul->m_ostatnie), m_typ(typ), m_okres(modul->m_ostatnieWersje), m_bufor(modul->TrybBufora),
      m_idBufora(modul->IdBufora)
{
    CzytajNaglowki();
    CzytajNazwy(jednostki);
    QList<int> wersje;
    for (int id : jednostki) {
        // Both 0 (no version) and -1 (undecided) are skipped, as neither names a record.
        const int r = m_wersje.value(id, 0);
        if (r <= 0)
            continue;
        m_naglowki->SetRecNo(r);
        if (m_naglowki->FieldByName(QStringLiteral("WERSJA")).AsInteger() >= 0)
            wersje << m_naglowki->FieldByName(QStringLiteral("IDSPRAW")).AsInteger();
    }
    // Set after the reads: a constructor that throws never runs its destructor, and m_ostatnie
    // would be left pointing at a dead object.
    m_modul->m_ostatnie = this;
    m_modul->UstawWersjeSerii(&wersje);
}

TdtmSprawQV::SeriaOstatnichWersji::~SeriaOstatnichWersji()
{
    m_modul->m_ostatnie = m_poprzednia;
    m_modul->UstawWersjeSerii(nullptr);
}

void TdtmSprawQV::SeriaOstatnichWersji::CzytajNaglowki()
{
    // The unit's own read without its ID_QV condition, ordered by unit first.
    QVariantMap p{{"ID_VEK", m_okres.IdVek}, {"CZAST", 0},          {"ROK", m_okres.Rok},
                  {"OKRES", m_okres.Okres},  {"OKRES2", m_okres.Okres2}, {"TYPSPR", m_typ}};
    if (m_bufor)
        p.insert(QStringLiteral("BUF_ID"), m_idBufora);
    const QString sql = QStringLiteral("SELECT * FROM %1 WHERE ID_VEK = :ID_VEK AND CZAST = :CZAST AND ROK = :ROK "
                                       "AND OKRES = :OKRES AND OKRES2 = :OKRES2 AND TYPSPR = :TYPSPR")
                            .arg(m_modul->TabelaOdczytu(QStringLiteral("QVSPRAWOZD"))) +
                        m_modul->WarunekBufora() + QStringLiteral(" ORDER BY ID_QV, WERSJA");
    m_naglowki = std::make_unique<db::SqlQuery>(m_modul->BazaSprawozdan());
    Otworz(*m_naglowki, sql, p);
    const db::Field& jednostka = m_naglowki->FieldByName(QStringLiteral("ID_QV"));
    const db::Field& wersja = m_naglowki->FieldByName(QStringLiteral("WERSJA"));
    int poprzedniaJednostka = 0, poprzedniNumer = 0;
    bool pierwszy = true;
    for (m_naglowki->First(); !m_naglowki->Eof(); m_naglowki->Next()) {
        const int id = jednostka.AsInteger();
        const int nr = wersja.AsInteger();
        // The unit's read takes the last of its versions by number: two of the highest number
        // (of different subtypes) leave that choice to the engine, and the unit is read alone.
        const bool rowny = !pierwszy && id == poprzedniaJednostka && nr == poprzedniNumer;
        // Sorted by WERSJA, each later record overwrites the unit's entry, so the highest stays.
        // Numbers 1, 2, 2 in records 1 to 3 end at -1, while 1, 1, 2 end at 3.
        m_wersje[id] = rowny ? -1 : m_naglowki->RecNo();
        poprzedniaJednostka = id;
        poprzedniNumer = nr;
        pierwszy = false;
    }
}

void TdtmSprawQV::SeriaOstatnichWersji::CzytajNazwy(const QList<int>& jednostki)
{
    db::SqlQuery q(m_modul->BazaSprawozdan());
    for (int poczatek = 0; poczatek < jednostki.size(); poczatek += kPaczkaNazw) {
        QVariantMap p;
        const QString lista = PozycjeWieluWersji::ListaParametrow(QStringLiteral("ID_QV"), jednostki, poczatek, kPaczkaNazw, p);
        Otworz(q, QStringLiteral("SELECT ID_QV, ROK, NAZWA_S FROM QVOBS WHERE ID_QV IN (%1) ORDER BY ID_QV, ROK DESC").arg(lista), p);
        // Entered before the rows, so a unit with no QVOBS row gets an empty text instead of
        // counting as outside the walk.
        for (int i = poczatek; i < qMin(poczatek + kPaczkaNazw, int(jednostki.size())); ++i)
            m_nazwy.insert(jednostki[i], QString());
        const db::Field& jednostka = q.FieldByName(QStringLiteral("ID_QV"));
        const db::Field& rok = q.FieldByName(QStringLiteral("ROK"));
        const db::Field& nazwa = q.FieldByName(QStringLiteral("NAZWA_S"));
        int biezaca = 0;
        bool pierwszy = true;
        // The year of the row that gave the current unit its name; rows of earlier years are
        // ignored.
        QString rokNazwy;
        for (q.First(); !q.Eof(); q.Next()) {
            const int id = jednostka.AsInteger();
            const QString tekst = QString::number(id) + u' ' + nazwa.AsString().trimmed();
            if (pierwszy || id != biezaca) {
                // The unit's read takes its first row of the latest year.
                m_nazwy[id] = tekst;
                rokNazwy = rok.AsString().trimmed();
            } else if (rok.AsString().trimmed() == rokNazwy && m_nazwy.value(id) != tekst) {
                // Two names within that year: which comes first is the engine's choice.
                m_nazwy[id] = std::nullopt;
            }
            biezaca = id;
            pierwszy = false;
        }
        q.Close();
    }
}

bool TdtmSprawQV::SeriaOstatnichWersji::TeSameWarunki() const
{
    const IdentyfikacjaSprawozdania& o = m_modul->m_ostatnieWersje;
    // The module's fields can change while the walk lives, so its present period, buffer and
    // connection are compared with those of the reads. The buffer id matters only in buffer mode.
    return o.IdVek == m_okres.IdVek && o.Rok == m_okres.Rok && o.Okres == m_okres.Okres && o.Okres2 == m_okres.Okres2 &&
           m_modul->TrybBufora == m_bufor && (!m_bufor || m_modul->IdBufora == m_idBufora) &&
           m_modul->BazaSprawozdan() == m_naglowki->connection();
}

std::optional<int> TdtmSprawQV::SeriaOstatnichWersji::Naglowek(int idQv, const QString& typ, int podtyp, int czast) const
{
    if (typ != m_typ || podtyp != 0 || czast != 0 || !TeSameWarunki())
        return std::nullopt;
    // The headers were read without a unit condition, so a unit missing here had no version when
    // they were read, and 0 is a real answer rather than none.
    const int r = m_wersje.value(idQv, 0);
    if (r < 0)
        return std::nullopt;
    return r;
}

std::optional<QString> TdtmSprawQV::SeriaOstatnichWersji::Nazwa(int idQv) const
{
    const auto n = m_nazwy.constFind(idQv);
    // The names were read without the period, so only the connection has to match.
    if (n == m_nazwy.cend() || m_modul->BazaSprawozdan() != m_naglowki->connection())
        return std::nullopt;
    return *n;
}
