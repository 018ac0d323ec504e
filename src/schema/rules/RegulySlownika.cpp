/*
 * Builds rule rows, looks them up, writes them to a dictionary table and closes them by date, and
 * shows progress while longer rule steps run. A static row is loaded over the defaults of a rule
 * object, which is then inserted directly or only after a look-up finds no rule of that type and
 * function. Table names and conditions go into the SQL text, while cell values are bound in marker
 * order. The progress window keeps its own step count and reports each change to one observer
 * shared by all windows.
 */
#include "RegulySlownika.h"

#include "platform/db/connection/Connection.h"

#include <QApplication>
#include <QProgressDialog>
#include <QSqlQuery>

void RegulaSlownika::Wczytaj(const WierszReguly& w)
{
    using reguly::Tekst;
    // A null cell keeps what the object already holds, so a step can set TYPSPR or SPRAWOZDAN once
    // and leave it out of its rows. FUNKCJA, WYRAZENIE and TRESC have no such test: a null there
    // clears the earlier text.
    if (w.TYPSPR)
        TYPSPR = Tekst(w.TYPSPR);
    if (w.POLE)
        POLE = Tekst(w.POLE);
    KOLEJN = w.KOLEJN;
    FUNKCJA = Tekst(w.FUNKCJA);
    if (w.POLEOPIS)
        POLEOPIS = Tekst(w.POLEOPIS);
    WYRAZENIE = Tekst(w.WYRAZENIE);
    if (w.ZAZNACZ)
        ZAZNACZ = Tekst(w.ZAZNACZ);
    TRESC = Tekst(w.TRESC);
    if (w.SPRAWOZDAN)
        SPRAWOZDAN = Tekst(w.SPRAWOZDAN);
    ONLINE = w.ONLINE;
}

namespace reguly {

namespace {

bool JestWiersz(db::Connection* baza, const QString& sql, const QVariantList& wartosci)
{
    QSqlQuery q = baza->exec(sql, wartosci);
    return q.next();
}

bool JestTabelaKalmeno(const QString& tabela)
{
    // Only the start of the name counts: "s_bledy" matches, while "QVS_BLEDY" does not, because
    // its "S_" begins at the third character.
    return tabela.startsWith(QLatin1String("S_"), Qt::CaseInsensitive);
}

QVariant Pusty(const QString& s)
{
    // Empty text is stored as NULL, so a query for such a cell must test IS NULL rather than
    // compare with ''.
    return s.isEmpty() ? QVariant() : QVariant(s);
}

QVariant Data(const QDate& d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

} // namespace

QString Tekst(const char* utf8)
{
    return utf8 ? QString::fromUtf8(utf8) : QString();
}

QStringList PisownieFunkcji(const QString& funkcja)
{
    // A 24-character name gives two spellings, the full one and its first 20 characters; a name of
    // exactly 20 gives one, so no update runs twice.
    QStringList p{funkcja};
    if (funkcja.size() > kDawnaSzerokoscFunkcji)
        p << funkcja.left(kDawnaSzerokoscFunkcji);
    return p;
}

bool JestRegula(db::Connection* baza, const QString& tabela, const QString& typspr, const QString& funkcja)
{
    return JestWiersz(baza,
                      QStringLiteral("SELECT 1 FROM %1 WHERE TYPSPR = ? AND FUNKCJA = ?").arg(db::Connection::sqlTableName(tabela)),
                      {typspr, funkcja});
}

bool JestWierszReguly(db::Connection* baza, const QString& tabela, const RegulaSlownika& r)
{
    return JestWiersz(baza,
                      QStringLiteral("SELECT 1 FROM %1 WHERE TYPSPR = ? AND POLE = ? AND KOLEJN = ? AND FUNKCJA = ?")
                          .arg(db::Connection::sqlTableName(tabela)),
                      {r.TYPSPR, r.POLE, r.KOLEJN, r.FUNKCJA});
}

void WstawRegule(db::Connection* baza, const QString& tabela, const RegulaSlownika& r)
{
    QStringList kolumny{"TYPSPR", "POLE",   "KOLEJN",  "FUNKCJA",  "POLEOPIS", "TRESC",  "WYRAZENIE",
                        "ZAZNACZ", "SPRAWOZDAN", "WARTOSC", "LICZBA", "FORMULARZ", "TYP", "ONLINE",
                        "DATA_MOD", "PRZEKAZ", "ZRODLO", "DPOCZ", "DKON"};
    // Values pair with the columns by position, 19 of each, so a new column needs its value at the
    // same place in this list. An unset DPOCZ is written as NULL.
    QVariantList wartosci{r.TYPSPR,         Pusty(r.POLE),     r.KOLEJN,        r.FUNKCJA,     Pusty(r.POLEOPIS),
                          Pusty(r.TRESC),   Pusty(r.WYRAZENIE), Pusty(r.ZAZNACZ), Pusty(r.SPRAWOZDAN), r.WARTOSC,
                          r.LICZBA,         Pusty(r.FORMULARZ), Pusty(r.TYP),    r.ONLINE,      Data(r.DATA_MOD),
                          Pusty(r.PRZEKAZ), Pusty(r.ZRODLO),   Data(r.DPOCZ),   Data(r.DKON)};
    if (JestTabelaKalmeno(tabela)) {
        kolumny << QStringLiteral("MOZNAEDYTOWAC") << QStringLiteral("BYLOEDYTOWANE");
        wartosci << QStringLiteral("N") << QStringLiteral("N");
        if (!r.S_UWAGI.isEmpty()) {
            kolumny << QStringLiteral("S_UWAGI");
            wartosci << r.S_UWAGI;
        }
    }
    // One marker is made per column, after the optional ones are added: 19 normally, 21 for an
    // "S_" table and 22 when S_UWAGI has text.
    const QString znaki = QStringList(QList<QString>(kolumny.size(), QStringLiteral("?"))).join(QLatin1Char(','));
    baza->exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(db::Connection::sqlTableName(tabela), kolumny.join(QLatin1Char(',')), znaki),
               wartosci);
}

bool WstawReguleJesliBrak(db::Connection* baza, const QString& tabela, const RegulaSlownika& r)
{
    // POLE and KOLEJN are not compared, so a second rule with the same type and function but
    // another field is not inserted.
    if (JestRegula(baza, tabela, r.TYPSPR, r.FUNKCJA))
        return false;
    WstawRegule(baza, tabela, r);
    return true;
}

void UstawKoniec(db::Connection* baza, const QString& tabela, const QDate& dkon, const QString& warunek,
                 const QVariantList& wartosci)
{
    // The new date is bound first because the SET marker stands before those of the condition.
    baza->exec(QStringLiteral("UPDATE %1 SET DKON = ? WHERE %2").arg(db::Connection::sqlTableName(tabela), warunek),
               QVariantList{dkon} + wartosci);
}

void ZamknijRegule(db::Connection* baza, const QString& tabela, const QString& typspr, const QString& funkcja,
                   const QDate& dkon, bool tylkoOtwarte)
{
    for (const QString& f : PisownieFunkcji(funkcja)) {
        // With tylkoOtwarte a rule already closed at an earlier date keeps it; without it, every
        // matching rule takes the new DKON.
        if (tylkoOtwarte)
            UstawKoniec(baza, tabela, dkon, QStringLiteral("TYPSPR = ? AND FUNKCJA = ? AND DKON = ?"), {typspr, f, kOtwarta});
        else
            UstawKoniec(baza, tabela, dkon, QStringLiteral("TYPSPR = ? AND FUNKCJA = ?"), {typspr, f});
    }
}

void ZatwierdzZrobione(db::Transaction& transakcja)
{
    try {
        transakcja.commit();
    } catch (...) {
    }
}

} // namespace reguly

// --- progress window -------------------------------------------------------------------------------

namespace {
OknoPostepuRegul::Obserwator& ObserwatorPostepu()
{
    // The static is created on first use and starts empty, which is why each caller tests it
    // before calling.
    static OknoPostepuRegul::Obserwator obserwator;
    return obserwator;
}
} // namespace

// Holding the dialog in a nested type keeps the widget header out of the class declaration. The
// destructor has to stay in this file, where the type is complete and unique_ptr can delete it.
struct OknoPostepuRegul::Okno {
    QProgressDialog dialog;
};

OknoPostepuRegul::OknoPostepuRegul(const QString& tekst, int kroki) : m_tekst(tekst), m_kroki(kroki)
{
    // Only a program with windows shows one; the upgrade of a tool or test runs without it.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        m_okno = std::make_unique<Okno>();
        m_okno->dialog.setLabelText(tekst);
        m_okno->dialog.setCancelButton(nullptr);
        m_okno->dialog.setRange(0, kroki);
        m_okno->dialog.setMinimumDuration(0);
        m_okno->dialog.setValue(0);
        m_okno->dialog.show();
        // The step runs without returning to the event loop, so the window is painted only by such
        // calls. Leaving out user input keeps a click from starting other work in the middle of
        // the step.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    if (ObserwatorPostepu())
        ObserwatorPostepu()(m_tekst, 0, m_kroki);
}

OknoPostepuRegul::~OknoPostepuRegul()
{
    if (m_okno)
        m_okno->dialog.close();
    if (ObserwatorPostepu())
        ObserwatorPostepu()(m_tekst, -1, m_kroki);
}

void OknoPostepuRegul::Krok()
{
    ++m_krok;
    if (m_okno) {
        // The dialog's value stops at the maximum, but the observer gets the raw count: a fourth
        // call with three steps shows 3 and reports 4 of 3.
        m_okno->dialog.setValue(std::min(m_krok, m_kroki));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    if (ObserwatorPostepu())
        ObserwatorPostepu()(m_tekst, m_krok, m_kroki);
}

void OknoPostepuRegul::UstawObserwatora(Obserwator obserwator)
{
    ObserwatorPostepu() = std::move(obserwator);
}
