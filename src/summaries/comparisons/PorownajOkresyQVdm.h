#pragma once
// The comparison of the partial reports of all units in two periods.

#include "platform/report/Report.h"

#include <QObject>
#include <QString>

// The two periods compared: two-character years and one-character period codes.
struct TOkresyPorownania {
    QString RokL;
    QString RokP;
    QString OkresL;
    QString OkresP;
};

class TPorownajOkresyQVdtm : public QObject {
    Q_OBJECT
public:
    explicit TPorownajOkresyQVdtm(QObject* owner = nullptr);

    // "D" (Rb-27S) or "W" (Rb-28S).
    void UstawTypSpr(const QString& typ);
    void UstawOkresy(const TOkresyPorownania& okresy);
    // Answers the template variables the module does not know itself.
    void UstawObslugeZmiennych(report::VariableHandler obsluga);
    // Shows the options dialog and prints.
    void PodgladWydrukuCzastkowych();
};
