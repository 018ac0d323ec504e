// What the report-table readers share: members read record by record, the column copy through one
// prepared insert per buffer table, and the in-memory look-ups of units, headers and plan rows.

#include "dtmUnArchQVCzytnikiWspolne.h"
#include "PoleceniaLadowania.h"

#include "core/data/FQutilsKopiowanie.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlTable.h"
#include "platform/db/values/Values.h"
#include "platform/dbf/Table.h"
#include "platform/text/CompositeKey.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlQuery>

#include <cmath>
#include <limits>
#include <utility>

namespace czytniki {

namespace {

// Bool is not in the list, so a bool offered to an integer or numeric column is refused rather
// than stored as 0 or 1.
bool JestLiczba(int typ)
{
    return typ == QMetaType::Int || typ == QMetaType::LongLong || typ == QMetaType::Double || typ == QMetaType::UInt
           || typ == QMetaType::ULongLong;
}


// A required column left empty takes the column's default, as an omitted column would.
QVariant Domyslna(const schema::Kolumna& k)
{
    QString d = k.domyslna.trimmed();
    // Takes the quotes off a text default: 'N' becomes N. The length test keeps a lone quote from
    // counting as both the opening and the closing one.
    if (d.size() >= 2 && d.startsWith(QLatin1Char('\'')) && d.endsWith(QLatin1Char('\'')))
        d = d.mid(1, d.size() - 2);
    // A default that does not fit its own column gives null, not an error.
    return WartoscKolumny(d, k).value_or(QVariant());
}

} // namespace

// Converts a value to the column's type with three outcomes: a value, a null QVariant for null
// input, and nullopt when the value does not fit. Callers that use value_or(QVariant()) turn the
// last into null.
std::optional<QVariant> WartoscKolumny(const QVariant& v, const schema::Kolumna& k)
{
    using schema::Typ;
    if (db::values::isNull(v))
        return QVariant();
    const int typ = v.metaType().id();
    const bool tekst = typ == QMetaType::QString;
    switch (k.typ) {
    case Typ::VarChar:
    case Typ::Memo: {
        const QString s = typ == QMetaType::QDate ? v.toDate().toString(Qt::ISODate) : v.toString();
        // Text that is too long is refused, not cut: five characters for a column of three give
        // nullopt. A size of 0 means no limit, and Memo has none.
        if (k.typ == Typ::VarChar && k.rozmiar > 0 && s.size() > k.rozmiar)
            return std::nullopt;
        return s;
    }
    case Typ::Integer:
    case Typ::SmallInt:
    case Typ::BigInt: {
        bool ok = false;
        qint64 n = 0;
        if (typ == QMetaType::Double) {
            const double d = v.toDouble();
            // Only whole numbers pass: 12.0 gives 12, while 12.5 is refused. The bound of 9.0e18
            // keeps accepted values inside the range of qint64.
            ok = std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e18;
            n = qint64(d);
        } else if (JestLiczba(typ)) {
            n = v.toLongLong(&ok);
        } else if (tekst) {
            n = v.toString().trimmed().toLongLong(&ok);
        }
        if (!ok)
            return std::nullopt;
        if (k.typ == Typ::BigInt)
            return QVariant(n);
        // The lower bound is one further from zero than the upper: -32768 to 32767 for SmallInt.
        // Both are compared as qint64, so the subtraction cannot overflow for Integer.
        const qint64 granica = k.typ == Typ::SmallInt ? 32767 : std::numeric_limits<int>::max();
        if (n > granica || n < -granica - 1)
            return std::nullopt;
        return QVariant(int(n));
    }
    case Typ::Numeric:
    case Typ::Double: {
        bool ok = JestLiczba(typ);
        double d = ok ? v.toDouble() : 0.0;
        // A decimal comma in text is read as a point, so "12,50" gives 12.5.
        if (tekst)
            d = v.toString().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        if (!ok || !std::isfinite(d))
            return std::nullopt;
        // Checks the digits before the point. With size 9 and scale 2 the limit is 10 to the 7th,
        // so 9999999.99 passes and 10000000 does not. Digits past the scale are neither checked
        // nor rounded here.
        if (k.typ == Typ::Numeric && k.rozmiar > k.skala && std::fabs(d) >= std::pow(10.0, k.rozmiar - k.skala))
            return std::nullopt;
        return QVariant(d);
    }
    case Typ::Date:
    case Typ::Timestamp: {
        // Text is read as an ISO date only, so a Timestamp made from text or from a date stands at
        // midnight. A Date column drops the time of a date-time.
        QDateTime dt;
        if (typ == QMetaType::QDate)
            dt = QDateTime(v.toDate(), QTime(0, 0));
        else if (typ == QMetaType::QDateTime)
            dt = v.toDateTime();
        else if (tekst)
            dt = QDateTime(QDate::fromString(v.toString().trimmed(), Qt::ISODate), QTime(0, 0));
        if (!dt.isValid())
            return std::nullopt;
        return k.typ == Typ::Date ? QVariant(dt.date()) : QVariant(dt);
    }
    case Typ::Time: {
        const QTime t = typ == QMetaType::QTime ? v.toTime() : QTime::fromString(v.toString().trimmed(), Qt::ISODate);
        if (!t.isValid())
            return std::nullopt;
        return t;
    }
    case Typ::TakNie: {
        if (typ == QMetaType::Bool)
            return QVariant(v.toBool() ? QStringLiteral("T") : QStringLiteral("N"));
        // Text is accepted in either case and with blanks around it, but only as T or N. Blank
        // text gives nullopt, not N.
        const QString s = v.toString().trimmed().toUpper();
        if (s == QLatin1String("T") || s == QLatin1String("N"))
            return s;
        return std::nullopt;
    }
    case Typ::Blob:
        return v.toByteArray();
    }
    return std::nullopt;
}

// ---- Members ----------------------------------------------------------------------------------

namespace {
// The innermost live OtwarteCzlony, or null when there is none. The static methods below go by it.
OtwarteCzlony* g_otwarte = nullptr;
}

// Makes this object the current one and remembers what was current before. The destructor puts
// both back, so these objects can nest but must end in the reverse order of their creation.
OtwarteCzlony::OtwarteCzlony() : m_zewnetrzne(std::exchange(g_otwarte, this)), m_poprzednieCzlony(UstawCzlonyOdczytu(this)) {}

OtwarteCzlony::~OtwarteCzlony()
{
    UstawCzlonyOdczytu(m_poprzednieCzlony);
    g_otwarte = m_zewnetrzne;
}

std::shared_ptr<const dbf::Reader> OtwarteCzlony::Otworz(const QString& sciezka)
{
    // With no OtwarteCzlony alive nothing is shared: each call opens the file anew.
    if (!g_otwarte)
        return std::make_shared<const dbf::Reader>(sciezka);
    const QString klucz = QFileInfo(sciezka).absoluteFilePath();
    // The look-up itself inserts an empty entry, which the new reader then fills. If opening
    // throws, the entry is removed, so that no null reader stays under the path. The absolute path
    // makes different relative spellings meet in one entry.
    std::shared_ptr<const dbf::Reader>& czlon = g_otwarte->m_czlony[klucz];
    if (!czlon) {
        try {
            czlon = std::make_shared<const dbf::Reader>(sciezka);
        } catch (...) {
            g_otwarte->m_czlony.remove(klucz);
            throw;
        }
    }
    return czlon;
}

// Gives the reader only if the member was already opened through Otworz in the current scope. It
// opens nothing itself and otherwise returns null.
std::shared_ptr<const dbf::Reader> OtwarteCzlony::Otwarty(const QString& sciezka)
{
    return g_otwarte ? g_otwarte->m_czlony.value(QFileInfo(sciezka).absoluteFilePath()) : nullptr;
}

std::shared_ptr<const dbf::Reader> OtwarteCzlony::Opisany(const QString& sciezka)
{
    if (!g_otwarte)
        return std::make_shared<const dbf::Reader>(sciezka, dbf::Reader::Check::Structure);
    return g_otwarte->Struktura(sciezka);
}

std::shared_ptr<const dbf::Reader> OtwarteCzlony::Struktura(const QString& sciezka) const
{
    // An opened member passed the same checks of its structure, and more.
    const QString klucz = QFileInfo(sciezka).absoluteFilePath();
    if (std::shared_ptr<const dbf::Reader> otwarty = m_czlony.value(klucz))
        return otwarty;
    // Readers checked for structure alone are kept apart from m_czlony, so Otworz does not hand
    // one out in place of a fully checked reader.
    std::shared_ptr<const dbf::Reader>& opis = m_opisy[klucz];
    if (!opis) {
        try {
            opis = std::make_shared<const dbf::Reader>(sciezka, dbf::Reader::Check::Structure);
        } catch (...) {
            m_opisy.remove(klucz);
            throw;
        }
    }
    return opis;
}

bool OtwarteCzlony::Trwa()
{
    return g_otwarte != nullptr;
}

// Looks a file up by folder and name. While an OtwarteCzlony lives, repeated questions share one
// FolderFiles object for the folder.
QString OtwarteCzlony::Plik(const QString& folder, const QString& nazwa)
{
    return g_otwarte ? g_otwarte->PlikWKatalogu(folder, nazwa) : dbf::findFileAnyCase(folder, nazwa);
}

QString OtwarteCzlony::PlikWKatalogu(const QString& katalog, const QString& nazwa) const
{
    // By the folder as given, less a closing "/" (the same folder to QDir): the readers name the
    // member folder one way, and another spelling of it only lists it once more.
    const QString folder = katalog.size() > 1 && katalog.endsWith(u'/') ? katalog.chopped(1) : katalog;
    // The object is made at the first question about a folder and kept with this OtwarteCzlony.
    // The length test above leaves the root folder "/" whole.
    std::shared_ptr<const dbf::FolderFiles>& pliki = m_foldery[folder];
    if (!pliki)
        pliki = std::make_shared<const dbf::FolderFiles>(folder);
    return pliki->find(nazwa);
}

namespace {

// A member's fields by the columns asked, for every member with the same field names in the same
// order and the same rules of naming its fields: the members of each archive repeat those of the
// archive before, so a column is looked up once for all of them.
std::shared_ptr<QHash<QString, int>> PolaKolumnUkladu(const dbf::Reader& czytnik, const QString& nazwa)
{
    static QHash<QString, std::shared_ptr<QHash<QString, int>>> uklady;
    // The rules, then the names in their order (each ended by a NUL, which no name holds).
    const quint32 reguly = RegulyNazwPolaDBF(nazwa, false);
    QString klucz;
    text::appendKeyPart(klucz, QString::number(reguly));
    text::appendKeyPart(klucz, QString::fromLatin1(czytnik.fieldNames()));
    if (const auto znany = uklady.constFind(klucz); znany != uklady.cend())
        return *znany;
    // Past 256 layouts (archives of many writers) the look-ups start anew.
    if (uklady.size() >= 256)
        uklady.clear();
    // The table is handed out empty and Czlon::Pole fills it as columns are asked for. Clearing
    // the map drops only the map's share: a member already holding its table goes on using it.
    auto pola = std::make_shared<QHash<QString, int>>();
    uklady.insert(klucz, pola);
    return pola;
}

} // namespace

Czlon::Czlon(const QString& sciezka) : m_czytnik(OtwarteCzlony::Otworz(sciezka)), m_nazwa(QFileInfo(sciezka).fileName()) {}

// Translates a buffer column into the member's field index. The answer is stored for all members
// of the same layout, including the answer for a column that has no field.
int Czlon::Pole(const QString& kolumna) const
{
    if (!m_polaKolumn)
        m_polaKolumn = PolaKolumnUkladu(*m_czytnik, m_nazwa);
    if (const auto znane = m_polaKolumn->constFind(kolumna); znane != m_polaKolumn->cend())
        return *znane;
    // DBF field names hold at most ten characters, so the name is cut to ten before the search.
    const int pole = m_czytnik->fieldIndex(NazwaPolaDBF(kolumna, m_nazwa, false).left(10));
    m_polaKolumn->insert(kolumna, pole);
    return pole;
}

// Gives a null string for a null value and the ISO form for a date, so that equal dates give equal
// key texts.
QString Czlon::Tekst(int wiersz, int pole) const
{
    const QVariant v = Wartosc(wiersz, pole);
    if (v.isNull())
        return QString();
    return v.metaType().id() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate) : v.toString();
}

// Joins the texts in the order of pola, then dalsze. Two keys can be compared only when both sides
// list the same columns in the same order.
QString Czlon::Klucz(int wiersz, const std::vector<int>& pola, const QStringList& dalsze) const
{
    QStringList czesci;
    for (int p : pola)
        czesci << Tekst(wiersz, p);
    return text::compositeKey(czesci + dalsze);
}

std::vector<int> Czlon::Pola(const QStringList& kolumny) const
{
    std::vector<int> pola;
    for (const QString& k : kolumny)
        pola.push_back(Pole(k));
    return pola;
}

// Collects row numbers by key in one pass, so each list is in the order of the file.
QHash<QString, QList<int>> Czlon::Grupy(const QStringList& kolumny) const
{
    const std::vector<int> pola = Pola(kolumny);
    QHash<QString, QList<int>> grupy;
    for (int w = 0; w < IleWierszy(); ++w)
        grupy[Klucz(w, pola)].append(w);
    return grupy;
}

// ---- The column copy --------------------------------------------------------------------------

namespace {

// The column copy of one buffer table, the same whatever member fills it: the columns from the
// fourth to the next-to-last and the insert of them with BUF_ID, IDSPRAW and ID_QV.
struct UkladKopii {
    // These point into the schema catalogue and are valid only because the catalogue does not
    // change during the run.
    std::vector<const schema::Kolumna*> kolumny;
    std::vector<bool> kwoty;   // R1 ... R12
    // Position of ID_VEK within kolumny, not within the table, or -1 when the table has no such
    // column.
    int idVek = -1;
    QString sql;
};

const UkladKopii& Uklad(const QString& tabela)
{
    // The catalogue is fixed for the program's run: each table's layout is made once.
    static QHash<QString, std::shared_ptr<const UkladKopii>> uklady;
    std::shared_ptr<const UkladKopii>& znany = uklady[tabela];
    if (znany)
        return *znany;
    const schema::Tabela* t = schema::Katalog::Biezacy().TabelaONazwie(tabela);
    // Five is the least that leaves something to copy: three leading columns, the closing one and
    // one between. The empty entry made by the look-up is removed before the throw.
    if (!t || t->kolumny.size() < 5) {
        uklady.remove(tabela);
        throw db::Error(QStringLiteral("Brak tabeli bufora %1.").arg(tabela));
    }
    static const QStringList kwoty = QStringLiteral("R1 R2 R3 R4 R5 R6 R7 R8 R9 R10 R11 R12").split(QLatin1Char(' '));
    auto u = std::make_shared<UkladKopii>();
    QStringList kolumny{QStringLiteral("BUF_ID"), QStringLiteral("IDSPRAW"), QStringLiteral("ID_QV")};
    QStringList parametry{QStringLiteral(":BUF_ID"), QStringLiteral(":IDSPRAW"), QStringLiteral(":ID_QV")};
    // The lead IDD, IDSPRAW, ID_QV and the closing BUF_ID are the reader's.
    for (int i = 3; i < t->kolumny.size() - 1; ++i) {
        // For a table of 8 columns the loop runs from 3 to 6 and makes :K3 to :K6. They come after
        // the three fixed parameters 0 to 2, so column 0 of this list is bound at position 3, as
        // Wstaw expects.
        const schema::Kolumna& k = t->kolumny[i];
        if (k.nazwa.compare(QLatin1String("ID_VEK"), Qt::CaseInsensitive) == 0)
            u->idVek = int(u->kolumny.size());
        u->kolumny.push_back(&k);
        u->kwoty.push_back(kwoty.contains(k.nazwa, Qt::CaseInsensitive));
        kolumny << k.nazwa;
        parametry << QStringLiteral(":K%1").arg(i);
    }
    u->sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                 .arg(db::Connection::sqlTableName(tabela), kolumny.join(QStringLiteral(", ")), parametry.join(QStringLiteral(", ")));
    znany = std::move(u);
    return *znany;
}

} // namespace

// Ties each copied column to its field in the member and fetches the insert, so that copying a row
// needs no look-up by name. zerujKwoty marks the columns R1 to R12 whose nulls are to become 0.
KopiaWiersza::KopiaWiersza(TdtmUnArchQV& modul, const QString& tabela, const Czlon& czlon, bool zerujKwoty) : m_czlon(czlon)
{
    const UkladKopii& uklad = Uklad(tabela);
    m_idVek = uklad.idVek;
    m_kolumny.reserve(uklad.kolumny.size());
    for (size_t i = 0; i < uklad.kolumny.size(); ++i) {
        const schema::Kolumna& k = *uklad.kolumny[i];
        m_kolumny.push_back({k, czlon.Pole(k.nazwa), zerujKwoty && uklad.kwoty[i], QVariant()});
    }
    m_wstaw = modul.PolecenieBufora(uklad.sql);
}

// A value that does not fit becomes null without an error. A required column with a default then
// takes the default: "abc" for a required Integer with default 0 is stored as 0.
void KopiaWiersza::Zapisz(Kolumna& k, const QVariant& wartosc)
{
    k.wartosc = WartoscKolumny(wartosc, k.opis).value_or(QVariant());
    if (k.wartosc.isNull() && k.opis.wymagana && !k.opis.domyslna.isEmpty())
        k.wartosc = Domyslna(k.opis);
}

// Refills every column from the member, so nothing set for the row before carries over. The order
// for each row is Przepisz, then any Ustaw, then Wstaw.
void KopiaWiersza::Przepisz(int wiersz)
{
    for (Kolumna& k : m_kolumny) {
        Zapisz(k, m_czlon.Wartosc(wiersz, k.pole));
        // Comes after Zapisz, so a required amount with a default keeps that default and only a
        // remaining null turns into 0.
        if (k.kwota && k.wartosc.isNull())
            k.wartosc = 0.0;
    }
}

// Sets one column of the pending row by name, through the same conversion as the copy. A name the
// table does not have is passed over without an error.
void KopiaWiersza::Ustaw(const QString& kolumna, const QVariant& wartosc)
{
    for (Kolumna& k : m_kolumny)
        if (k.opis.nazwa.compare(kolumna, Qt::CaseInsensitive) == 0) {
            Zapisz(k, wartosc);
            return;
        }
}

// Writes the pending row under the unit and header that odczyt holds at the moment, so Jednostka
// and Naglowek must have run for this row first, as KazdyWiersz arranges.
void KopiaWiersza::Wstaw(const Odczyt& odczyt)
{
    const JednostkaBufora& j = odczyt.Biezaca();
    // The unit's ID_VEK replaces whatever the member held in that column.
    if (m_idVek >= 0)
        m_kolumny[size_t(m_idVek)].wartosc = j.idVek;
    m_wstaw->setValue(0, odczyt.BufId());
    m_wstaw->setValue(1, odczyt.IdSpraw());
    m_wstaw->setValue(2, j.idQv);
    for (size_t i = 0; i < m_kolumny.size(); ++i)
        m_wstaw->setValue(int(i) + 3, m_kolumny[i].wartosc);
    m_wstaw->exec();
}

// Splits after the third character: "4210" gives "421" and "0", while "421" gives "421" and an
// empty text. Call it after Przepisz, which would otherwise overwrite both columns.
void DzielParagraf(KopiaWiersza& kopia, const QString& par)
{
    kopia.Ustaw(QStringLiteral("PAR"), par.left(3));
    // Empty, not null, when the paragraph has no fourth digit.
    const QString par4 = par.mid(3, 4);
    kopia.Ustaw(QStringLiteral("PAR4"), par4.isNull() ? QStringLiteral("") : par4);
}

// ---- Parts ------------------------------------------------------------------------------------

const QStringList& CzescCzlonu::KolumnyKlucza()
{
    // The grouping of the part's rows and the key of the main row both use this list, which keeps
    // the two keys in the same column order.
    static const QStringList kolumny{"ROK", "KWARTAL", "REGON", "REGON_2", "ID_QV"};
    return kolumny;
}

// Groups the part's rows by key at once, so Dopisz needs a look-up instead of a scan for each main
// row. m_kopia and m_wiersze are built from m_czlon, so it has to be declared before them.
CzescCzlonu::CzescCzlonu(TdtmUnArchQV& modul, const QString& plik, const QString& tabela)
    : m_czlon(plik), m_kopia(modul, tabela, m_czlon), m_wiersze(m_czlon.Grupy(KolumnyKlucza()))
{
}

void CzescCzlonu::Dopisz(const Czlon& glowny, int wiersz, const Odczyt& odczyt)
{
    // The main member's field positions are looked up once and again only if another main member
    // is passed.
    if (m_glowny != &glowny) {
        m_glowny = &glowny;
        m_polaGlownego = glowny.Pola(KolumnyKlucza());
    }
    // A key without part rows gives an empty list and writes nothing. Part rows whose key meets no
    // main row are not written at all.
    for (int w : m_wiersze.value(glowny.Klucz(wiersz, m_polaGlownego))) {
        m_kopia.Przepisz(w);
        m_kopia.Wstaw(odczyt);
    }
}

// ---- One member read --------------------------------------------------------------------------

Odczyt::Odczyt(TdtmUnArchQV& modul, const QString& typ, const Czlon& czlon, bool rok4)
    : m_modul(modul), m_typ(typ), m_czlon(czlon), m_rok4(rok4)
{
    static const QStringList klucz{"ROK", "KWARTAL", "ID_QV", "REGON", "REGON_2"};
    static const QStringList jednostka = klucz + QStringList{"WK", "PK", "GK", "GT", "PT"};
    m_polaKlucza = czlon.Pola(klucz);
    m_polaJednostki = czlon.Pola(jednostka);
    // A table of one record, used to pass a unit to the module's registration. Its fields stand in
    // the order of m_polaJednostki, because Jednostka fills them by position.
    m_wiersz = std::make_unique<db::MemTable>();
    for (const QString& k : jednostka)
        m_wiersz->AddField(k, k == QLatin1String("ID_QV") ? db::FieldType::Integer : db::FieldType::String, 20);
    m_wiersz->CreateTable();
    m_wiersz->Append();
    m_wiersz->Post();

    // Jednostka reads the current row of tblQvObs, and Naglowek that of tblSprawozd after adding a
    // header, so both must be open before the first row.
    for (db::SqlTable* t : {m_modul.tblQvObs, m_modul.tblSprawozd})
        if (!t->Active())
            t->Open();
    // Only the rows of the member look the headers up: a member without rows needs none of them.
    if (czlon.IleWierszy() == 0)
        return;
    // The first header of each unit, period and subtype in the order of the header table.
    ladowanie::PoleceniaLadowania& polecenia = m_modul.PoleceniaWczytania();
    const auto zakoncz = qScopeGuard([&polecenia] { polecenia.Zakoncz(); });
    QSqlQuery& q = polecenia.Wykonaj(
        m_modul.DBi_QV(),
        QStringLiteral("SELECT IDSPRAW, ROK, OKRES, OKRES2, ID_QV, PODTYP FROM BUF_QVSPRAWOZD WHERE BUF_ID = ? AND TYPSPR = ? "
                       "ORDER BY ROK, OKRES, OKRES2, ID_VEK, ID_QV, TYPSPR, PODTYP, CZAST, WERSJA"),
        {m_modul.BufId(), m_typ});
    while (q.next()) {
        // The parts must stand in the same order as in Naglowek: year, period, second period,
        // ID_QV, subtype. A null number counts as 0 here, so a header with a null PODTYP answers
        // to subtype 0.
        const QString k = text::compositeKey({q.value(1).toString(), q.value(2).toString(), QString::number(q.value(3).toInt()),
                                  QString::number(q.value(4).toInt()), QString::number(q.value(5).toInt())});
        // The first header in the query's order wins: of two that differ only in WERSJA, the lower
        // one is kept.
        if (!m_naglowki.contains(k))
            m_naglowki.insert(k, q.value(0).toInt());
    }
}

Odczyt::~Odczyt() = default;

int Odczyt::BufId() const
{
    return m_modul.BufId();
}

// Makes the row's unit the current one, trying the cheapest way first: the raw bytes of the key
// fields, the text of the key, the units already met in this read, and last the module's
// registration.
const JednostkaBufora& Odczyt::Jednostka(int wiersz)
{
    // A row whose key fields hold the bytes of the row that last set the unit has its key: the
    // member's rows of one unit follow each other, and most rows end here without decoding.
    bool teSameBajty = m_biezaca.zakladka.isValid() && m_bajtyKlucza.size() == m_polaKlucza.size();
    // A key field the member does not have cannot differ between rows, so it counts as equal.
    for (size_t i = 0; teSameBajty && i < m_polaKlucza.size(); ++i)
        teSameBajty = m_polaKlucza[i] < 0 || m_czlon.Bajty(wiersz, m_polaKlucza[i]) == m_bajtyKlucza[i];
    if (teSameBajty)
        return m_biezaca;
    const auto zapamietajBajty = [&] {
        m_bajtyKlucza.resize(m_polaKlucza.size());
        for (size_t i = 0; i < m_polaKlucza.size(); ++i)
            m_bajtyKlucza[i] = m_polaKlucza[i] < 0 ? QByteArrayView() : m_czlon.Bajty(wiersz, m_polaKlucza[i]);
    };
    const QString klucz = m_czlon.Klucz(wiersz, m_polaKlucza);
    if (m_biezaca.zakladka.isValid() && klucz == m_kluczJednostki) {
        // Different bytes can decode to the same key. Remembering the new ones lets the following
        // rows stop at the byte comparison again.
        zapamietajBajty();
        return m_biezaca;
    }
    db::SqlTable& obs = *m_modul.tblQvObs;
    const auto znana = m_jednostki.constFind(klucz);
    if (znana != m_jednostki.cend() && obs.BookmarkValid(znana->zakladka)) {
        // tblQvObs is moved back to the unit as well: the module's calls that add headers and plan
        // rows are given no unit, so its position has to agree with m_biezaca.
        if (obs.GetBookmark() != znana->zakladka)
            obs.GotoBookmark(znana->zakladka);
        m_biezaca = *znana;
    } else {
        // A unit not met in this read: the module's positioning finds or adds it.
        db::MemTable& w = *m_wiersz;
        w.Edit();
        for (size_t i = 0; i < m_polaJednostki.size(); ++i) {
            db::Field& pole = w.Fields(int(i));
            if (pole.DataType() == db::FieldType::Integer)
                pole.SetValue(m_czlon.Wartosc(wiersz, m_polaJednostki[i]));
            else
                pole.SetAsString(m_czlon.Tekst(wiersz, m_polaJednostki[i]));
        }
        w.Post();
        if (m_rok4)
            m_modul.ZarejestrujJednostkeRok4(w);
        else
            m_modul.ZarejestrujJednostkeBufora(w);
        // The values come from the row tblQvObs stands on after registration, not from the
        // member's fields, so header and plan keys use what the buffer holds for the unit.
        m_biezaca = {obs.GetBookmark(),
                     obs.FieldByName(QStringLiteral("ROK")).AsString(),
                     obs.FieldByName(QStringLiteral("OKRES")).AsString(),
                     obs.FieldByName(QStringLiteral("OKRES2")).AsInteger(),
                     obs.FieldByName(QStringLiteral("ID_QV")).AsInteger(),
                     obs.FieldByName(QStringLiteral("ID_VEK")).Value()};
        m_jednostki.insert(klucz, m_biezaca);
    }
    m_kluczJednostki = klucz;
    zapamietajBajty();
    return m_biezaca;
}

// Each key begins with the unit and period, and the rule decides what follows. Keys of different
// rules are not comparable, which is why m_plan has an index for each rule.
QString Odczyt::KluczPlanu(const JednostkaBufora& j, RegulaPlanu regula, const QString& val1, const QString& dzial,
                          const QString& rozdzial) const
{
    QStringList k{QString::number(j.idQv), j.rok, j.okres, QString::number(j.okres2)};
    switch (regula) {
    case RegulaPlanu::Pelna: k << val1 << dzial << rozdzial; break;
    case RegulaPlanu::Rozdzial: k << dzial << rozdzial; break;
    case RegulaPlanu::Val1: k << val1; break;
    }
    return text::compositeKey(k);
}

// Files one plan row under all three rules and keeps the first under each key. Two rows with VAL1
// "1" and "2" in one chapter have separate Pelna keys but one Rozdzial key, which keeps the
// subtype of the first.
void Odczyt::ZapamietajPlan(const JednostkaBufora& j, int podtyp, const QString& val1, const QString& dzial,
                            const QString& rozdzial)
{
    for (RegulaPlanu r : {RegulaPlanu::Pelna, RegulaPlanu::Rozdzial, RegulaPlanu::Val1}) {
        QHash<QString, int>& indeks = m_plan[int(r)];
        const QString k = KluczPlanu(j, r, val1, dzial, rozdzial);
        if (!indeks.contains(k))
            indeks.insert(k, podtyp);
    }
}

void Odczyt::WczytajPlan()
{
    // The plan is loaded at the first question for a subtype, so a read that uses a fixed subtype
    // does not query it.
    if (m_planWczytany)
        return;
    m_planWczytany = true;
    if (!m_modul.tblSprawPlan->Active())
        m_modul.tblSprawPlan->Open();
    // The plan rows in the order of the plan's index, so that the first one found is the first the
    // index holds.
    ladowanie::PoleceniaLadowania& polecenia = m_modul.PoleceniaWczytania();
    const auto zakoncz = qScopeGuard([&polecenia] { polecenia.Zakoncz(); });
    QSqlQuery& q = polecenia.Wykonaj(
        m_modul.DBi_QV(),
        QStringLiteral("SELECT PODTYP, ID_QV, ROK, KWARTAL, OKRES2, VAL1, DZIAL, ROZDZIAL FROM BUF_QVSPRAWPLAN WHERE BUF_ID = ? "
                       "AND TYPSPR = ? ORDER BY ID_VEK, ID_QV, ROK, KWARTAL, OKRES2, TYPSPR, VAL1, DZIAL, ROZDZIAL, VAL2"),
        {m_modul.BufId(), m_typ});
    while (q.next()) {
        JednostkaBufora j;
        j.idQv = q.value(1).toInt();
        j.rok = q.value(2).toString();
        j.okres = q.value(3).toString();
        j.okres2 = q.value(4).toInt();
        ZapamietajPlan(j, q.value(0).toInt(), q.value(5).toString(), q.value(6).toString(), q.value(7).toString());
    }
}

// Looks for the plan row of the current unit, so Jednostka must have run for the row. If none is
// found, dodaj has to create one and return its subtype, but under CaleArchiwum the plan is not
// extended and nullopt tells the caller to skip the row.
std::optional<int> Odczyt::Podtyp(RegulaPlanu regula, const QString& val1, const QString& dzial, const QString& rozdzial,
                                  const std::function<int()>& dodaj)
{
    WczytajPlan();
    const QHash<QString, int>& indeks = m_plan[int(regula)];
    const auto it = indeks.constFind(KluczPlanu(m_biezaca, regula, val1, dzial, rozdzial));
    if (it != indeks.cend())
        return *it;
    if (m_modul.CaleArchiwum)
        return std::nullopt;
    return dodaj();
}

int Odczyt::DodajPlan(const QString& val1, const QString& dzial, const QString& rozdzial)
{
    const int podtyp = m_modul.DodajPlanBufora(m_typ, val1, dzial, rozdzial);
    // Indexed at once, so the next row with this key finds the new plan row instead of adding
    // another.
    ZapamietajPlan(m_biezaca, podtyp, val1, dzial, rozdzial);
    return podtyp;
}

int Odczyt::DodajPlanCzesci(const QString& czesc)
{
    const int podtyp = m_modul.DodajPlanCzesciBufora(m_typ, czesc);
    // The budget part takes the place of VAL1, with no DZIAL or ROZDZIAL, so the Val1 rule finds
    // the row again.
    ZapamietajPlan(m_biezaca, podtyp, czesc, QString(), QString());
    return podtyp;
}

// Finds or adds the header for the current unit and the given subtype and keeps its IDSPRAW for
// Wstaw. pierwszy is true only when this read meets the header for the first time: rows of headers
// A, B, A give true, true, false.
int Odczyt::Naglowek(int podtyp, bool* pierwszy)
{
    const JednostkaBufora& j = m_biezaca;
    // The rows of one header follow each other: the row before's unit, period and subtype are this
    // row's header again, without the text of its key.
    const bool tenSam = m_idSpraw != 0 && m_naglowekPrzed.podtyp == podtyp && m_naglowekPrzed.idQv == j.idQv
                        && m_naglowekPrzed.okres2 == j.okres2 && m_naglowekPrzed.rok == j.rok && m_naglowekPrzed.okres == j.okres;
    if (tenSam) {
        if (pierwszy)
            *pierwszy = false;
        return m_idSpraw;
    }
    const QString klucz =
        text::compositeKey({j.rok, j.okres, QString::number(j.okres2), QString::number(j.idQv), QString::number(podtyp)});
    const auto it = m_naglowki.constFind(klucz);
    if (it != m_naglowki.cend()) {
        m_idSpraw = *it;
    } else {
        m_modul.DodajNaglowekBufora(m_typ, podtyp);
        // The new header's number is taken from the row tblSprawozd stands on after the addition,
        // and indexed so that later rows reuse it.
        m_idSpraw = m_modul.tblSprawozd->FieldByName(QStringLiteral("IDSPRAW")).AsInteger();
        m_naglowki.insert(klucz, m_idSpraw);
    }
    // Progress moves at each change of header, not at each row: headers A, A, B, A make three
    // steps.
    m_modul.KrokPostepu();
    m_naglowekPrzed = {j.rok, j.okres, j.okres2, j.idQv, podtyp};
    const bool nowy = !m_odczytane.contains(m_idSpraw);
    if (nowy)
        m_odczytane.insert(m_idSpraw);
    if (pierwszy)
        *pierwszy = nowy;
    return m_idSpraw;
}

// The order within a row matters. The unit comes first because the plan look-up uses it, and the
// header comes before zapisz because the insert takes its IDSPRAW. A row without a subtype is
// dropped before a header could be made for it.
void Odczyt::KazdyWiersz(const std::function<std::optional<int>(int wiersz)>& podtyp,
                         const std::function<void(int wiersz, bool pierwszy)>& zapisz)
{
    for (int w = 0; w < m_czlon.IleWierszy(); ++w) {
        Jednostka(w);
        const std::optional<int> p = podtyp(w);
        if (!p)
            continue;
        bool pierwszy = false;
        Naglowek(*p, &pierwszy);
        zapisz(w, pierwszy);
    }
}

// ---- A reader's member --------------------------------------------------------------------------

std::unique_ptr<CzytanyCzlon> CzytanyCzlon::Otworz(TdtmUnArchQV& modul, const QString& kod, const QString& typ, bool rok4)
{
    // kod picks the file and the buffer table, while typ is the type that headers and plan rows
    // are kept under, the same as kod when empty. A missing file gives null, which the readers
    // treat as nothing to do.
    const QString plik = PlikCzlonu(modul.TabelaDbf(kod));
    if (plik.isEmpty())
        return nullptr;
    return std::make_unique<CzytanyCzlon>(modul, plik, typ.isEmpty() ? kod : typ, TdtmUnArchQV::TabelaBufora(kod), rok4);
}

// odczyt and kopia are both built from czlon, so it has to be declared before them.
CzytanyCzlon::CzytanyCzlon(TdtmUnArchQV& modul, const QString& plik, const QString& typ, const QString& tabela, bool rok4,
                           bool zerujKwoty)
    : tabela(tabela), czlon(plik), odczyt(modul, typ, czlon, rok4), kopia(modul, tabela, czlon, zerujKwoty)
{
}

void CzytanyCzlon::Kopiuj(int wiersz)
{
    kopia.Przepisz(wiersz);
    kopia.Wstaw(odczyt);
}

// The field is looked up once and the function returned is then called for each row. It holds a
// pointer to this object and must not outlive it.
std::function<std::optional<int>(int)> CzytanyCzlon::PodtypWgVal1(const QString& kolumna)
{
    const int pole = czlon.Pole(kolumna);
    return [this, pole](int wiersz) {
        const QString val1 = czlon.Tekst(wiersz, pole);
        return odczyt.Podtyp(RegulaPlanu::Val1, val1, QString(), QString(), [&] { return odczyt.DodajPlanCzesci(val1); });
    };
}

void CzytanyCzlon::Odswiez(TdtmUnArchQV& modul) const
{
    OdswiezTabele(modul, tabela);
}

// ---- Small helpers ----------------------------------------------------------------------------

QString PlikCzlonu(const dbf::Table* tabela)
{
    // A table that is absent or has no file name gives an empty path, which callers take as a
    // member that is not there.
    if (!tabela || tabela->FileName().isEmpty())
        return QString();
    const QFileInfo plik(tabela->FileName());
    return OtwarteCzlony::Plik(plik.path(), plik.fileName());
}

// Rows are stored by prepared inserts, past the open dataset, so it has to be refreshed to show
// them. A table without a dataset, or with a closed one, is left alone.
void OdswiezTabele(TdtmUnArchQV& modul, const QString& tabela)
{
    if (db::SqlTable* t = modul.TabelaPozycji(tabela); t && t->Active())
        t->Refresh();
}

} // namespace czytniki
