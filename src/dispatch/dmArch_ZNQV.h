#pragma once
// The writer of the public-debt archive: the approved PRBN and PRBZ reports of the period in the
// "PRB__" archive, or (kind of reports 3) their five row members as loose dBASE files delivered to
// a folder. The twin of TdtmArchQV: the selections, the staging and the shipment record are the
// shared ones; here are only the names, the member set and the delivery.

#include "dispatch/dmArchWspolne.h"

class TdtmArch_ZNQV : public TdtmArchWspolny {
    Q_OBJECT
public:
    explicit TdtmArch_ZNQV(QObject* parent = nullptr);

    // The review list of the period holds the kind of reports 2 (the archive).
    void WybierzSprawozdaniaOkresu(int rodzajEksportu, int rodzajSprawozdan) override;

    // The PRB base name; sets RegonPoprawny.
    QString NazwaBazowa() override;
    // The kind of reports 3: the mask "PRB*.DBF"; otherwise "PRB__" + base name + ".ZIP".
    QString NazwaArchiwum(int rodzajSprawozdan) override;
    // Fills the temporary folder with the archive's members; "PRB__" + base name + ".ZIP", or empty
    // when a copy failed.
    QString PrzygotujPliki() override;
    // The five row members in the temporary folder: their ten paths, for PRBZE, PRBZF, PRBZK, PRBZP
    // and PRBN the .DBF then the .DBT. BladKopiowania when a copy failed (its message shown).
    QStringList PrzygotujPlikiDbf();
    // The kind of reports 3 delivers the loose files into the folder and packs the open archive
    // into the temporary folder and PathArch, returning an empty path; a failed copy travels on as
    // BladKopiowania, a failed pack as BladEtapu. Any other kind: as the general writer.
    QString UtworzArchiwumWKatalogu(const QString& katalogDocelowy) override;

    // The REGON naming the archive had nine characters (else the territorial identifier is used).
    bool RegonPoprawny() const { return m_regonPoprawny; }

protected:
    QString TypZdarzenia(int rodzajSprawozdan) const override;
    bool TypPrzyjety(const QString& typ) const override;
    RodzajArchiwum Rodzaj(int rodzajSprawozdan) const override;
    QString HasloArchiwum(const QString& nazwaArchiwum) const override;
    QString Typ1ZPlanem(const QString& typ, const QString& nazwa, const TPlanPodtypu& plan) const override;

private:
    QString RegonNadrzednej() const;

    bool m_regonPoprawny = true;
};

extern TdtmArch_ZNQV* dtmArch_ZNQV;

// Creates the module when it does not exist; false after "Niepowodzenie przy dostępie do modułu
// archiwizacji!".
bool UtworzModulArch_ZN();
// Frees it; false after "Niepowodzenie przy zwalnianiu zasobów modułu archiwizacji".
bool ZwolnijModulArch_ZN();
