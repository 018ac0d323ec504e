#pragma once
// Keeps the name of one dictionary entry in step with the current row of a dataset, so that a
// template can print it: the name is looked up only when the row's key changed.

#include <QString>

namespace db {
class DataSet;
}

class TRelacjaSlownika {
public:
    // The table is referenced, not owned.
    explicit TRelacjaSlownika(db::DataSet* tabela);
    virtual ~TRelacjaSlownika();

    // Reads the dataset's key; sets the changed flag when it differs from the kept one, then keeps it.
    virtual void CzytajKlucz(db::DataSet& zbior) = 0;
    // Finds the kept key in the table and keeps its name; whether it was found.
    virtual bool SzukajNazwy() = 0;
    // CzytajKlucz, then SzukajNazwy only when the key changed (true when it did not).
    virtual bool Synchronizuj(db::DataSet& zbior);

    db::DataSet* Tabela() const { return m_tabela; }
    void UstawTabele(db::DataSet* tabela) { m_tabela = tabela; }

protected:
    db::DataSet* m_tabela = nullptr;
    bool m_zmiana = false;
};

// The fourth digit of the dataset's "PAR4" and its "NAZWA" in the table.
class TRelacjaS_PAR4 : public TRelacjaSlownika {
public:
    using TRelacjaSlownika::TRelacjaSlownika;

    void CzytajKlucz(db::DataSet& zbior) override;
    bool SzukajNazwy() override;

    const QString& Klucz() const { return m_klucz; }
    const QString& Nazwa() const { return m_nazwa; }
    // Back to a new relation's state: empty key and name.
    void Wyczysc();

private:
    QString m_klucz;   // at most 1 character
    QString m_nazwa;   // at most 252 characters
};
