#pragma once
// What the position reports' windows and modules share while rows are loaded, summed or rounded:
// the typed-amount check off for a load, a data set's edit and post handlers off while sums are
// written in, and the information a rounded (view-only) display answers an edit with.

#include "framework/forms/dmInpQV.h"

#include "platform/db/datasets/DataSet.h"

#include <QString>

// The amount check of typed amounts off for the scope, back as it was after.
struct TBezKontroliKwot {
    bool bylo = dtmInpQV && dtmInpQV->SprawdzajKwoty;
    TBezKontroliKwot()
    {
        if (dtmInpQV)
            dtmInpQV->SprawdzajKwoty = false;
    }
    ~TBezKontroliKwot()
    {
        if (dtmInpQV)
            dtmInpQV->SprawdzajKwoty = bylo;
    }
    TBezKontroliKwot(const TBezKontroliKwot&) = delete;
    TBezKontroliKwot& operator=(const TBezKontroliKwot&) = delete;
};

// A data set's before-post, after-post and before-edit handlers off for the scope.
struct TBezObslugiZapisu {
    db::DataSet& ds;
    db::DataSetEvent przed = ds.BeforePost, po = ds.AfterPost, edycja = ds.BeforeEdit;
    explicit TBezObslugiZapisu(db::DataSet& d) : ds(d)
    {
        ds.BeforePost = nullptr;
        ds.AfterPost = nullptr;
        ds.BeforeEdit = nullptr;
    }
    ~TBezObslugiZapisu()
    {
        ds.BeforePost = przed;
        ds.AfterPost = po;
        ds.BeforeEdit = edycja;
    }
    TBezObslugiZapisu(const TBezObslugiZapisu&) = delete;
    TBezObslugiZapisu& operator=(const TBezObslugiZapisu&) = delete;
};

// The answer of a rounded display to an edit.
inline const QString& KomunikatWidokuTylkoDoPodgladu()
{
    static const QString tekst = QStringLiteral(
        "Aktualnie wybrana reprezentacja danych służy tylko do przeglądu sprawozdania.\r\n"
        "W celu edycji danych proszę zmienić reprezentację wyświetlania danych na dokładność w groszach.");
    return tekst;
}
