#pragma once
// The clipboard copy in the layout "Dział - Rozdział - Jednostka": chapters, their sections and the
// units of each section; sections and units share one numbering.

#include "MorvikDoSchowkaDR_d.h"

class TMorvikDoSchowkaDRJ : public TMorvikDoSchowkaDR {
    Q_OBJECT
public:
    explicit TMorvikDoSchowkaDRJ(TMorvikDane* dane);

protected:
    void UstawParametry() override;
    int PodajLiczbeKrokow() override;
    bool OtworzQuery() override;
    void DopiszKolumnyOpisowe() override;
    void DopiszLiniePodRozdzialem(int wiersz) override;
    void ZamknijQuery() override;
    virtual void DopiszKwotyJednostki(int wiersz);

    db::SqlQuery* DRJ = nullptr;
    db::SqlQuery* DRJP = nullptr;
    IndeksParagrafow m_indeksDRJP;
};
