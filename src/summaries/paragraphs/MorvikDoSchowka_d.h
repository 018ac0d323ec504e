#pragma once
// The clipboard copy of a paragraph summary: a tab-separated table of two title lines, three
// header lines, one line per chapter, section or unit of the layout and a totals line, with three
// cells (plan, execution, ratio) per paragraph. The base holds the paragraphs and their totals; one
// subclass per layout adds its lines. Each copier runs its own queries over the selection of the
// data module it is given.

#include "MorvikZapytania.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <vector>

class TMorvikDane;

namespace db {
class SqlQuery;
} // namespace db

class TMorvikDoSchowka : public QObject {
    Q_OBJECT
public:
    explicit TMorvikDoSchowka(TMorvikDane* dane);
    ~TMorvikDoSchowka() override;

    // Builds the text and puts it on the clipboard; reports its own failures.
    void Skopiuj();

    const QString& Tekst() const { return m_tekst; }

protected:
    virtual bool UstalTabele();
    virtual QString ZbudujWarunki();
    virtual void UstalFiltry();
    virtual void UstawParametry();
    virtual int PodajLiczbeKrokow();
    virtual bool OtworzQuery();
    virtual void DopiszTytul();
    virtual void DopiszNaglowki();
    virtual void DopiszKolumnyOpisowe() = 0;
    virtual void DopiszWiersze() = 0;
    // The three cells of every paragraph of P from the dataset's row of the line's key (three empty
    // cells where it has none), then the line break.
    virtual void DopiszKwoty(db::SqlQuery* q, const IndeksParagrafow& indeks, const QStringList& kluczLinii);
    virtual void DopiszPusteKwoty();
    virtual void DopiszRazem();
    virtual void WstawDoSchowka();
    virtual void ZamknijQuery();

    // A query of the family with its names join; prepared by UstawParametry.
    db::SqlQuery* NoweZapytanie(const QString& nazwa, const OpisZapytaniaParagrafow& opis);
    // The header cells of one leading column.
    void KolumnaOpisowa(const QString& tytul);
    void Komorka(const QString& tekst);
    void KoniecLinii();
    // Steps the progress window; a confirmed abort puts the text so far on the clipboard and ends
    // the copy silently.
    void Krok();
    // The rows of `dziecko` whose first fields equal `klucz`: from the first such row on while they
    // stay equal, found through a hash of the first rows built once.
    std::vector<int> Dzieci(db::SqlQuery* dziecko, const QStringList& klucz);
    QString Tekst(db::SqlQuery* q, int wiersz, int pole) const;
    int Pole(db::SqlQuery* q, const char* nazwa) const;
    void Indeksuj(db::SqlQuery* q, IndeksParagrafow& indeks, const QStringList& pola);
    void IndeksujDzieci(db::SqlQuery* dziecko, int liczbaPol);

    TMorvikDane* m_dane;
    QString m_tabela;
    QString m_filtry;
    QString m_joiny;
    QString m_tekst;
    QString m_naglowek1;
    QString m_naglowek2;
    QString m_naglowek3;
    int m_lp = 0;
    int m_kolumna = 0;
    const QString m_nowaLinia = QStringLiteral("\r\n");
    const QString m_separator = QStringLiteral("\t");

    db::SqlQuery* P = nullptr;
    db::SqlQuery* Ps = nullptr;
    IndeksParagrafow m_indeksPs;
    // PAR, PAR4 of every paragraph of P, in order.
    QList<QStringList> m_paragrafy;
    // The key part of each paragraph of m_paragrafy (KluczParagrafow of its two codes).
    QStringList m_kluczeParagrafow;

private:
    std::vector<db::SqlQuery*> m_zapytania;
    QHash<db::SqlQuery*, QHash<QString, int>> m_pierwsze;
    QHash<db::SqlQuery*, int> m_liczbaPolRodzica;
    QVariantMap m_parametryFiltrow;
};
