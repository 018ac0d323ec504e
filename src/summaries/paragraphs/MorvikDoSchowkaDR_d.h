#pragma once
// The clipboard copy in the layout "Dział - Rozdział": a line per chapter and per section.

#include "MorvikDoSchowka_d.h"

class TMorvikDoSchowkaDR : public TMorvikDoSchowka {
    Q_OBJECT
public:
    explicit TMorvikDoSchowkaDR(TMorvikDane* dane);

protected:
    void UstawParametry() override;
    int PodajLiczbeKrokow() override;
    bool OtworzQuery() override;
    void DopiszKolumnyOpisowe() override;
    void DopiszWiersze() override;
    void ZamknijQuery() override;
    virtual void DopiszKwotyDzialu(int wiersz);
    virtual void DopiszKwotyRozdzialu(int wiersz);
    // The lines under a section's line, numbered on from it; none in this layout.
    virtual void DopiszLiniePodRozdzialem(int wiersz);

    db::SqlQuery* D = nullptr;
    db::SqlQuery* DPs = nullptr;
    db::SqlQuery* DR = nullptr;
    db::SqlQuery* DRPs = nullptr;
    IndeksParagrafow m_indeksDPs;
    IndeksParagrafow m_indeksDRPs;
};
