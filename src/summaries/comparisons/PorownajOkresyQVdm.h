#pragma once
// The comparison of the partial reports of all units in two periods, with each sum broken down by
// unit. The comparison window makes it, gives it the type, the periods and its own variables, and
// asks it to print.

#include "PorownajOkresyDm.h"

class TPorownajOkresyQVdtm : public TPorownajOkresyBazowa {
    Q_OBJECT
public:
    explicit TPorownajOkresyQVdtm(QObject* owner = nullptr);

    void UstawStrony() override;
    void UstawSzablon() override;
    void UstawTabelePozycji() override;
    void UstawTabeleSprawAkt() override;
    bool OtworzQuery() override;
    void ZamknijQuery() override;

    // The unit details, newest first: the names of the unit lists.
    db::SqlQuery* rxqrQVDop;
    TZbiorWgKlucza* ListaJednostek;
    TZbiorWgKlucza* SumyJednostekL;
    TZbiorWgKlucza* SumyJednostekP;
    TZbiorWgKlucza* ListaJednostek_DR;
    TZbiorWgKlucza* SumyJednostekL_DR;
    TZbiorWgKlucza* SumyJednostekP_DR;
    TZbiorWgKlucza* ListaJednostek_D;
    TZbiorWgKlucza* SumyJednostekL_D;
    TZbiorWgKlucza* SumyJednostekP_D;
    TZbiorWgKlucza* ListaJednostek_QV;
    TZbiorWgKlucza* SumyJednostekL_QV;
    TZbiorWgKlucza* SumyJednostekP_QV;

private:
    Poziom m_jednostki;
    Poziom m_jednostkiDR;
    Poziom m_jednostkiD;
    Poziom m_jednostkiQV;
};
