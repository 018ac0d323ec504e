#pragma once
// What the upgrade steps of the position dictionaries share: statements whose failure is skipped
// (the row or object is there already, the table is missing in this mode), the rows of the
// position, balance and BeSTi@ dictionaries written with their keys, and the dated template versions.

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

namespace db {
class Connection;
}

// The helpers live in their own namespace: the other step groups keep runners of the same names.
namespace slowniki {

// The open end of validity.
inline const QDate kOtwarteDo = QDate(2080, 12, 31);

// Runs one statement with bound values; false when it failed (the failure is not reported).
bool WykonajPomijajacBlad(db::Connection* baza, const QString& sql, const QVariantList& wartosci = {});
// The first column of the first row; an invalid value when there is no row. Failures are thrown.
QVariant WartoscZapytania(db::Connection* baza, const QString& sql, const QVariantList& wartosci = {});
bool JestWiersz(db::Connection* baza, const QString& sql, const QVariantList& wartosci = {});
// The declared width of a text column; -1 when the column is missing or has none.
int SzerokoscKolumny(db::Connection* baza, const QString& tabela, const QString& kolumna);
// The column type the catalogue gives the column, in the connection's mode.
QString TypKolumnyKatalogu(db::Connection* baza, const QString& tabela, const QString& kolumna);

// A row of S_SPRPOZ. zAtrybutami: also WYMAGANE 'T', AUTOR 'D', MNOZNIK 1, DOPUSZCZAZNAK 0.
struct PozycjaSprawozdania {
    int id = 0;
    QString typ;
    QString nazwa;
    int parent = 0;
    int zastap = 0;
    int kolej = 0;
    bool pogrub = false;
    double mnoznikSum = 1;
};
inline QString Tekst(const char* utf8)
{
    return QString::fromUtf8(utf8);
}
// An Rb-NDS position (type F): not bold, counted with its sign.
inline PozycjaSprawozdania PozycjaNDS(int id, const char* nazwa, int parent, int kolej)
{
    return {id, QStringLiteral("F"), Tekst(nazwa), parent, 0, kolej, false, 1};
}
// Inserts the row unless its key is there; true when it was inserted.
bool DodajPozycjeSprawozdania(db::Connection* baza, const PozycjaSprawozdania& p, const QDate& od, const QDate& doDnia,
                              bool zAtrybutami = false);
void DodajPozycjeSprawozdania(db::Connection* baza, const QList<PozycjaSprawozdania>& pozycje, const QDate& od,
                              const QDate& doDnia, bool zAtrybutami = false);
void ZamknijPozycjeSprawozdania(db::Connection* baza, const QList<int>& id, const QDate& dzien);

// A row of S_BILANSPOZ.
struct PozycjaBilansu {
    int id = 0;
    QString typ;
    QString nazwa;
    bool moznaDodac = false;
    bool widoczne = true;
    int kolej = 0;
    int parent = 0;
    QString typSpr;
    QDate od;   // null: the step's date
};
void DodajPozycjeBilansu(db::Connection* baza, const QList<PozycjaBilansu>& pozycje, const QDate& od, const QDate& doDnia);
void ZamknijPozycjeBilansu(db::Connection* baza, const QList<int>& id, const QDate& dzien);

// A row of S_BILBESTIA.
struct SymbolBestii {
    int id = 0;
    QString rodzaj;
    QString nazwa;
    QString typSpr;
    QString symbol;
};
void DodajSymboleBestii(db::Connection* baza, const QList<SymbolBestii>& symbole, const QDate& od, const QDate& doDnia);
void ZamknijSymboleBestii(db::Connection* baza, const QList<int>& id, const QDate& dzien);

// Template versions of S_OBIEKTYWERSJE, found by the version's file name in any letter case.
bool JestWersjaObiektu(db::Connection* baza, const QString& wersja);
// Adds the version unless a row with its file name is there; true when it was added.
bool DodajWersjeObiektu(db::Connection* baza, const QString& obiekt, const QString& wersja, const QDate& od,
                        const QDate& doDnia);
bool UstawPoczatekWersji(db::Connection* baza, const QString& wersja, const QDate& od);
bool UstawKoniecWersji(db::Connection* baza, const QString& wersja, const QDate& doDnia);

// Report-type and period rows, each added unless its key is there.
void DodajTypSprawozdania(db::Connection* baza, const QString& typ, const QString& nazwa, const QString& nazwaSkrot,
                          const QString& gmpw);
// tabela: "QVS_TYPOKR" or the sibling's "S_TYPOKR".
void DodajTypOkresu(db::Connection* baza, const QString& tabela, const QString& typ, const QString& okres,
                    const QString& gmpw, const QString& przekaz, const QString& obow, const QString& przekPuste);

// A server table of a step, created with its generator and the trigger that numbers IDD, unless the
// table is there already (the catalogue made it, or a previous run did).
struct TabelaSerwera {
    QString nazwa, generator, kluczGlowny, indeks, wyzwalacz;
    QStringList kolumny;   // "NAME TYPE" each, IDD first
};
void UtworzTabeleSerwera(db::Connection* baza, const TabelaSerwera& t);

// The yearly position trees of units (QVBILPOZ) or of the local-government unit (BILPOZ), of the
// years after rokPo ("10": 2011 on).
// Adds the dictionary's positions from pierwszaPozycja on to every tree that lacks them, each under
// the tree's own row of its dictionary parent (the highest of them when the tree holds several).
void UzupelnijDrzewaPozycji(db::Connection* baza, const QString& tabela, const QString& rokPo, int pierwszaPozycja);
// Takes the validity of each row from the dictionary and marks the rows closed before the open end deleted.
void PrzeliczWaznoscDrzew(db::Connection* baza, const QString& tabela, const QString& rokPo);

} // namespace slowniki
