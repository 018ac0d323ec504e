#pragma once
// The clipboard copy in the layout "Jednostka - Dział - Rozdział": units by name, their chapters and
// the sections of each chapter.

#include "MorvikDoSchowka_d.h"

class TMorvikDoSchowkaJDR : public TMorvikDoSchowka {
    Q_OBJECT
public:
    explicit TMorvikDoSchowkaJDR(TMorvikDane* dane);

protected:
    void UstawParametry() override;
    int PodajLiczbeKrokow() override;
    bool OtworzQuery() override;
    void DopiszKolumnyOpisowe() override;
    void DopiszWiersze() override;
    void ZamknijQuery() override;
    virtual void DopiszKwotyJednostki(int wiersz);
    virtual void DopiszKwotyDzialu(int wiersz);
    virtual void DopiszKwotyRozdzialu(int wiersz);

    db::SqlQuery* J = nullptr;
    db::SqlQuery* JPs = nullptr;
    db::SqlQuery* JD = nullptr;
    db::SqlQuery* JDPs = nullptr;
    db::SqlQuery* JDR = nullptr;
    db::SqlQuery* JDRPs = nullptr;
    IndeksParagrafow m_indeksJPs;
    IndeksParagrafow m_indeksJDPs;
    IndeksParagrafow m_indeksJDRPs;
};
