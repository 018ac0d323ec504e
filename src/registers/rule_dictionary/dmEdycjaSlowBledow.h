#pragma once
// The data module of the editor of the sibling program's verification rules (S_BLEDY and
// S_BLEDYPL): the list of the rules delivered as editable, the unit-kind letter tests of a rule,
// and the two writes, an edit (with the first edit's backup of the delivered values) and a restore
// of the delivered values, each in one transaction.

#include <QDate>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace db {
class Connection;
class SqlQuery;
} // namespace db

class TdtmEdycjaSlowBledow : public QObject {
    Q_OBJECT
public:
    // Which table a listed rule comes from (the column SLOWNIK of the list).
    enum Slownik { SlownikBledy = 1, SlownikBledyPL = 2 };

    // Reads the kind letter and the period's last day from the current state and the signed-in
    // user; they stay as read for the module's life.
    explicit TdtmEdycjaSlowBledow(db::Connection* baza, QObject* parent = nullptr);
    ~TdtmEdycjaSlowBledow() override;

    db::Connection* Baza() const { return m_baza; }
    // The editable rules of both tables with SLOWNIK, ordered TYPSPR, KOLEJN, POLE, SLOWNIK, FUNKCJA.
    db::SqlQuery* qrSlownik() const { return m_lista; }
    // Reads the list again and puts it on the rule when it is still listed.
    void OdswiezListe();
    void OdswiezListe(int slownik, const QString& typspr, const QString& pole, int kolejn, const QString& funkcja);

    QString TypJednostki() const { return m_typJednostki; }
    QDate KoniecOkresu() const { return m_koniecOkresu; }
    QString Uzytkownik() const { return m_uzytkownik; }

    QString UsunTypJednostki(const QString& tekst) const;
    QString DodajTypJednostki(const QString& tekst) const;
    // Of the current listed rule.
    bool KontrolaWylaczona() const;
    bool KontrolaWylaczonaWOkresie() const;
    // Of the listed rule at a row of the list (the grid paints rows without moving the cursor).
    bool KontrolaWylaczona(int wiersz) const;
    bool KontrolaWylaczonaWOkresie(int wiersz) const;

    // Both report a failure through the error reporter and answer false, leaving the rule as it
    // was; on success the list is read again and put on the rule.
    bool ZapiszZmiany(int slownik, const QString& typspr, const QString& pole, int kolejn, const QString& funkcja, const QString& sprawozdan,
                      const QString& typ, const QDate& dpocz, const QDate& dkon, const QString& uwagi);
    bool PrzywrocPierwotnaPostac(int slownik, const QString& typspr, const QString& pole, int kolejn, const QString& funkcja);

    // "T" or "t" in BYLOEDYTOWANE.
    static bool BylEdytowany(const QVariant& byloEdytowane);

private:
    // The write of one rule, given its table, its key and whether it was edited before (nothing
    // when the table does not hold it).
    using ZmianaReguly = std::function<void(const QString& tabela, const QVariantMap& klucz, std::optional<bool> edytowana)>;
    // Runs the write in one transaction, then reads the list again; a failure is reported under
    // `miejsce` (false when the write failed).
    bool ZmienRegule(const QString& miejsce, int slownik, const QString& typspr, const QString& pole, int kolejn, const QString& funkcja,
                     const ZmianaReguly& zmiana);
    bool Wylaczona(const QString& sprawozdan) const;
    bool WylaczonaWOkresie(const QString& sprawozdan, const QVariant& dpocz, const QVariant& dkon) const;
    QVariant PoleWiersza(int wiersz, const char* pole) const;

    db::Connection* m_baza;
    db::SqlQuery* m_lista;
    QString m_typJednostki;
    QDate m_koniecOkresu;
    QString m_uzytkownik;
};

// The single module, counted: made on first use, freed when the last user releases it. A failure
// shows "Niepowodzenie przy dostępie do modułu!" and answers false.
extern TdtmEdycjaSlowBledow* dtmEdycjaSlowBledow;
bool UtworzModulEdycjaSlowBledow();
bool ZwolnijModulEdycjaSlowBledow();
