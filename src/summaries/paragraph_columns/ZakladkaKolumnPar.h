#pragma once
// The tab "&Kolumny paragrafów" of the expenditures half of "Zestawienie według opisówek".

#include <QWidget>

class TZakladkaKolumnPar : public QWidget {
    Q_OBJECT
public:
    explicit TZakladkaKolumnPar(QWidget* parent = nullptr);
};
