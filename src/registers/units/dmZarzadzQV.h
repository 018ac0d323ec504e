#pragma once
// The data module of the register of budget units: the entries of QVDOP that are not groups, the
// operations the register window and the unit wizard run on the highlighted entry (deletion with
// all its reports, the propagation of a corrected REGON, name or type into the entry's periods,
// the consolidation row, the mark "Ustaw qv ") and the rebuild of the periods' unit lists.

#include <QDate>
#include <QObject>
#include <QString>
#include <QVariant>

namespace db {
class Connection;
class SqlQuery;
} // namespace db

// The key of an entry: the register locates entries by exactly these three values.
struct KluczWpisu {
    int IdQv = 0;
    QVariant IdVek;
    int Historia = 0;
    bool Jest() const { return IdQv != 0; }
};

class TdtmZarzadzQV : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxJednostki = 89999;

    explicit TdtmZarzadzQV(db::Connection* baza, QObject* parent = nullptr);
    ~TdtmZarzadzQV() override;

    db::Connection* Baza() const { return m_baza; }
    // The grid query ("select * from qvdop where typ_qv<>'G'"), ordered by the sorting column.
    db::SqlQuery* RxQuery1() const { return m_siatka; }
    db::SqlQuery* Tbl_QVS_RodzJedn() const { return m_rodzaje; }

    void OtworzRejestr();
    // The highlighted entry; the grid's row moves it.
    KluczWpisu Biezacy() const { return m_biezacy; }
    void UstawBiezacy(const KluczWpisu& klucz);
    // The highlighted entry's columns (empty without one).
    QVariantMap Wpis() const;
    QVariantMap Wpis(const KluczWpisu& klucz) const;

    int NastepnyIdentyfikator();
    bool IdentyfikatorWolny(int id);
    bool RegonUnikalny(const QString& regon, const QString& regon2, int id);
    bool SprawdzRegon(const QString& regon);
    bool SprawdzRegon2(const QString& regon2);
    // "id_qv" or "URZAD"; the highlighted entry stays highlighted.
    void Sortuj(const QString& kolumna);

    // After "Czy chcesz usunąć jednostkę …": the entry's data of every period of its validity, its
    // QVKONS row and the entry, in one transaction. True when deleted; a failure is reported and
    // rolled back (the entry keeps its reports).
    bool UsunJednostke();
    // The deletions of one unit in one period; joins the caller's transaction or runs its own.
    void UsunDaneJednostkiWOkresie(const QVariant& idVek, int idQv, int okres2, const QString& okres, const QString& rok);

    // Propagation into the periods of the entry of the unit in force on day od; they join the
    // caller's transaction. True when the entry was found (ZmienTypWOkresach: false when refused).
    bool ZmienRegonWOkresach(int id, const QString& regon, const QDate& od, const QString& regon2);
    bool ZmienNazweWOkresach(int id, const QString& nazwa, const QDate& od);
    bool ZmienTypWOkresach(int id, const QString& typ, const QDate& od);

    bool ZapewnijKonsolidacje(int id, const QVariant& idVek, int historia);
    bool ZnajdzKonsolidacje(int id, const QVariant& idVek, int historia);
    void UsunKonsolidacje(int id, const QVariant& idVek, int historia);
    // Rewrites the row's KONSOLIDACJA and SPRAWOZDANIA.
    void ZapiszKonsolidacje(int id, const QVariant& idVek, int historia, bool konsolidacja, const QString& sprawozdania);

    // "Ustaw qv ": the highlighted unit into ParNum of the CONF row "ID_QV_".
    void UstawQv();
    // "Identyfikator obcy" of the highlighted entry (digits only).
    void ZapiszIdObcy(const QString& idObcy);

    // The unit lists of every period rebuilt; the placeholders of the listed units (lista: the
    // identifiers joined by ",").
    void PrzepiszJednostkiDoOkresow(const QString& lista);

private:
    QVariantMap WpisWaznyNaDzien(int id, const QDate& od) const;

    db::Connection* m_baza;
    db::SqlQuery* m_siatka;
    db::SqlQuery* m_rodzaje;
    KluczWpisu m_biezacy;
    QString m_porzadek = QStringLiteral("id_qv");
};

extern TdtmZarzadzQV* dtmZarzadzQV;
bool UtworzModulZarzadz();
bool ZwolnijModulZarzadz();
