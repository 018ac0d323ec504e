#pragma once
// The base of the data modules that read the main database: every query the module owns is closed
// and put on "DB_QV".

#include <QObject>
#include <QString>

namespace db {
class Connection;
}

class TDataModuleVEK : public QObject {
    Q_OBJECT
public:
    explicit TDataModuleVEK(QObject* owner = nullptr);

    static QString NazwaBazy() { return QStringLiteral("DB_QV"); }
    // The connection of that name in the global data module.
    static db::Connection* Baza();

protected:
    // Closes every query the module owns (failures ignored) and gives each the module's database.
    // Descendants call it once their queries exist.
    void PrzypiszBaze();
};
