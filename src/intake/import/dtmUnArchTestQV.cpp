// The buffer tests: each check streams this slice's rows once, compares their codes with the
// dictionary rows valid on the period's last day (loaded once per check), and finds repeated rows
// by one grouping query per table. The rows go through a data set only where a test found some of
// them wanting (their event details are taken from it), and the grouping query runs only when a
// pass over the rows found some that may be alike: a sound file costs neither.

#include "dtmUnArchTestQV.h"

#include "PoleceniaLadowania.h"
#include "ZapisWierszy.h"
#include "dtmUnArchQV.h"

#include "core/data/MemMain.h"
#include "core/data/dmMainQV.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/Okresy.h"
#include "core/services/TypySprawozdan.h"
#include "core/ui/FQutilsKontrolki.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/ForwardQuery.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/bulk/RowInserter.h"
#include "platform/db/bulk/RowStream.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/db/datasets/SqlTable.h"
#include "platform/db/values/Values.h"
#include "platform/text/Ascii.h"

#include <QCoreApplication>
#include <QDate>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

TdtmUnArchTestQV* dtmUnArchTestQV = nullptr;

namespace {

int g_uzycia = 0;

const QString kBledneKlasyfikacje = QStringLiteral("Niezgodność ze słown. klas. budżetowej");
const QString kOtwarte = QStringLiteral("Sprawozdanie zostanie zaczytane jako otwarte");
const QString kPodwojne = QStringLiteral(" - podwójne rekordy z tej samej podziałki klas.");
const QString kOtwarteDoEdycji = QStringLiteral("Sprawozdanie po zaczytaniu z bufora pozostanie otwarte do edycji.");
const QString kNowaLinia = QStringLiteral("\r\n");

// A text the engine holds as UTF-8 bytes (a null view: NULL), as value(kolumna).toString() gives
// it, trimmed when asked. A text of ASCII alone is made straight from its bytes: its blanks are
// those QString::trimmed takes.
QString TekstBajtow(QByteArrayView bajty, bool przyciety)
{
    if (bajty.isNull())
        return QString();
    if (!text::isAscii(bajty)) {
        const QString tekst = QString::fromUtf8(bajty);
        return przyciety ? tekst.trimmed() : tekst;
    }
    return QString::fromLatin1(przyciety ? bajty.trimmed() : bajty);
}

// The column's text as value(kolumna).toString() gives it, trimmed when asked.
QString TekstKolumny(const db::RowStream& wiersz, int kolumna, bool przyciety)
{
    QByteArrayView bajty;
    if (wiersz.sqliteText(kolumna, &bajty))
        return TekstBajtow(bajty, przyciety);
    const QString tekst = wiersz.value(kolumna).toString();
    return przyciety ? tekst.trimmed() : tekst;
}

// The dictionary rows valid on :DZIEN: an empty DPOCZ is the earliest date (valid from always);
// an empty DKON too, so such a row ended before any period. On SQLite the dates are compared as
// they are stored: their columns' numeric affinity would try the bound day's text as a number
// on every row, in vain (the text of a day is never one), so the rows are the same.
QString WarunekDnia(const db::Connection* baza)
{
    const QString plus = baza->engine() == db::Engine::Sqlite ? QStringLiteral("+") : QString();
    return QStringLiteral("(DPOCZ IS NULL OR %1DPOCZ <= :DZIEN) AND %1DKON >= :DZIEN").arg(plus);
}

// The dictionary last made of a read's rows, with those rows: a read of the same text and day
// that gives the same rows byte for byte gets it again instead of making it anew, and a
// dictionary edited meanwhile gives other rows and is made again.
template <class T>
struct OstatniSlownik {
    QString sql;
    QDate dzien;
    ZapisWierszy wiersze;
    std::shared_ptr<const T> slownik;
};

template <class T>
std::shared_ptr<const T> TenSam(const OstatniSlownik<T>& ostatni, ladowanie::PoleceniaLadowania& polecenia, db::Connection* baza, const QString& sql,
                                const QDate& dzien)
{
    if (!ostatni.slownik || ostatni.sql != sql || ostatni.dzien != dzien)
        return nullptr;
    db::RowStream q(baza, polecenia.Odczyt(baza, sql), sql, {{QStringLiteral("DZIEN"), dzien}});
    const int kolumn = int(q.columnNames().size());
    PorownanieWierszy teraz(ostatni.wiersze);
    while (q.next())
        if (!teraz.Dodaj(q, kolumn))
            return nullptr;
    return teraz.TakieSame() ? ostatni.slownik : nullptr;
}

// The position rows of the Rb-27S or Rb-28S table: the columns the events show.
QString WierszeDW(const QString& tabela)
{
    return QStringLiteral("SELECT IDSPRAW, ID_QV, ID_VEK, REGON, ROK, KWARTAL, WK, PK, GK, GT, PT, DZIAL, ROZDZIAL, PAR, PAR4, "
                          "STATUS FROM %1 WHERE BUF_ID = :BUF_ID AND STATUS = '0' ORDER BY IDD")
        .arg(tabela);
}

// Groups of more than one row with the same columns, each with its largest ID_VEK and the report
// it names: a grouping column, or the largest IDSPRAW. `ile`: the name of the row count, empty to
// leave it out.
QString Grupy(const QString& tabela, const QString& kolumny, const QString& porzadek, const QString& ile)
{
    const QString licznik = ile.isEmpty() ? QString() : QStringLiteral(", COUNT(*) AS %1").arg(ile);
    const QString raport = kolumny.contains(QLatin1String("IDSPRAW")) ? QString() : QStringLiteral(", MAX(IDSPRAW) AS IDSPRAW");
    return QStringLiteral("SELECT %1%2%3, MAX(ID_VEK) AS ID_VEK FROM %4 WHERE BUF_ID = :BUF_ID "
                          "GROUP BY %1 HAVING COUNT(*) > 1 ORDER BY %5")
        .arg(kolumny, licznik, raport, tabela, porzadek);
}

const QString kKolumnyDW = QStringLiteral("ID_QV, ROK, KWARTAL, WK, PK, GK, GT, DZIAL, ROZDZIAL, PAR, PAR4");

// A row a check visits, with the codes its tests compare, trimmed as the tests compare them.
struct PozycjaTestu {
    QString par, dzial, rozdzial, kod;
};
using TestPozycji = std::function<bool(const PozycjaTestu&)>;

// One pass over the rows of the select (BUF_ID bound), no data set holding them: for each test the
// positions, in the select's order, of the rows it finds wanting.
QList<QList<int>> ZleWiersze(ladowanie::PoleceniaLadowania& polecenia, db::Connection* baza, const QString& sql, int bufId,
                             const std::vector<TestPozycji>& testy)
{
    db::RowStream wiersze(baza, polecenia.Odczyt(baza, sql), sql, {{QStringLiteral("BUF_ID"), bufId}});
    const QStringList& nazwy = wiersze.columnNames();
    const auto kolumna = [&nazwy](const char* nazwa) {
        for (int i = 0; i < nazwy.size(); ++i)
            if (nazwy[i].compare(QLatin1String(nazwa), Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    };
    const int par = kolumna("PAR"), dzial = kolumna("DZIAL"), rozdzial = kolumna("ROZDZIAL"), kod = kolumna("KOD");
    const auto tekst = [&wiersze](int i) { return i < 0 ? QString() : TekstKolumny(wiersze, i, true); };
    QList<QList<int>> zle(qsizetype(testy.size()));
    PozycjaTestu w;
    for (int pozycja = 0; wiersze.next(); ++pozycja) {
        w = {tekst(par), tekst(dzial), tekst(rozdzial), tekst(kod)};
        for (size_t t = 0; t < testy.size(); ++t)
            if (testy[t](w))
                zle[qsizetype(t)] << pozycja;
    }
    return zle;
}

// One character's step in a text's part of a row's hash.
constexpr size_t SkrotZnaku(char32_t znak, size_t skrot)
{
    return (skrot ^ znak) * size_t(1099511628211ULL);
}

// A text's part of a row's hash: without blanks at either end, each character case-folded (as
// QString::toCaseFolded folds it), read in place.
size_t SkrotTekstu(QStringView tekst, size_t skrot)
{
    const QStringView t = tekst.trimmed();
    for (qsizetype i = 0; i < t.size(); ++i) {
        char32_t znak = t[i].unicode();
        if (QChar::isHighSurrogate(znak) && i + 1 < t.size() && t[i + 1].isLowSurrogate())
            znak = QChar::surrogateToUcs4(char16_t(znak), t[++i].unicode());
        skrot = SkrotZnaku(QChar::toCaseFolded(znak), skrot);
    }
    return qHash(t.size(), skrot);
}

// A number's part of a row's hash: by its value, a whole number alike whether whole or floating.
size_t SkrotLiczby(double d, size_t skrot)
{
    if (std::fabs(d) < 9.0e18 && d == std::trunc(d))
        return qHash(qint64(d), skrot);
    return qHash(d, skrot);
}

// A value added to a row's hash so that rows the engine groups together always hash alike: a text
// without blanks at either end and in one letter case (the grouping compares texts by the Polish
// collation, which passes over trailing blanks only), a number by its value. Rows that hash alike
// may still be no repeats (the grouping query decides); rows that hash apart never are.
size_t SkrotPodobienstwa(const QVariant& v, size_t skrot)
{
    if (db::values::isNull(v))
        return qHash(QStringView(), skrot);
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return qHash(v.toLongLong(), skrot);
    case QMetaType::Double: return SkrotLiczby(v.toDouble(), skrot);
    case QMetaType::QString: return SkrotTekstu(*static_cast<const QString*>(v.constData()), skrot);
    default: return SkrotTekstu(v.toString(), skrot);
    }
}

// SkrotPodobienstwa of the column of the current row, v its sqliteValue. A text of ASCII alone, as
// the engine holds it, is hashed from its bytes: the same characters, blanks and case folding as
// SkrotTekstu, without making a value of it first; a number as the value it would make.
size_t SkrotKolumny(const db::RowStream& wiersz, int kolumna, const db::RowStream::SqliteValue& v, size_t skrot)
{
    using Rodzaj = db::RowStream::SqliteValue::Kind;
    switch (v.kind) {
    case Rodzaj::Null: return qHash(QStringView(), skrot);
    case Rodzaj::Integer: return qHash(qlonglong(v.integer), skrot);
    case Rodzaj::Float: return SkrotLiczby(v.real, skrot);
    case Rodzaj::Text: break;
    case Rodzaj::Blob:
    case Rodzaj::Other: return SkrotPodobienstwa(wiersz.value(kolumna), skrot);
    }
    // An ASCII text's blanks are those QString::trimmed takes; a byte past ASCII (never a blank,
    // so inside the trimmed bytes) sends the whole text the general way.
    const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    const char* poczatek = v.bytes.data();
    const char* koniec = poczatek + v.bytes.size();
    while (poczatek < koniec && blank(*poczatek))
        ++poczatek;
    while (koniec > poczatek && blank(koniec[-1]))
        --koniec;
    size_t tekstu = skrot;
    for (const char* c = poczatek; c < koniec; ++c) {
        if (uchar(*c) >= 0x80)
            return SkrotTekstu(QString::fromUtf8(v.bytes), skrot);
        tekstu = SkrotZnaku(char32_t(*c >= 'A' && *c <= 'Z' ? *c + ('a' - 'A') : *c), tekstu);
    }
    return qHash(qsizetype(koniec - poczatek), tekstu);
}

// The hashes of the slice's rows seen so far, over some columns: without two rows of one hash the
// grouping query over those columns returns nothing. Only the hashes are kept; two rows of one
// hash count as alike, which at worst runs the query for nothing.
class Podobienstwa {
public:
    // The row's first `ile` columns, their sqliteValue in `wartosci`; true once two rows have
    // hashed alike.
    bool Dodaj(const db::RowStream& wiersz, const db::RowStream::SqliteValue* wartosci, int ile)
    {
        if (m_podobne)
            return true;
        size_t skrot = 0;
        for (int i = 0; i < ile; ++i)
            skrot = SkrotKolumny(wiersz, i, wartosci[i], skrot);
        if (m_skroty.contains(skrot))
            m_podobne = true;
        else
            m_skroty.insert(skrot);
        return m_podobne;
    }
    bool Podobne() const { return m_podobne; }

private:
    QSet<size_t> m_skroty;
    bool m_podobne = false;
};

// Whether two rows of the slice in the table may agree in the columns.
bool MogaBycPowtorzenia(ladowanie::PoleceniaLadowania& polecenia, db::Connection* baza, const QString& tabela, const QString& kolumny, int bufId)
{
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE BUF_ID = :BUF_ID").arg(kolumny, tabela);
    db::RowStream wiersze(baza, polecenia.Odczyt(baza, sql), sql, {{QStringLiteral("BUF_ID"), bufId}});
    const int ile = int(wiersze.columnNames().size());
    Podobienstwa podobienstwa;
    std::vector<db::RowStream::SqliteValue> wartosci(static_cast<size_t>(ile));
    while (wiersze.next()) {
        for (int i = 0; i < ile; ++i)
            wartosci[size_t(i)] = wiersze.sqliteValue(i);
        if (podobienstwa.Dodaj(wiersze, wartosci.data(), ile))
            return true;
    }
    return false;
}

// A code column read row after row, trimmed as the checks compare it (TekstKolumny). A row whose
// code has the bytes of the row before, as the engine holds them, has the same text: it is not
// made again. An ASCII code is written into the room the text before took.
class KodWiersza {
public:
    // Reads the column of the stream's current row, v its sqliteValue: whether its text differs
    // from the previous row's (always at the first row).
    bool Czytaj(const db::RowStream& wiersz, int kolumna, const db::RowStream::SqliteValue& v)
    {
        using Rodzaj = db::RowStream::SqliteValue::Kind;
        const bool wMiejscu = v.kind == Rodzaj::Text || v.kind == Rodzaj::Null;
        if (wMiejscu && m_bajtyPoprzednie && v.bytes.isNull() == m_pustePoprzednie && v.bytes == m_bajty)
            return false;
        m_bajtyPoprzednie = wMiejscu;
        if (wMiejscu) {
            m_pustePoprzednie = v.bytes.isNull();
            // In the room the bytes before took.
            m_bajty.resize(v.bytes.size());
            std::copy(v.bytes.begin(), v.bytes.end(), m_bajty.begin());
        }
        const bool pierwszy = std::exchange(m_pierwszy, false);
        if (wMiejscu && !v.bytes.isNull() && text::isAscii(v.bytes)) {
            const QLatin1StringView tekst(v.bytes.trimmed());
            if (!pierwszy && tekst == m_tekst)
                return false;
            m_tekst = tekst;
            return true;
        }
        QString tekst = wMiejscu ? TekstBajtow(v.bytes, true) : TekstKolumny(wiersz, kolumna, true);
        const bool inny = pierwszy || tekst != m_tekst;
        m_tekst = std::move(tekst);
        return inny;
    }
    const QString& Tekst() const { return m_tekst; }

private:
    QString m_tekst;
    QByteArray m_bajty;
    bool m_bajtyPoprzednie = false, m_pustePoprzednie = false, m_pierwszy = true;
};

// One pass over the Rb-27S or Rb-28S rows of the slice: the positions, among the position rows
// (STATUS "0") in the order WierszeDW selects them, of the rows whose paragraph zlyParagraf(PAR)
// finds wanting, then of those whose chapter zlyRozdzial(DZIAL, ROZDZIAL) does (each asked again
// only when its codes differ from the row before's); *mogaBycPowtorzenia whether two of all the
// rows may agree in kKolumnyDW.
template <class TestParagrafu, class TestRozdzialu>
QList<QList<int>> PrzejdzWierszeDW(ladowanie::PoleceniaLadowania& polecenia, db::Connection* baza, const QString& tabela, int bufId,
                                   const TestParagrafu& zlyParagraf, const TestRozdzialu& zlyRozdzial, bool* mogaBycPowtorzenia)
{
    // The columns of kKolumnyDW, then whether the row is a position row (NULL when it is not),
    // tested as WierszeDW selects.
    const int ileKolumn = 11, dzial = 7, rozdzial = 8, par = 9, pozycjaWiersza = 11;
    const QString sql =
        QStringLiteral("SELECT %1, CASE WHEN STATUS = '0' THEN 1 END FROM %2 WHERE BUF_ID = :BUF_ID ORDER BY IDD").arg(kKolumnyDW, tabela);
    db::RowStream wiersze(baza, polecenia.Odczyt(baza, sql), sql, {{QStringLiteral("BUF_ID"), bufId}});
    Q_ASSERT(wiersze.columnNames().size() == ileKolumn + 1);
    QList<QList<int>> zle(2);
    Podobienstwa podobienstwa;
    KodWiersza kodParagrafu, kodDzialu, kodRozdzialu;
    bool paragrafZly = false, rozdzialZly = false;
    // Each column of a row looked up once, for both the hash and the codes.
    db::RowStream::SqliteValue wartosci[ileKolumn];
    for (int pozycja = 0; wiersze.next();) {
        for (int i = 0; i < ileKolumn; ++i)
            wartosci[i] = wiersze.sqliteValue(i);
        podobienstwa.Dodaj(wiersze, wartosci, ileKolumn);
        if (wiersze.isNull(pozycjaWiersza))
            continue;
        if (kodParagrafu.Czytaj(wiersze, par, wartosci[par]))
            paragrafZly = zlyParagraf(kodParagrafu.Tekst());
        const bool innyDzial = kodDzialu.Czytaj(wiersze, dzial, wartosci[dzial]);
        if (kodRozdzialu.Czytaj(wiersze, rozdzial, wartosci[rozdzial]) || innyDzial)
            rozdzialZly = zlyRozdzial(kodDzialu.Tekst(), kodRozdzialu.Tekst());
        if (paragrafZly)
            zle[0] << pozycja;
        if (rozdzialZly)
            zle[1] << pozycja;
        ++pozycja;
    }
    *mogaBycPowtorzenia = podobienstwa.Podobne();
    return zle;
}

} // namespace

TdtmUnArchTestQV::TdtmUnArchTestQV(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("dtmUnArchTestQV"));
    const auto zapytanie = [this](const char* nazwa) {
        auto* q = new db::SqlQuery(nullptr, this);
        q->SetName(QString::fromLatin1(nazwa));
        return q;
    };
    qTest = zapytanie("qTest");
    qTestDblD = zapytanie("qTestDblD");
    qTestDblD->SetSQL(Grupy(QStringLiteral("BUF_QVD2"), kKolumnyDW, kKolumnyDW, QStringLiteral("ILE")));
    qTestDblW = zapytanie("qTestDblW");
    qTestDblW->SetSQL(Grupy(QStringLiteral("BUF_QVW2"), kKolumnyDW, kKolumnyDW, QString()));
    qryDbl = zapytanie("qryDbl");
    // The marking statement: prepared once for every report the checks mark.
    qryUpdate = zapytanie("qryUpdate");
    qryUpdate->SetSQL(QStringLiteral("UPDATE BUF_QVSPRAWOZD SET ZDARZIMP = :ZDARZIMP WHERE IDSPRAW = :IDSPRAW AND BUF_ID = :BUF_ID"));
}

TdtmUnArchTestQV::~TdtmUnArchTestQV()
{
    if (dtmUnArchTestQV == this)
        dtmUnArchTestQV = nullptr;
}

db::Connection* TdtmUnArchTestQV::Bufor() const
{
    return ModulImportu->DBi_QV();
}

ladowanie::PoleceniaLadowania& TdtmUnArchTestQV::Polecenia() const
{
    return ModulImportu->PoleceniaWczytania();
}

QString TdtmUnArchTestQV::PodajTypVEK() const
{
    db::MemTable* stan = BiezacyMemMain();
    if (!stan || !stan->Active() || stan->IsEmpty())
        return {};
    return stan->FieldByName(QStringLiteral("TYPVEK")).AsString().trimmed();
}

QString TdtmUnArchTestQV::PrefiksBledu(const QString& typ)
{
    if (typ == QLatin1String("Z"))
        return QStringLiteral("BŁĄD! Spr. o zobowiąz.");
    if (typ == QLatin1String("N"))
        return QStringLiteral("BŁĄD! Spr. o stanie należności");
    if (typ == QLatin1String("P"))
        return QStringLiteral("BŁĄD! Spr. o doch. podatk.");
    if (typ == QLatin1String("U"))
        return QStringLiteral("BŁĄD! Spr. o doch. utr.");
    return {};
}

void TdtmUnArchTestQV::OznaczDoOtwarcia(int idSpraw, int wartosc)
{
    qryUpdate->SetConnection(Bufor());
    qryUpdate->ParamByName(QStringLiteral("ZDARZIMP")).SetAsInteger(wartosc);
    qryUpdate->ParamByName(QStringLiteral("IDSPRAW")).SetAsInteger(idSpraw);
    qryUpdate->ParamByName(QStringLiteral("BUF_ID")).SetAsInteger(ModulImportu->BufId());
    qryUpdate->ExecSQL();
    m_oznaczonoOdOdswiezenia = true;
}

void TdtmUnArchTestQV::Oznacz(int idSpraw)
{
    // A report found by several rows or checks is marked once.
    if (m_oznaczone.contains(idSpraw))
        return;
    m_oznaczone.insert(idSpraw);
    OznaczDoOtwarcia(idSpraw, 1);
}

void TdtmUnArchTestQV::OdswiezNaglowki()
{
    // Nothing marked since the last refresh: the table already shows what the buffer holds.
    if (!std::exchange(m_oznaczonoOdOdswiezenia, false))
        return;
    if (db::SqlTable* naglowki = ModulImportu->tblSprawozd; naglowki && naglowki->Active())
        naglowki->Refresh();
}

std::shared_ptr<const TdtmUnArchTestQV::Slownik> TdtmUnArchTestQV::WczytajParagrafy(const QString& tabela, const QDate& dzien) const
{
    static QHash<QString, OstatniSlownik<Slownik>> ostatnie;  // by table
    db::Connection* baza = dtmMainQV->DB_QV();
    const QString warunek = QStringLiteral(" FROM %1 WHERE ").arg(tabela) + WarunekDnia(baza);
    const QVariantMap parametry{{QStringLiteral("DZIEN"), dzien}};
    const QString sql = QStringLiteral("SELECT PAR, HIST, GPW") + warunek;
    OstatniSlownik<Slownik>& ostatni = ostatnie[tabela];
    if (std::shared_ptr<const Slownik> tenSam = TenSam(ostatni, Polecenia(), baza, sql, dzien))
        return tenSam;
    ostatni = {};
    // Of a code's valid rows the first in PAR, HIST order decides. While each code is written one
    // way only and HIST is a whole number of its own in every row, that is the row of the lowest
    // HIST, found without sorting; otherwise the rows are read again in that order.
    struct Wybrany {
        QString par;
        qint64 hist;
        QString gpw;
    };
    QHash<QString, Wybrany> wybrane;
    ZapisWierszy wiersze;
    bool bezSortowania = true;
    {
        db::RowStream q(baza, Polecenia().Odczyt(baza, sql), sql, parametry);
        while (bezSortowania && q.next()) {
            wiersze.Dodaj(q, 3);
            const QVariant hist = q.value(1);
            const int typ = hist.metaType().id();
            if (db::values::isNull(hist) || (typ != QMetaType::Int && typ != QMetaType::LongLong)) {
                bezSortowania = false;
                break;
            }
            Wybrany w{TekstKolumny(q, 0, false), hist.toLongLong(), QString()};
            const QString kod = w.par.trimmed();
            const auto it = wybrane.find(kod);
            if (it == wybrane.end()) {
                w.gpw = TekstKolumny(q, 2, false);
                wybrane.insert(kod, std::move(w));
            } else if (it->par != w.par || it->hist == w.hist) {
                bezSortowania = false;
            } else if (w.hist < it->hist) {
                it->hist = w.hist;
                it->gpw = TekstKolumny(q, 2, false);
            }
        }
    }
    auto slownik = std::make_shared<Slownik>();
    if (bezSortowania) {
        slownik->reserve(wybrane.size());
        for (auto it = wybrane.cbegin(); it != wybrane.cend(); ++it)
            slownik->insert(it.key(), it->gpw);
        if (wiersze.Wazny())
            ostatni = {sql, dzien, std::move(wiersze), slownik};
        return slownik;
    }
    // Made of the rows in their order, which the record of the rows does not hold: not kept.
    db::RowStream q(baza, QStringLiteral("SELECT PAR, GPW") + warunek + QStringLiteral(" ORDER BY PAR, HIST"), parametry);
    while (q.next()) {
        const QString par = TekstKolumny(q, 0, true);
        if (!slownik->contains(par))
            slownik->insert(par, TekstKolumny(q, 1, false));
    }
    return slownik;
}

std::shared_ptr<const TdtmUnArchTestQV::SlownikRozdzialow> TdtmUnArchTestQV::WczytajRozdzialy(const QDate& dzien) const
{
    static OstatniSlownik<SlownikRozdzialow> ostatni;
    db::Connection* baza = dtmMainQV->DB_QV();
    const QString sql = QStringLiteral("SELECT DZIAL, ROZDZIAL FROM S_ROZDZ WHERE ") + WarunekDnia(baza);
    if (std::shared_ptr<const SlownikRozdzialow> tenSam = TenSam(ostatni, Polecenia(), baza, sql, dzien))
        return tenSam;
    ostatni = {};
    auto slownik = std::make_shared<SlownikRozdzialow>();
    ZapisWierszy wiersze;
    db::RowStream q(baza, Polecenia().Odczyt(baza, sql), sql, {{QStringLiteral("DZIEN"), dzien}});
    while (q.next()) {
        wiersze.Dodaj(q, 2);
        (*slownik)[TekstKolumny(q, 0, true)].insert(TekstKolumny(q, 1, true));
    }
    if (wiersze.Wazny())
        ostatni = {sql, dzien, std::move(wiersze), slownik};
    return slownik;
}

void TdtmUnArchTestQV::NowyPrzebieg()
{
    m_oznaczone.clear();
    m_slowniki = PrzebiegImportu::Slowniki();
    if (!m_slowniki)
        m_slowniki = std::make_shared<Slowniki>();
}

TdtmUnArchTestQV::Slowniki& TdtmUnArchTestQV::SlownikiBazy(const db::Connection* baza)
{
    if (m_slowniki->baza != baza) {
        *m_slowniki = {};
        m_slowniki->baza = baza;
    }
    return *m_slowniki;
}

std::shared_ptr<const TdtmUnArchTestQV::Slownik> TdtmUnArchTestQV::Paragrafy(const QString& tabela, const QDate& dzien)
{
    auto& paragrafy = SlownikiBazy(dtmMainQV->DB_QV()).paragrafy;
    const QString klucz = tabela + u'|' + dzien.toString(Qt::ISODate);
    auto it = paragrafy.find(klucz);
    if (it == paragrafy.end())
        it = paragrafy.insert(klucz, WczytajParagrafy(tabela, dzien));
    return it.value();
}

std::shared_ptr<const TdtmUnArchTestQV::SlownikRozdzialow> TdtmUnArchTestQV::Rozdzialy(const QDate& dzien)
{
    auto& rozdzialy = SlownikiBazy(dtmMainQV->DB_QV()).rozdzialy;
    auto it = rozdzialy.find(dzien);
    if (it == rozdzialy.end())
        it = rozdzialy.insert(dzien, WczytajRozdzialy(dzien));
    return it.value();
}

namespace {

// The intake runs under way (one begun inside another counts with it) and their dictionaries.
int g_przebiegi = 0;
std::shared_ptr<TdtmUnArchTestQV::Slowniki> g_slownikiPrzebiegu;

} // namespace

PrzebiegImportu::PrzebiegImportu()
{
    if (g_przebiegi++ == 0)
        g_slownikiPrzebiegu = std::make_shared<TdtmUnArchTestQV::Slowniki>();
}

PrzebiegImportu::~PrzebiegImportu()
{
    if (--g_przebiegi == 0)
        g_slownikiPrzebiegu.reset();
}

std::shared_ptr<TdtmUnArchTestQV::Slowniki> PrzebiegImportu::Slowniki()
{
    return g_slownikiPrzebiegu;
}

void TdtmUnArchTestQV::ZapiszZdarzenie(const QString& typSpr, const QString& opis)
{
    // The new row stays current, so the detail rows appended next belong to it.
    db::MemTable* zdarzenia = ModulImportu->MemZdarzMast;
    if (!zdarzenia->Active())
        zdarzenia->Open();
    zdarzenia->Append();
    zdarzenia->FieldByName(QStringLiteral("TypSpr")).SetAsString(typSpr);
    zdarzenia->FieldByName(QStringLiteral("Opis")).SetAsString(opis);
    zdarzenia->Post();
}

void TdtmUnArchTestQV::Sprawdz(const QString& sql, const QString& typSpr, const QString& opis, const QList<int>& zle)
{
    if (zle.isEmpty())
        return;
    // Read forward up to the last failing row; a data set would hold every row of the slice.
    db::ForwardQuery wiersze(Bufor(), sql);
    wiersze.open({{QStringLiteral("BUF_ID"), ModulImportu->BufId()}});
    ZapiszZdarzenie(typSpr, opis);
    const TdtmUnArchQV::PolaSzczegolu pola = ModulImportu->PolaSzczegoluZdarzenia(wiersze);
    const int idSpraw = wiersze.indexOf(QStringLiteral("IDSPRAW"));
    // The reports are marked once the read is over: the statement stays alone on the connection.
    QList<int> raporty;
    auto nastepny = zle.cbegin();
    for (int pozycja = 0; nastepny != zle.cend() && wiersze.next(); ++pozycja) {
        if (pozycja != *nastepny)
            continue;
        ++nastepny;
        ModulImportu->DodajSzczegolZdarzenia(wiersze, pola);
        raporty << (idSpraw < 0 ? 0 : wiersze.value(idSpraw).toInt());
    }
    wiersze.close();
    // The marks of a check together: one commit, not one per report.
    db::Transaction transakcja(Bufor(), db::Transaction::JoinRunning);
    for (const int id : std::as_const(raporty))
        Oznacz(id);
    transakcja.commit();
}

QList<int> TdtmUnArchTestQV::ZdarzenieGrup(db::SqlQuery* grupy, bool mogaBycPowtorzenia, const QString& typSpr,
                                           const QString& opis, bool laczParagraf)
{
    grupy->Close();
    if (!mogaBycPowtorzenia)
        return {};
    grupy->SetConnection(Bufor());
    grupy->ParamByName(QStringLiteral("BUF_ID")).SetAsInteger(ModulImportu->BufId());
    grupy->Open();
    QList<int> sprawozdania;
    if (grupy->IsEmpty()) {
        grupy->Close();
        return sprawozdania;
    }
    ZapiszZdarzenie(typSpr, opis);
    ModulImportu->DodajSzczegolyZdarzenia(grupy, laczParagraf);
    for (grupy->First(); !grupy->Eof(); grupy->Next()) {
        const int id = grupy->FieldByName(QStringLiteral("IDSPRAW")).AsInteger();
        if (!sprawozdania.contains(id))
            sprawozdania << id;
    }
    grupy->Close();
    return sprawozdania;
}

TdtmUnArchTestQV::PrzejscieDW TdtmUnArchTestQV::PrzejdzDW(const QString& tabela, const QString& slownikParagrafow, const QDate& dzien)
{
    qTest->Close();
    const QString typVek = PodajTypVEK();
    const std::shared_ptr<const Slownik> paragrafy = Paragrafy(slownikParagrafow, dzien);
    const std::shared_ptr<const SlownikRozdzialow> rozdzialy = Rozdzialy(dzien);
    PrzejscieDW przejscie;
    przejscie.zle = PrzejdzWierszeDW(
        Polecenia(), Bufor(), tabela, ModulImportu->BufId(),
        [&](const QString& par) {
            const auto it = paragrafy->constFind(par);
            // An empty kind is contained in nothing.
            return it == paragrafy->cend() || typVek.isEmpty() || !it->contains(typVek);
        },
        [&](const QString& kodDzialu, const QString& kodRozdzialu) {
            const auto dzial = rozdzialy->constFind(kodDzialu);
            return dzial == rozdzialy->cend() || !dzial->contains(kodRozdzialu);
        },
        &przejscie.mogaBycPowtorzenia);
    return przejscie;
}

void TdtmUnArchTestQV::TestujDochody(const QString& rok, const QString& okres)
{
    const QDate dzien = KoniecOkresu(rok, okres);
    const QString tabela = QStringLiteral("BUF_QVD2");
    const QString sql = WierszeDW(tabela);
    const PrzejscieDW przejscie = PrzejdzDW(tabela, QStringLiteral("S_PARD"), dzien);
    Sprawdz(sql, QStringLiteral("D"),
            kBledneKlasyfikacje + kNowaLinia + QStringLiteral("Sprawozdanie o dochodach - błędne paragrafy.") + kNowaLinia + kOtwarte,
            przejscie.zle[0]);
    Sprawdz(sql, QStringLiteral("D"),
            kBledneKlasyfikacje + kNowaLinia + QStringLiteral("Sprawozdanie o dochodach - błędne rozdziały.") + kNowaLinia + kOtwarte,
            przejscie.zle[1]);
    qTest->Close();

    for (int id : ZdarzenieGrup(qTestDblD, przejscie.mogaBycPowtorzenia, QStringLiteral("D"),
                                QStringLiteral("BŁĄD! Spr. o doch. ") + kPodwojne + kNowaLinia + kOtwarteDoEdycji, false))
        Oznacz(id);
    OdswiezNaglowki();
}

void TdtmUnArchTestQV::TestujWydatki(const QString& rok, const QString& okres)
{
    const QDate dzien = KoniecOkresu(rok, okres);
    const QString tabela = QStringLiteral("BUF_QVW2");
    const QString sql = WierszeDW(tabela);
    const PrzejscieDW przejscie = PrzejdzDW(tabela, QStringLiteral("S_PARW"), dzien);
    Sprawdz(sql, QStringLiteral("W"), kBledneKlasyfikacje + kNowaLinia + QStringLiteral("Sprawozdanie o wydatkach - błędne paragrafy."),
            przejscie.zle[0]);
    Sprawdz(sql, QStringLiteral("W"), kBledneKlasyfikacje + kNowaLinia + QStringLiteral("Sprawozdanie o wydatkach - błędne rozdziały."),
            przejscie.zle[1]);
    qTest->Close();

    for (int id : ZdarzenieGrup(qTestDblW, przejscie.mogaBycPowtorzenia, QStringLiteral("W"),
                                QStringLiteral("BŁĄD! Spr. o wyd. ") + kPodwojne + kNowaLinia + kOtwarteDoEdycji, true))
        Oznacz(id);
    OdswiezNaglowki();
}

bool TdtmUnArchTestQV::MaWiersze(const QString& tabela) const
{
    const std::shared_ptr<db::RowInserter> jest =
        ModulImportu->PolecenieBufora(QStringLiteral("SELECT 1 FROM %1 WHERE BUF_ID = :BUF_ID").arg(tabela));
    jest->setValue(0, ModulImportu->BufId());
    return jest->execFindsRow();
}

void TdtmUnArchTestQV::TestujRB3x(const QString& typ, const QString& rok, const QString& okres)
{
    const QString tabela = TabelaBuforaSprawozdania(typ);
    if (tabela.isEmpty())
        return;
    // Without rows of the slice no check finds anything.
    if (!MaWiersze(tabela)) {
        qTest->Close();
        qryDbl->Close();
        OdswiezNaglowki();
        return;
    }
    const QDate dzien = KoniecOkresu(rok, okres);
    const QString sql = QStringLiteral("SELECT IDD, IDSPRAW, ROK, KWARTAL, WK, PK, GK, GT, PT, DZIAL, ROZDZIAL, PAR, PAR4, KOD FROM %1 "
                                       "WHERE BUF_ID = :BUF_ID AND KOD IN ('G', 'M') ORDER BY IDD")
                            .arg(tabela);
    qTest->Close();
    // The establishment reports ask for the letter "S" whatever the unit's kind. A dictionary is
    // read at the first row of its code only: without rows to check none is read.
    const auto zlyParagraf = [this, dzien](const char* slownik, const char* kod) -> TestPozycji {
        return [this, dzien, slownik, kod, paragrafy = std::shared_ptr<const Slownik>()](const PozycjaTestu& w) mutable {
            if (w.kod != QLatin1String(kod))
                return false;
            if (!paragrafy)
                paragrafy = Paragrafy(QLatin1String(slownik), dzien);
            const auto it = paragrafy->constFind(w.par);
            return it == paragrafy->cend() || !it->contains(QLatin1Char('S'));
        };
    };
    const QList<QList<int>> zle =
        ZleWiersze(Polecenia(), Bufor(), sql, ModulImportu->BufId(), {zlyParagraf("S_PARD", "G"), zlyParagraf("S_PARW", "M")});
    const QString poczatek = kBledneKlasyfikacje + kNowaLinia + QStringLiteral("Sprawozdanie ") + typ;
    Sprawdz(sql, typ, poczatek + QStringLiteral(" - błędne paragrafy dochodowe.") + kNowaLinia + kOtwarte, zle[0]);
    Sprawdz(sql, typ, poczatek + QStringLiteral(" - błędne paragrafy wydatkowe.") + kNowaLinia + kOtwarte, zle[1]);
    qTest->Close();

    // Repeated within one report: the report is a grouping column.
    const QString kolumny = QStringLiteral("ROK, KWARTAL, WK, PK, GK, GT, DZIAL, ROZDZIAL, PAR, PAR4, KOD");
    const QString grupa = kolumny + QStringLiteral(", IDSPRAW");
    qryDbl->Close();
    qryDbl->SetSQL(Grupy(tabela, grupa, kolumny, QStringLiteral("ILE")));
    for (int id : ZdarzenieGrup(qryDbl, MogaBycPowtorzenia(Polecenia(), Bufor(), tabela, grupa, ModulImportu->BufId()), typ,
                                QStringLiteral("BŁĄD! Spr. ") + typ + kPodwojne + kNowaLinia + kOtwarteDoEdycji, true))
        Oznacz(id);
    OdswiezNaglowki();
}

void TdtmUnArchTestQV::TestujPodwojneWiersze(const QString& typ)
{
    const QString tabela = TabelaBuforaSprawozdania(typ);
    if (tabela.isEmpty())
        return;
    if (!MaWiersze(tabela)) {
        qryDbl->Close();
        return;
    }
    const QString kolumny = QStringLiteral("ROK, KWARTAL, WK, PK, GK, GT, IDSPRAW");
    qryDbl->Close();
    qryDbl->SetSQL(Grupy(tabela, kolumny, kolumny, QStringLiteral("ILE")));
    const QList<int> sprawozdania =
        ZdarzenieGrup(qryDbl, MogaBycPowtorzenia(Polecenia(), Bufor(), tabela, kolumny, ModulImportu->BufId()), typ,
                      PrefiksBledu(typ) + QStringLiteral(" - podwójne rekordy dla tego samego spraw."), false);
    // Without its header the report is no longer listed, recounted or loaded; its rows stay.
    for (int id : sprawozdania)
        Bufor()->exec(QStringLiteral("DELETE FROM BUF_QVSPRAWOZD WHERE IDSPRAW = ? AND BUF_ID = ?"), {id, ModulImportu->BufId()});
    if (!sprawozdania.isEmpty()) {
        m_oznaczonoOdOdswiezenia = true;
        OdswiezNaglowki();
    }
}

void TdtmUnArchTestQV::TestujBilans(const QString& typ)
{
    Q_UNUSED(typ);
}

bool UtworzModulTestow()
{
    TZapiszKursor kursor;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        kursor.UstawKlepsydre();
    try {
        if (!dtmUnArchTestQV) {
            g_uzycia = 0;
            dtmUnArchTestQV = new TdtmUnArchTestQV(QCoreApplication::instance());
        }
        ++g_uzycia;
        return true;
    } catch (...) {
        ZglosBlad(QStringLiteral("UtworzModulTestow"), QStringLiteral("Niepowodzenie przy dostępie do modułu!"), true, QString(), true);
        return false;
    }
}

bool ZwolnijModulTestow()
{
    try {
        if (--g_uzycia <= 0) {
            g_uzycia = 0;
            delete dtmUnArchTestQV;
            dtmUnArchTestQV = nullptr;
        }
        return true;
    } catch (...) {
        dtmUnArchTestQV = nullptr;
        ZglosBlad(QStringLiteral("ZwolnijModulTestow"), QStringLiteral("Niepowodzenie przy dostępie do modułu!"), true, QString(), true);
        return false;
    }
}
