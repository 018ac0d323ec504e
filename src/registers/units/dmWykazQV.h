#pragma once
// The printed list of units "Wykaz jednostek": the register's entries that are not groups, read by
// the template "frWykazQV.frf" as "frWykazQV", with the marks "r1" and "r2" beside a REGON that
// fails its check and beside a continuation that is not five characters.

#include <QObject>

#include <memory>

namespace db {
class Connection;
class SqlQuery;
} // namespace db
namespace report {
class Report;
}

class TdtmWykazQV : public QObject {
    Q_OBJECT
public:
    // Loads the template from the templates folder; a missing file shows "Brak pliku definiującego
    // wydruk \r(frWykazQV.frf)" and the report stays without a template.
    TdtmWykazQV(db::Connection* baza, const QString& katalogSzablonow, QObject* parent = nullptr);
    ~TdtmWykazQV() override;

    report::Report& Raport() { return *m_raport; }
    bool MaSzablon() const { return m_szablon; }

private:
    std::unique_ptr<report::Report> m_raport;
    db::SqlQuery* m_wpisy;
    bool m_szablon = false;
};

// Shows the list in the preview.
void OtworzWykazJednostek();
