#pragma once
// The keep-alive: a query on the main database at a fixed interval, so that an idle connection is
// not dropped. One module per run, owned by the global data module and freed with it.

#include <QObject>

class QTimer;

namespace db {
class Connection;
class SqlQuery;
}

class TDBPingQVDataModule : public QObject {
    Q_OBJECT
public:
    TDBPingQVDataModule(db::Connection* baza, QObject* wlasciciel);
    ~TDBPingQVDataModule() override;

    QTimer* Stoper() const { return m_stoper; }
    db::SqlQuery* UserCount() const { return m_userCount; }
    // ILOSC of the last successful tick; -1 before any.
    int OstatniaIlosc() const { return m_ostatniaIlosc; }

    void StoperTimer();

private:
    QTimer* m_stoper;
    db::SqlQuery* m_userCount;
    int m_ostatniaIlosc = -1;
};

// Starts the keep-alive every given minutes on the main database of the global data module, or
// only sets the new interval when it runs already. Minutes of 0 or less start nothing. A failure
// is raised with its tag in front.
void UruchomDBPing(int minuty);
// The same on the given connection, the module owned by the given object.
void UruchomDBPing(int minuty, db::Connection* baza, QObject* wlasciciel);

// The module of this run; nullptr before the first start or after its owner is gone.
TDBPingQVDataModule* DBPingQVDataModule();
