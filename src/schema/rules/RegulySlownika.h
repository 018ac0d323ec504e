#pragma once
// Writing verification rules into the rule dictionaries (this program's QVS_BLEDY, QVS_BLEDYPL and
// the sibling's S_BLEDY, S_BLEDYPL): one rule row, its look-ups, insert and closing, and the
// progress window of the longer rule steps.

#include <QDate>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>

namespace db {
class Connection;
class Transaction;
}

// One rule as the tables of the steps give it; null texts stay as the step's defaults.
struct WierszReguly {
    const char* tabela;
    const char* TYPSPR;
    const char* POLE;
    int KOLEJN;
    const char* FUNKCJA;
    const char* POLEOPIS;
    const char* WYRAZENIE;
    const char* ZAZNACZ;
    const char* TRESC;
    const char* SPRAWOZDAN;
    bool ONLINE;
};

// A rule row with the values most steps share.
struct RegulaSlownika {
    QString TYPSPR, POLE;
    int KOLEJN = 0;
    QString FUNKCJA, POLEOPIS, TRESC, WYRAZENIE, ZAZNACZ;
    QString SPRAWOZDAN = QStringLiteral("GMPW");
    bool WARTOSC = true;
    bool LICZBA = true;
    QString FORMULARZ;
    QString TYP = QStringLiteral("B");
    bool ONLINE = false;
    QDate DATA_MOD = QDate::currentDate();
    QString PRZEKAZ = QStringLiteral("1");
    QString ZRODLO = QStringLiteral("MF");
    QDate DPOCZ;
    QDate DKON = QDate(2080, 12, 31);
    QString S_UWAGI; // the sibling's tables only

    // Takes the row's own cells (TYPSPR, POLE, KOLEJN, FUNKCJA, POLEOPIS, WYRAZENIE, ZAZNACZ, TRESC,
    // SPRAWOZDAN when given, ONLINE).
    void Wczytaj(const WierszReguly& w);
};

namespace reguly {

inline const QString QVS_BLEDY = QStringLiteral("QVS_BLEDY");
inline const QString QVS_BLEDYPL = QStringLiteral("QVS_BLEDYPL");
inline const QString S_BLEDY = QStringLiteral("S_BLEDY");
inline const QString S_BLEDYPL = QStringLiteral("S_BLEDYPL");
inline const QDate kOtwarta = QDate(2080, 12, 31);
// Old databases keep function names cut to this width.
constexpr int kDawnaSzerokoscFunkcji = 20;

QString Tekst(const char* utf8);

// A rule of that type and function, whatever its field and order number.
bool JestRegula(db::Connection* baza, const QString& tabela, const QString& typspr, const QString& funkcja);
// A rule with the same type, field, order number and function (the row's key).
bool JestWierszReguly(db::Connection* baza, const QString& tabela, const RegulaSlownika& r);
// Inserts the rule; the sibling's tables also get MOZNAEDYTOWAC and BYLOEDYTOWANE "N". Throws db::Error.
void WstawRegule(db::Connection* baza, const QString& tabela, const RegulaSlownika& r);
// Inserts the rule unless the table has one of that type and function; true when inserted.
bool WstawReguleJesliBrak(db::Connection* baza, const QString& tabela, const RegulaSlownika& r);
// Sets DKON of the rules of that type and function, under the full name and, for a name longer
// than the old width, under its cut spelling too; tylkoOtwarte: only rules still open.
void ZamknijRegule(db::Connection* baza, const QString& tabela, const QString& typspr, const QString& funkcja,
                   const QDate& dkon, bool tylkoOtwarte = false);
// Sets DKON of the rows that match the program-built condition (values bound in order).
void UstawKoniec(db::Connection* baza, const QString& tabela, const QDate& dkon, const QString& warunek,
                 const QVariantList& wartosci = {});
// The function names of an old spelling: the name itself and, when longer, its cut form.
QStringList PisownieFunkcji(const QString& funkcja);
// Keeps what a step wrote before it failed: commits a transaction of its own, quietly.
void ZatwierdzZrobione(db::Transaction& transakcja);

} // namespace reguly

// The progress window of a rule step: its text, the number of steps, one step at a time. A test may
// watch the window through the observer (text, step, steps; step -1 when the window closes).
class OknoPostepuRegul {
public:
    OknoPostepuRegul(const QString& tekst, int kroki);
    ~OknoPostepuRegul();
    OknoPostepuRegul(const OknoPostepuRegul&) = delete;
    OknoPostepuRegul& operator=(const OknoPostepuRegul&) = delete;

    void Krok();

    using Obserwator = std::function<void(const QString& tekst, int krok, int kroki)>;
    static void UstawObserwatora(Obserwator obserwator);

private:
    struct Okno;
    std::unique_ptr<Okno> m_okno;
    QString m_tekst;
    int m_krok = 0;
    int m_kroki = 0;
};
