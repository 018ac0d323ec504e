#pragma once
// The events an entry window follows while it is shown: its grid's own, the header's record (moved,
// posted or cancelled) and the current row (the remark button follows it; typing in it marks the
// report changed). Attached at the showing, detached on closing.

#include <QMetaObject>
#include <QPointer>

#include <functional>

class QToolButton;
class QWidget;
class TSiatkaKlasyfikacji;

namespace db {
class DataSource;
class MemTable;
} // namespace db

class TZdarzeniaOkna {
public:
    // False when already attached.
    bool Podlacz(QWidget* okno, TSiatkaKlasyfikacji* siatka, db::DataSource* naglowek, std::function<void()> zmianaNaglowka,
                 db::DataSource* zrodloWierszy, db::MemTable* wiersze, QToolButton* btnIsU, std::function<void()> oznaczZmiane);
    // False when not attached.
    bool Odlacz();

private:
    QPointer<TSiatkaKlasyfikacji> m_siatka;
    QMetaObject::Connection m_naglowek;
    QMetaObject::Connection m_wiersz;
    bool m_podlaczone = false;
};
