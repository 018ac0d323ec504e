// The events an entry window follows while shown, attached and detached as one.

#include "ZdarzeniaOkna.h"

#include "ElementyOknaSprawozdania.h"
#include "SiatkaKlasyfikacji.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"

// The grid is attached before the two connections are made. The window is the context object of
// both, so Qt drops them if it is destroyed without Odlacz; the raw pointers held by the handlers
// must live as long as the window.
bool TZdarzeniaOkna::Podlacz(QWidget* okno, TSiatkaKlasyfikacji* siatka, db::DataSource* naglowek, std::function<void()> zmianaNaglowka,
                             db::DataSource* zrodloWierszy, db::MemTable* wiersze, QToolButton* btnIsU, std::function<void()> oznaczZmiane)
{
    if (m_podlaczone)
        return false;
    m_podlaczone = true;
    m_siatka = siatka;
    siatka->Podlacz();
    // A change of no field: the header's record moved, was posted or cancelled.
    m_naglowek = QObject::connect(naglowek, &db::DataSource::dataChange, okno, [zmianaNaglowka](db::Field* pole) {
        if (!pole)
            zmianaNaglowka();
    });
    m_wiersz = QObject::connect(zrodloWierszy, &db::DataSource::dataChange, okno, [okno, siatka, wiersze, btnIsU, oznaczZmiane](db::Field*) {
        if (!wiersze->Active())
            return;
        oknosprawozdania::OznaczUwageWiersza(btnIsU, *wiersze, okno);
        // Both conditions are needed: a change made with the grid's handling off, or a mere move
        // between rows, must not mark the report.
        if (siatka->ObslugaZmian() && oknosprawozdania::WierszWEdycji(*wiersze))
            oznaczZmiane();
    });
    return true;
}

bool TZdarzeniaOkna::Odlacz()
{
    if (!m_podlaczone)
        return false;
    m_podlaczone = false;
    // The grid may have been destroyed before the window closes; the QPointer is then null and
    // only the connections are left to drop.
    if (m_siatka)
        m_siatka->Odlacz();
    QObject::disconnect(m_naglowek);
    QObject::disconnect(m_wiersz);
    return true;
}
